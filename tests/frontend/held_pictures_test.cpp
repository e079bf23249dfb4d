// SPDX-License-Identifier: GPL-3.0-or-later
// The Menu's pictures while a world plays: the title sequence's, the loading
// screen's and the credits' are let go (their textures leave the cache) and
// come back, drawing the same pixels, when their screen shows again.
#include <cstdint>
#include <vector>

#include "assets/texture_cache.h"
#include "menu_fixture.h"

namespace {

using fetest::MenuFixture;

class HeldPicturesTest : public MenuFixture {
protected:
    std::vector<std::uint8_t> screenPixels() {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 4);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    // The title at its opening picture (3 s) and with every picture in
    // place (9.5 s), entered afresh.
    std::vector<std::vector<std::uint8_t>> titleFrames() {
        enter(MODE_TITLE);
        runUntil(3.0f);
        std::vector<std::vector<std::uint8_t>> frames{screenPixels()};
        runUntil(9.5f);
        frames.push_back(screenPixels());
        return frames;
    }
    std::vector<std::uint8_t> pauseFrame(int from) {
        enter(from);
        enter(MODE_PAUSE);
        runUntil(3.5f);
        return screenPixels();
    }
};

TEST_F(HeldPicturesTest, AWorldsScreensLetTheFrontPicturesGoAndTheyComeBackTheSame) {
    const auto title = titleFrames();
    const int onTitle = TextureCache::held();
    ASSERT_GE(onTitle, 9);  // buttons, cursors, title, opening picture, the three decorations
    const auto pause = pauseFrame(MODE_TITLE);

    // Each screen holds what it draws: the world's screens none of the
    // title sequence's four, the loading screen its own picture, the
    // credits the opening picture again.
    struct Case {
        int mode;
        int fewer;  // textures held, fewer than on the title
    } cases[] = {{MODE_LOADING, 3}, {MODE_CINEMATIC, 4}, {MODE_PLAY, 4},
                 {MODE_DEATH, 4},   {MODE_PAUSE, 4},     {MODE_CREDITS, 3}};
    for (const Case& c : cases) {
        enter(c.mode);
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        EXPECT_EQ(TextureCache::held(), onTitle - c.fewer);
    }
    EXPECT_NE(menu->crescentTexture, nullptr);  // the credits draw it
    enter(MODE_PLAY);
    EXPECT_EQ(menu->crescentTexture, nullptr);
    EXPECT_EQ(menu->menu1Texture, nullptr);

    // The pause menu over a world keeps its title, buttons and cursors, and
    // draws the same as when it came from the title.
    EXPECT_EQ(pauseFrame(MODE_PLAY), pause);
    for (const auto* kept : {&menu->titleTexture, &menu->buttonUpTexture, &menu->buttonDownTexture,
                             &menu->cursorUpTexture, &menu->cursorDownTexture}) {
        ASSERT_NE(*kept, nullptr);
        EXPECT_NE((*kept)->glName, 0u);
    }
    // Back on the title, everything is loaded again and drawn the same.
    EXPECT_EQ(titleFrames(), title);
    EXPECT_EQ(TextureCache::held(), onTitle);
}

}  // namespace
