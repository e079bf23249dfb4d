// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/menu.h"

#include "actors/wizard.h"
#include "assets/font.h"
#include "assets/texture.h"
#include "assets/texture_cache.h"
#include "assets/texture_upload.h"
#include "audio/sound_system.h"
#include "render/renderer.h"
#include "frontend/gui_button.h"

namespace {

// A picture of data/textures as RGBA with repeating edges (mipmaps only for
// a filter that reads them), from the cache; the menu draws from the
// textures alone, so no pixels stay.
std::shared_ptr<Texture> menuPicture(const char* name, render::Filter minFilter, render::Filter magFilter) {
    return TextureCache::shared(std::string("data/textures/") + name,
                                TextureUpload{true, minFilter, magFilter, render::Wrap::Repeat});
}

std::shared_ptr<Texture> menuPicture(const char* name) {
    return menuPicture(name, render::Filter::Linear, render::Filter::Linear);
}

// Holds the picture in slot when wanted (loading it when not held yet),
// else lets it go.
void hold(std::shared_ptr<Texture>& slot, bool wanted, const char* name,
          render::Filter minFilter = render::Filter::Linear) {
    // A picture already in the slot is kept without asking the cache again: going from title to
    // credits keeps crescentTexture, which both screens want, while the three title pictures are
    // let go.
    if (!wanted)
        slot.reset();
    else if (!slot)
        slot = menuPicture(name, minFilter, render::Filter::Linear);
}

}  // namespace

Menu::Menu(SoundSystem* soundSystem)
    : screen(-1),
      screenTime(0.0f),
      musicFading(0),
      cursorX(0.0f),
      cursorY(0.0f),
      leftDown(false),
      rightDown(false),
      font(nullptr),
      wizard(nullptr),
      soundSystem(soundSystem),
      clickSound(nullptr),
      deathSound(nullptr),
      loadingMusic(nullptr),
      themeMusic(nullptr),
      creditsMusic(nullptr),
      creditCount(0),
      creditsEnd(0.0f),
      creditLines(nullptr) {
    // A constructor that throws never gets its destructor run, so the catch block has to clean up.
    // The null pointers set in the initialiser list make releaseAll valid however far the loading
    // got.
    try {
        font = new Font("data/font/font.bmp");
        loadSounds();
    } catch (...) {
        // A missing sound ends the program: release what was made on the way.
        releaseAll();
        throw;
    }
    loadTextures();
    loadCredits();
    screenTime = 0.0f;
}

Menu::~Menu() { releaseAll(); }

void Menu::loadSounds() {
    clickSound = soundSystem->loadSound("data/sounds/click.wav", true);
    clickSound->setPosition(0.0f, 0.0f, -1.0f);
    deathSound = soundSystem->loadSound("data/sounds/DEATH01.wav", false);
    loadingMusic = soundSystem->loadSound("data/music/loading.wav", false);
    themeMusic = soundSystem->loadSound("data/music/theme.wav", false);
    creditsMusic = soundSystem->loadSound("data/music/credits.wav", false);
}

void Menu::loadTextures() {
    buttonUpTexture = menuPicture("buttonUp.bmp");
    buttonDownTexture = menuPicture("buttonDown.bmp");
    titleTexture = menuPicture("title.bmp");
    cursorUpTexture = menuPicture("cursor1.bmp", render::Filter::Nearest, render::Filter::Nearest);
    cursorDownTexture = menuPicture("cursor2.bmp", render::Filter::Nearest, render::Filter::Nearest);
}

void Menu::holdScreenTextures(int mode) {
    const bool title = mode == MODE_TITLE;
    // The opening picture (1024 texels across) is drawn smaller at the
    // game's window sizes: its filter reads the mipmaps.
    hold(crescentTexture, title || mode == MODE_CREDITS, "crescentsun.bmp", render::Filter::LinearMipmapLinear);
    hold(menu1Texture, title, "menu1.bmp");
    hold(menu2Texture, title, "menu2.bmp");
    hold(menu3Texture, title, "menu3.bmp");
    hold(loadingTexture, mode == MODE_LOADING, "loading.bmp");
}

