// SPDX-License-Identifier: GPL-3.0-or-later
// The five levels wired to a camera, a wizard and a sound system as the Game
// wires them, run frame by frame the way the Game's frame runs the current
// level. Shared by the worlds' tests, the review pictures and the long
// enter-and-leave run. Needs a current GL context of the given size and the
// generated content in the working directory; the sound system plays on
// whatever output ALSOFT_CONF names.
#pragma once

#include <array>

class Camera;
class Level;
class SoundSystem;
class Wizard;

namespace worldstest {

constexpr float kStep = 1.0f / 60.0f;

class WorldRig {
public:
    // Sets the Game's projection for the viewport and the front end's blend
    // function, makes and wires everything; the run's first entry is still
    // to come (the program-wide flag is cleared).
    WorldRig(int width, int height);
    // In the Game's order: leave every loaded level, then the camera and the
    // wizard go before the levels, the sound system last.
    ~WorldRig();
    WorldRig(const WorldRig&) = delete;
    WorldRig& operator=(const WorldRig&) = delete;

    // False when the sound output could not be opened.
    bool ready() const { return soundReady; }

    // One frame of the Game with the level of the wizard's world: camera
    // placed (left alone during a flight), then enter when not loaded, else
    // tick (not while dying), update (0 s while paused) and, when drawn, draw.
    void frame(float seconds, bool drawn);
    Level* current() const;
    // Frames until the current level is loaded (at most three).
    void enterCurrent();
    // Frames until the mode is MODE_PLAY, at most maxSeconds, drawing one in
    // drawEvery; the seconds it took once loaded, or -1.
    float runFlight(float maxSeconds, int drawEvery);
    // The world's boss: its health gone, so that it dies in its next think.
    void killBoss(Level* level);
    // The wizard on the ground at one of the town's symbols (0 earth, 1 wind,
    // 2 water, 3 fire); the town must be built.
    void standOnSymbol(int symbol);

    Camera* camera = nullptr;
    Wizard* wizard = nullptr;
    SoundSystem* sound = nullptr;
    std::array<Level*, 5> levels{};
    bool paused = false;

private:
    bool soundReady = false;
};

}  // namespace worldstest
