// SPDX-License-Identifier: GPL-3.0-or-later
// The Menu's credits: reading the text into entries, and the rolling screen
// that ends the program.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "assets/font.h"
#include "assets/texture.h"
#include "audio/sound_system.h"
#include "frontend/menu.h"
#include "frontend/menu_drawing.h"
#include "platform/platform.h"
#include "render/renderer.h"

using namespace menudraw;

namespace {

// Reads one entry: characters up to a line feed (read, not kept), the end of
// the file or the entry's 39 characters, whichever comes first.
void readEntry(std::FILE* file, char* entry) {
    int length = 0;
    while (length < Menu::CREDIT_LINE_BYTES - 1) {
        const int c = std::fgetc(file);
        if (c == EOF || c == '\n') break;
        entry[length++] = static_cast<char>(c);
    }
    entry[length] = '\0';
}

bool atEnd(std::FILE* file) {
    const int c = std::fgetc(file);
    if (c == EOF) return true;
    std::ungetc(c, file);
    return false;
}

}  // namespace

void Menu::releaseCredits() {
    delete[] creditLines;
    creditLines = nullptr;
    creditCount = 0;
    creditsEnd = 0.0f;
}

void Menu::loadCredits(const char* path) {
    releaseCredits();
    // A folder, a device or a pipe is unreadable: reading it may block or never end.
    if (!platform::regularFile(path)) return;
    std::FILE* file = platform::openFile(path, "r");
    if (!file) return;
    char scratch[CREDIT_LINE_BYTES];
    int count = 0;
    while (count < CREDIT_MAX_ENTRIES && !atEnd(file)) {
        readEntry(file, scratch);
        ++count;
    }
    bool good = !std::ferror(file);
    std::fclose(file);
    if (!good) return;

    file = platform::openFile(path, "r");
    if (!file) return;
    // The second pass reads exactly the entries counted, so a file that grew
    // in between cannot overrun the buffers; one that shrank leaves the rest empty.
    char(*lines)[CREDIT_LINE_BYTES] = new char[count][CREDIT_LINE_BYTES];
    for (int i = 0; i < count; ++i) readEntry(file, lines[i]);
    good = !std::ferror(file);
    std::fclose(file);
    if (!good) {
        delete[] lines;
        return;
    }
    creditLines = lines;
    creditCount = count;
    creditsEnd = static_cast<float>(creditCount + 20) * 1.0f;
}

void Menu::drawCredits() {
    render::Renderer& r = render::Renderer::current();
    const double t = screenTime;
    const double end = creditsEnd;
    if (t > end + 3.5 && !musicFading) {
        soundSystem->setMusicVolume(-9600, 1500);
        musicFading = 1;
    }
    if (t > end + 5.0) {
        soundSystem->stop(creditsMusic);
        platform::postQuitMessage(0);
    }
    drawCreditsBackdrop(t);
    r.setColour(1.0f, 1.0f, 1.0f, 1.0f);
    // The block starts 1.2 below the centre and rises 0.15 a second until the
    // end. Its place is worked out in double and handed to GL as one small
    // offset, so that a roll of any length keeps its lines where they belong.
    const double top = -1.2 + 0.15 * std::min(t, end);
    r.translate(0.0f, 0.0f, -1.0f);
    drawCreditsText(top);
    r.translate(0.0f, static_cast<float>(top - 0.15 * creditCount - 1.5), 0.0f);
    drawCreditsClosing(t);
}

// The opening picture, full for 2 s, half from 5 s, gone 3 s before the end.
void Menu::drawCreditsBackdrop(double t) {
    render::Renderer& r = render::Renderer::current();
    const double end = creditsEnd;
    double alpha = 0.5;
    if (t < 5.0)
        alpha = 1.0 - (t - 2.0) / 6.0;
    else if (t > end - 6.0)
        alpha = 0.5 - (t - end + 6.0) / 6.0;
    enableBlending();
    r.setColour(1.0f, 1.0f, 1.0f, static_cast<float>(alpha));
    picture(crescentTexture.get(), -0.8f, -0.8f, 0.8f, 0.8f, -1.0f);
    r.setTexture(0, 0);
    r.setBlend(render::Blend::Off);
}

// One entry a line of 0.15 units, printed as it stands; entry i stands at
// top - 0.15 i. Only the entries on screen are printed (the plane shows y
// -0.75 to 0.75, a glyph reaches 0.075 above and below its line, one more
// entry on each side for rounding), so a frame costs the same for any length.
void Menu::drawCreditsText(double top) {
    render::Renderer& r = render::Renderer::current();
    const double reach = 0.75 + 0.075;
    const double lowest = std::ceil((top - reach) / 0.15) - 1.0;
    const double highest = std::floor((top + reach) / 0.15) + 1.0;
    const int first = static_cast<int>(std::clamp(lowest, 0.0, static_cast<double>(creditCount)));
    const int last = static_cast<int>(std::clamp(highest, -1.0, static_cast<double>(creditCount - 1)));
    if (first > last) return;
    r.pushMatrix();
    r.translate(0.0f, static_cast<float>(top - 0.15 * first), 0.0f);
    for (int i = first; i <= last; ++i) {
        font->setCentered(1);
        font->print(static_cast<float>(std::strlen(creditLines[i])) * 0.05f, 0.15f, creditLines[i]);
        r.translate(0.0f, -0.15f, 0.0f);
    }
    r.popMatrix();
}

// The title and "to be continued...", fading out 2 s after the text stops.
void Menu::drawCreditsClosing(double t) {
    render::Renderer& r = render::Renderer::current();
    const double end = creditsEnd;
    const double m = t > end + 2.0 ? t - end - 2.0 : 0.0;
    r.setColour(1.0f, 1.0f, 1.0f, static_cast<float>(1.0 - m / 2.0));
    enableBlending();
    enableAlphaTest();
    picture(titleTexture.get(), -0.95f, -1.9f, 0.95f, 0.0f, 0.0f);
    disableDrawingStates();
    if (t > end + 1.0) {
        r.translate(0.0f, -0.45f, 0.0f);
        font->setCentered(1);  // as the entries are, even when there are none
        font->print(0.54f, 0.09f, "to be continued...");
    }
}