// Leaves each pointer null after freeing it, so it works on a half-built Menu as well as from the
// destructor. The buttons are not touched here.
void Menu::releaseAll() {
    delete font;  // its display lists and glyph texture
    font = nullptr;
    for (std::shared_ptr<Texture>* texture :
         {&buttonUpTexture, &buttonDownTexture, &crescentTexture, &cursorUpTexture, &cursorDownTexture, &titleTexture,
          &menu1Texture, &menu2Texture, &menu3Texture, &loadingTexture})
        texture->reset();  // the last holder deletes the texture
    for (Sound** sound : {&clickSound, &deathSound, &loadingMusic, &themeMusic, &creditsMusic}) {
        delete *sound;  // stops it first when it plays
        *sound = nullptr;
    }
    releaseCredits();
}

// The unchecked cast holds as long as only buttons are attached to the Menu, as addButton does. It
// gives null when there are none, so the mouse handlers test hasChild first.
GuiButton* Menu::firstButton() const { return static_cast<GuiButton*>(firstChild); }

void Menu::destroyButtons() {
    while (firstChild) delete firstChild;  // each detaches itself
}

// The new button is owned through the node tree: destroyButtons deletes it when the next screen is
// set up. Depth -1 puts it in the front-end plane.
void Menu::addButton(const char* label, int buttonId, float y) {
    GuiButton* button = new GuiButton(label, buttonId);
    button->position.set(0.0f, y, -1.0f);
    button->attachTo(this);
}

void Menu::frame(float seconds) {
    render::Renderer& r = render::Renderer::current();
    r.pushMatrix();
    r.loadIdentity();
    // Mode changes, including those made by onButton, take effect here. Setup runs before the
    // clock advances, so a new screen is first drawn at a time of one frame's seconds instead of
    // the old screen's time.
    if (wizard && wizard->mode != screen) setupScreen(wizard->mode);
    r.setDepthTest(false);
    screenTime += seconds;
    drawScreen();
    r.setDepthTest(true);
    r.popMatrix();
}

// Whatever the previous screen was, its looping music and buttons go first, so no case below has
// to know where it came from. The death sound is not among those stopped.
void Menu::setupScreen(int mode) {
    screenTime = 0.0f;
    // drawCredits starts its fade only while this is 0, so clearing it lets a later credits screen
    // fade again.
    musicFading = 0;
    soundSystem->stop(loadingMusic);
    soundSystem->stop(themeMusic);
    soundSystem->stop(creditsMusic);
    destroyButtons();
    holdScreenTextures(mode);
    // From here on screen equals the mode, which keeps frame from setting the same screen up again
    // on every call.
    screen = mode;
    switch (mode) {
    case MODE_TITLE:
        addButton("Play", 0, 0.1f);
        addButton("Quit", 1, -0.1f);
        soundSystem->play(themeMusic, REPEAT_FOREVER);
        break;
    case MODE_LOADING:
        soundSystem->play(loadingMusic, REPEAT_FOREVER);
        break;
    case MODE_DEATH:
        soundSystem->play(deathSound, 0);
        break;
    case MODE_PAUSE:
        addButton("Return", 0, 0.1f);
        addButton("Quit", 1, -0.1f);
        break;
    case MODE_CREDITS:
        soundSystem->play(creditsMusic, REPEAT_FOREVER);
        break;
    // MODE_PLAY ends here: no buttons and no music of the Menu's own.
    default:
        break;
    }
}

// Only the mode is changed, never the buttons: this is called from inside a button's
// releaseButtons walk, and deleting them here would pull the tree from under it. The next frame
// call replaces them. Number 0 serves both "Play" and "Return"; 1 is "Quit", which leads to the
// credits, whose end posts the quit message. If both fired in one walk, the later call would
// decide.
void Menu::onButton(int buttonId) {
    soundSystem->play(clickSound, 0);
    if (!wizard) return;
    if (buttonId == 0) wizard->mode = MODE_PLAY;
    if (buttonId == 1) wizard->mode = MODE_CREDITS;
}

void Menu::mouseDown(float x, float y, bool right) {
    if (right)
        rightDown = true;
    else
        leftDown = true;
    // Either mouse button does this, and the jump is absolute: a press at 3 s or at 200 s both
    // leave the clock at 100.
    if (screen == MODE_TITLE) screenTime = 100.0f;
    if (hasChild() && !right) firstButton()->pressButtons(x, y);
}

void Menu::mouseUp(float x, float y, bool right) {
    // A reference, so that clearing held below clears the flag of the very button released and
    // leaves the other one alone.
    bool& held = right ? rightDown : leftDown;
    if (!held) return;
    held = false;
    // If the screen changed between press and release, the walk meets new buttons, which start
    // with pressed false, so a click begun on the old screen fires nothing on the new one.
    if (hasChild() && !right) firstButton()->releaseButtons(x, y);
}
