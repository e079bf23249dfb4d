// SPDX-License-Identifier: GPL-3.0-or-later
// The front end: everything drawn flat over the world. Every frame the Game
// calls frame() after the world; the Menu shows the screen of the wizard's
// mode (title, status bars, loading, cinematic bars, death, pause, credits)
// and sets a new screen up in the first frame after the mode changes:
// restarts the screen clock, replaces its buttons and switches the music.
// It keeps the mouse cursor, draws it as a picture, and turns button clicks
// into mode changes. Its buttons are its children (GuiButton).
//
// Drawing happens in the front-end plane: identity model-view, geometry at
// depth -1, where the game's projection shows y -0.75..0.75 and x
// -viewHalfWidth..viewHalfWidth (-1..1 on a 4:3 window). Bars, veils and the
// status bars reach the true edges; pictures, buttons and text stay centred
// at their size. The depth test is off meanwhile.
//
// The Menu loads its pictures, sounds and credits from fixed paths below
// data/ relative to the working directory. It does not report anything: a
// missing picture leaves an empty texture, a missing credits file an empty
// roll; a missing sound ends the program in the SoundSystem.
//
// Pictures come from the TextureCache by file name. Those the world's own
// screens draw (buttons, cursors, the title of the pause menu) stay for the
// Menu's life; the title sequence's, the loading screen's and the credits'
// are held only while a screen that draws them shows, so a world plays
// without them, and are loaded again when such a screen is set up.
#pragma once

#include <memory>

#include "scene/node.h"

class Font;
class GuiButton;
class Sound;
class SoundSystem;
class Texture;
class Wizard;

class Menu : public Node {
public:
    static constexpr const char* CREDITS_FILE = "data/credits/credits.txt";
    // Each credit entry holds at most this many characters and its zero.
    static constexpr int CREDIT_LINE_BYTES = 40;
    // The credits read at most this many entries (40 MiB, twelve days of
    // roll, some 25,000 times the game's own text): the rest of a longer
    // file is not read.
    static constexpr int CREDIT_MAX_ENTRIES = 1 << 20;

    // Builds the font, loads the five sounds and the pictures the world's
    // screens draw, and reads the credits. Needs a current GL context and an
    // initialised sound system, which must outlive the Menu. Throws the
    // SoundSystem's SoundFailure when a sound file is missing (nothing leaks).
    explicit Menu(SoundSystem* soundSystem);
    // Releases the font, the textures, the sounds and the credit lines, then
    // the buttons still attached.
    ~Menu() override;

    // The wizard whose mode the front end follows and changes; not owned.
    // Must be set before the first frame.
    void setWizard(Wizard* newWizard) { wizard = newWizard; }
    // Sets the screen of the wizard's mode up when it changed, advances the
    // screen clock by the seconds and draws the screen.
    void frame(float seconds);
    // Starts the screen of a mode: clock at 0, music stopped, buttons
    // replaced, the pictures of the screen held and those it does not draw
    // let go (see above), the screen's own music or sound started. Needs a
    // current GL context.
    void setupScreen(int mode);
    // A fired button: the click, then 0 plays on and 1 starts the credits.
    void onButton(int buttonId);

    // Cursor position in front-end units (the picture's top-left corner).
    void setCursor(float x, float y) {
        cursorX = x;
        cursorY = y;
    }
    // A mouse button went down: holds the down cursor, skips the title
    // sequence to its end, and (left only) presses the buttons under it.
    void mouseDown(float x, float y, bool right);
    // A mouse button went up. A release whose press was not seen is ignored;
    // otherwise (left only) the buttons under it fire.
    void mouseUp(float x, float y, bool right);

    // Reads the credits text into entries of at most 39 characters: a line
    // feed ends an entry, a longer line goes on in the next one, a last line
    // without a line feed counts. A file that cannot be opened or read, or
    // that is not a regular file (a folder, a device, a pipe), gives no
    // entries; reading stops after CREDIT_MAX_ENTRIES. Replaces the entries
    // read before.
    void loadCredits(const char* path = CREDITS_FILE);

    // Half the width of the plane, set by the Game from the window's shape.
    float viewHalfWidth = 1.0f;
    int screen;
    double screenTime;  // in double: a float stops advancing by a frame's time after some 6 days
    int musicFading;
    float cursorX, cursorY;
    bool leftDown, rightDown;
    Font* font;
    // Held for the Menu's life.
    std::shared_ptr<Texture> buttonUpTexture;
    std::shared_ptr<Texture> buttonDownTexture;
    std::shared_ptr<Texture> cursorUpTexture;
    std::shared_ptr<Texture> cursorDownTexture;
    std::shared_ptr<Texture> titleTexture;
    // Held while a screen that draws them shows, else null.
    std::shared_ptr<Texture> crescentTexture;  // title sequence and credits
    std::shared_ptr<Texture> menu1Texture;     // the three: title sequence
    std::shared_ptr<Texture> menu2Texture;
    std::shared_ptr<Texture> menu3Texture;
    std::shared_ptr<Texture> loadingTexture;  // loading screen
    Wizard* wizard;
    SoundSystem* soundSystem;
    Sound* clickSound;
    Sound* deathSound;
    Sound* loadingMusic;
    Sound* themeMusic;
    Sound* creditsMusic;
    int creditCount;
    float creditsEnd;
    // Set by the Game every frame: the world stands still outside the pause
    // menu (after "Return" the world waits for Space). The status screen
    // then says so in a quiet line.
    bool worldFrozen = false;
    char (*creditLines)[CREDIT_LINE_BYTES];  // creditCount entries, owned

private:
    void loadSounds();
    void loadTextures();
    void holdScreenTextures(int mode);
    void releaseAll();
    void releaseCredits();
    void destroyButtons();
    void addButton(const char* label, int buttonId, float y);
    GuiButton* firstButton() const;

    // The screens, one per mode.
    void drawScreen();
    void drawTitle();
    void drawTitleOpening(float t);
    void drawTitlePictures(float t);
    void drawTitleButtons(float t);
    void drawStatusBars();
    void drawFrozenNotice();
    void drawLoading();
    void drawCinematicBars();
    void drawDeath();
    void drawPause();
    void drawCredits();
    void drawCreditsBackdrop(double t);
    void drawCreditsText(double top);
    void drawCreditsClosing(double t);
    void drawCursor();
};
