// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game: owns the camera, the wizard, the sound system, the front
// end and the five levels, runs one frame by the wizard's game mode, and
// turns the player's keys and mouse into actions (game_controls.cpp).
//
// What the Game does not do: the window, its GL context and the input
// devices belong to its Engine part; it draws nothing itself but the clear
// (the levels draw the worlds, the menu the front end); the game mode lives
// in the wizard, where the levels and the front end change it too.
#pragma once

#include "app/application.h"

class EarthLevel;
class LayerLevel;
class Menu;
class SoundSystem;
class TownLevel;
class Wizard;
class WindLevel;

// Make some inputs act once per press; false at program start, kept for the
// whole run (they belong to the program, not to one Game).
extern bool spaceLatch;
extern bool escapeLatch;
extern bool leftButtonLatch;
extern bool rightButtonLatch;

// A frame of these seconds in control steps of 1/60 s: exactly 1 within a
// thousandth of a step, at most 6 (a tenth of a second), never negative.
float controlStepsOf(float seconds);

class Game : public Application {
public:
    // Opens the window (through Application and Engine), then builds the
    // camera, the wizard, the sound system, the menu and the five levels,
    // and sets the title mode. When the sound system cannot start it has
    // shown its own message: everything built so far is destroyed and
    // SoundFailure is thrown, which the entry point ends on without a second
    // message. Anything else thrown on the way (the window's text, a missing
    // sound file) also leaves nothing behind.
    Game(const char* title, bool fullScreen, int width, int height, int bitsPerPixel);
    // Leaves every loaded level, then destroys the camera, the wizard, the
    // menu, the levels and the sound system, in that order.
    ~Game() override;

    // The level of the wizard's world (0 town, 1 earth, 2 water, 3 wind,
    // 4 fire), or null for any other number.
    Level* getCurrentLevel() override;
    Camera* getCamera() override;
    // Clears the frame with the colour the previous frame left set (black,
    // or the fog colour after a level's tick), then sets black for the next
    // one; places the camera on the wizard unless a level's flight owns it.
    void prepareView() override;
    // One frame: input, view, the current level as the mode allows, the
    // front end over it, revival after the death screen, one buffer swap.
    // Tests and tools call it directly to step the game with a fixed time
    // (in place of run's timer), after sending the wizard to a world as the
    // title's "Play" does: its world set, its mode MODE_PLAY.
    void onFrame(float seconds) override;

    // game_controls.cpp: the devices' snapshot turned into the hooks below.
    void processInput(float seconds) override;
    void onMouseMove(float x, float y) override;
    void onLeftButtonDown(float x, float y) override;
    void onRightButtonDown(float x, float y) override;
    void onLeftButtonUp(float x, float y) override;
    void onRightButtonUp(float x, float y) override;
    void onKeyDown(unsigned key) override;

    Menu* menu = nullptr;
    Camera* camera = nullptr;
    Wizard* wizard = nullptr;
    SoundSystem* soundSystem = nullptr;
    TownLevel* townLevel = nullptr;
    EarthLevel* earthLevel = nullptr;
    LayerLevel* waterLevel = nullptr;
    WindLevel* windLevel = nullptr;
    LayerLevel* fireLevel = nullptr;
    // While set, the current level is updated with a time step of 0.
    bool paused = false;
    // For tests and tools that run many frames on software GL, where drawing
    // is most of a frame's cost: while false, a frame runs the current level
    // but leaves out its drawing (the front end still draws over the clear).
    // Never changed by the game itself.
    bool drawLevel = true;
    // The frame's time in steps of 1/60 s (controlStepsOf), by which the edge
    // turn and the zoom keys scale their amounts: 1 at 60 frames a second.
    float controlSteps = 1.0f;
    // Seconds the controller's left stick has been off its rest; the cursor
    // speeds up over the first half second.
    float padStickSeconds = 0.0f;
    bool padStartLatch = false;

private:
    void buildParts();
    // Releases whatever of the parts exists, in the destructor's order.
    void destroyParts();
    void runLevel(Level* level, float seconds);
    // The cursor point (view units) turned into a ray from the eye and
    // handed to the current level's pick.
    void pickAt(float x, float y, bool primaryButton);
    // A controller's left stick moves the cursor; its right stick, shoulders,
    // Y and Start act as the camera edges, the zoom keys, Return and Escape.
    void moveCursorWithPad(const platform::GamepadState& pad);
    void padKeys(const platform::GamepadState& pad);
};
