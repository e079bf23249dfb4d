// SPDX-License-Identifier: GPL-3.0-or-later
// A player made of code: it plays the whole game on the headless backend
// through the input a player has, and nothing else. Once per pass of the
// main loop it looks at the game (the mode, the cursor, the camera, where
// the wizard, the symbols and the monsters are, as the screen shows them)
// and sets the scripted devices for the next frame: relative mouse motion,
// the two buttons, and keys. It never writes a field of the game.
//
// From the title it clicks "Play", waits out the opening flight, walks to a
// world's symbol, wins that world by attacking every monster it sees (it
// aims by projecting a monster's position through the camera to a cursor
// position) and walks to the next symbol once back in the hub; after the
// last world it opens the pause menu with Escape, clicks "Quit" and lets
// the credits run out. Health is refilled with Return, as a player may.
// For a soak it can play carelessly for a while instead (soakSeconds).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "math/vector3.h"

class Camera;
class Creature;
class Game;
namespace platform {
class HeadlessBackend;
}

class Bot {
public:
    struct WorldReport {
        int world = 0;
        float gameSeconds = 0.0f;  // from entering the world until back in the hub
        int clicks = 0;            // the walk to its symbol included
        int deaths = 0;
    };

    // Plays the worlds in the given order (1 earth, 2 water, 3 wind, 4 fire).
    // The backend's devices must be the game's; neither is owned.
    Bot(platform::HeadlessBackend& backend, Game& game, std::vector<int> worlds);

    // Looks at the frame just shown and sets the devices for the next one.
    // Call once per pass of the main loop (the backend's pump hook).
    void step();

    // The title sequence is watched to its end instead of skipped by a click.
    bool watchTitle = false;
    // Called at moments worth a picture: "title", "town", "fight".
    std::function<void(const std::string& moment)> onMoment;
    // Game seconds one attempt at a world (from entering it, or from the
    // revival after a death), or one walk in the hub, may take before the
    // bot gives up (it then ends the game with F12 and says why).
    float worldTimeLimit = 900.0f;
    float hubTimeLimit = 300.0f;
    // Prints what it sees every 5 s of game time.
    bool trace = false;
    // A soak of this many game seconds, or 0. In the k-th world of a plan of
    // n, until the game time reaches k/n of it, the bot walks up to the
    // nearest monster and stands there without striking back or refilling
    // health, so the wizard falls and the world starts again with its
    // monsters; after that it fights and wins the world as usual. A world
    // entered past its share still sees a fall if one comes within 240 s.
    float soakSeconds = 0.0f;

    std::vector<WorldReport> reports;
    int clicks = 0;  // all clicks of the run, menus included
    int deaths = 0;
    float gameTime = 0.0f;
    std::string failure;  // why the bot gave up, or empty
    bool quitClicked = false;

    // The cursor position (view units) at which a world point shows, or
    // false when it lies behind the eye.
    static bool project(const Camera& camera, const Vector3& point, float& x, float& y);

private:
    enum class Phase { Title, Hub, World, Quit, Credits };

    void resetDevices();
    // Puts the cursor at (x, y) with relative motion in the next frame.
    void moveCursor(float x, float y);
    // Moves the cursor there with the button down; it goes up a frame later.
    void click(float x, float y, bool left = true);
    // Holds a key for the next frame.
    void pressKey(unsigned key);
    void giveUp(const std::string& why);
    void noteWorldChange();
    // The first world of the plan not yet won, or 0.
    int nextWorld() const;
    // True while a soak wants the wizard to fall in this world.
    bool careless() const;

    void playTitle();
    void playHub();
    void playWorld();
    void playQuit();
    // Walks towards a ground point with clicks on the ground on the way.
    void walkTowards(const Vector3& goal, float stepLength);
    // Turns the camera towards a world point with the edge bands; true
    // when it already looks that way (within the tolerance in degrees).
    bool faceTowards(const Vector3& point, float tolerance);
    // Clicks where the point shows, when it shows away from the edges.
    bool clickPoint(const Vector3& point, bool left);
    Creature* nearestMonster() const;
    void printTrace() const;

    platform::HeadlessBackend& backend_;
    Game& game_;
    std::vector<int> worlds_;
    std::vector<int> won_;
    Phase phase_ = Phase::Title;
    int lastSwap_ = -1;
    int frame_ = 0;
    int lastClickFrame_ = -1000;
    int lastOrderFrame_ = -1000;
    int lastEscapeFrame_ = -1000;
    int lastMode_ = -1;
    int lastWorld_ = 0;
    bool cursorMoved_ = false;
    Vector3 lastPosition_;
    int stillFrames_ = 0;
    int detour_ = 0;
    bool titleSkipped_ = false;
    bool titleShown_ = false;
    bool townShown_ = false;
    bool fightShown_ = false;
    int attackFrames_ = 0;
    WorldReport current_;
    float worldStart_ = 0.0f;
    float attemptStart_ = 0.0f;
    float hubStart_ = 0.0f;
};
