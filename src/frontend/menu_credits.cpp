// The Menu's credits: reading the text into entries, and the rolling screen
// that ends the program.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "assets/font.h"
#include "assets/texture.h"
#include "audio/sound_system.h"
#include "frontend/menu.h"
#include "frontend/menu_drawing.h"
#include "platform/platform.h"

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
    std::FILE* file = platform::openFile(path, "r");
    if (!file) return;
    char scratch[CREDIT_LINE_BYTES];
    int count = 0;
    while (!atEnd(file)) {
        readEntry(file, scratch);
        ++count;
    }
    std::fclose(file);

    file = platform::openFile(path, "r");
    if (!file) return;
    // The second pass reads exactly the entries counted, so a file that grew
    // in between cannot overrun the buffers; one that shrank leaves the rest empty.
    creditLines = new char[count][CREDIT_LINE_BYTES];
    for (int i = 0; i < count; ++i) readEntry(file, creditLines[i]);
    std::fclose(file);
    creditCount = count;
    creditsEnd = static_cast<float>(creditCount + 20) * 1.0f;
}

void Menu::drawCredits() {
    const float t = screenTime;
    const float end = creditsEnd;
    if (t > end + 3.5f && !musicFading) {
        soundSystem->setMusicVolume(-9600, 1500);
        musicFading = 1;
    }
    if (t > end + 5.0f) {
        soundSystem->stop(creditsMusic);
        platform::postQuitMessage(0);
    }
    drawCreditsBackdrop(t);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glTranslatef(0.0f, -1.2f, 0.0f);
    glTranslatef(0.0f, 0.15f * std::min(t, end), -1.0f);
    drawCreditsText();
    glTranslatef(0.0f, -1.5f, 0.0f);
    drawCreditsClosing(t);
}

// The opening picture, full for 2 s, half from 5 s, gone 3 s before the end.
void Menu::drawCreditsBackdrop(float t) {
    const float end = creditsEnd;
    float alpha = 0.5f;
    if (t < 5.0f)
        alpha = 1.0f - (t - 2.0f) / 6.0f;
    else if (t > end - 6.0f)
        alpha = 0.5f - (t - end + 6.0f) / 6.0f;
    enableBlending();
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    glEnable(GL_TEXTURE_2D);
    picture(crescentTexture, -0.8f, -0.8f, 0.8f, 0.8f, -1.0f);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}

// One entry a line of 0.15 units, printed as it stands.
void Menu::drawCreditsText() {
    for (int i = 0; i < creditCount; ++i) {
        font->setCentered(1);
        font->print(static_cast<float>(std::strlen(creditLines[i])) * 0.05f, 0.15f, creditLines[i]);
        glTranslatef(0.0f, -0.15f, 0.0f);
    }
}

// The title and "to be continued...", fading out 2 s after the text stops.
void Menu::drawCreditsClosing(float t) {
    const float end = creditsEnd;
    const float m = t > end + 2.0f ? t - end - 2.0f : 0.0f;
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f - m / 2.0f);
    glEnable(GL_TEXTURE_2D);
    enableBlending();
    enableAlphaTest();
    picture(titleTexture, -0.95f, -1.9f, 0.95f, 0.0f, 0.0f);
    disableDrawingStates();
    if (t > end + 1.0f) {
        glTranslatef(0.0f, -0.45f, 0.0f);
        font->setCentered(1);  // as the entries are, even when there are none
        font->print(0.54f, 0.09f, "to be continued...");
    }
}
