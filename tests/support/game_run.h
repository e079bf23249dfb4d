// SPDX-License-Identifier: GPL-3.0-or-later
// A whole Game on the headless backend for the worlds' tests, their review
// pictures and the long enter-and-leave run: built as the entry point builds
// it after the start-up dialog (windowed, 16 bits, the program-wide input
// latches and the first-entry flag as at program start), its title's first
// frame drawn as every player sees it, then stepped with the Game's own
// frame at a fixed time step. Nothing of the frame is done here: the view,
// the level's turn, the front end and the revival after a death are the
// Game's.
//
// Needs the headless backend installed (platform::setBackend) and the
// generated content in the working directory; the Game's window makes its
// GL context. The sound plays on whatever output ALSOFT_CONF names. Throws
// what the Game's constructor throws (SoundFailure when no output opens).
#pragma once

#include <array>
#include <functional>
#include <memory>

class Camera;
class Game;
class Level;
class Wizard;
namespace platform {
class HeadlessBackend;
}

namespace vxtest {

constexpr float kStep = 1.0f / 60.0f;

class GameRun {
public:
    GameRun(int width, int height);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The title left as its "Play" button leaves it, into the given world
    // (0 town, 1 earth, 2 water, 3 wind, 4 fire); the next frame enters it.
    void startIn(int world);
    // One frame of the Game; when not drawn, the level's drawing is left out
    // of it (software GL makes drawing most of a frame's cost).
    void frame(float seconds, bool drawn);
    // The level of the wizard's world.
    Level* current() const;
    // Frames until the current level is loaded (at most three).
    void enterCurrent();
    // Frames until the mode is MODE_PLAY, at most maxSeconds, drawing one in
    // drawEvery; the seconds it took once loaded, or -1.
    float runFlight(float maxSeconds, int drawEvery);
    // The world's boss: its health gone, so that it dies in its next think.
    static void killBoss(Level* level);
    // The wizard on the ground at one of the town's symbols (0 earth, 1 wind,
    // 2 water, 3 fire); the town must be built.
    void standOnSymbol(int symbol);

    std::unique_ptr<Game> game;
    Camera* camera = nullptr;
    Wizard* wizard = nullptr;
    // The town, earth, water, wind and fire levels, in the wizard's numbering.
    std::array<Level*, 5> levels{};
};

// For the programs that play a GameRun (reviews, long runs): runs body with
// a headless backend installed and shuts the platform down after it. What
// the Game throws (its text, a sound failure) is printed and makes the
// result 1; otherwise the result is body's.
int withHeadlessBackend(const std::function<int(platform::HeadlessBackend&)>& body);

}  // namespace vxtest
