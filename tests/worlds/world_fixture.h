// The worlds' tests: the five levels wired to a camera, a wizard and a sound
// system as the Game wires them, on an offscreen GL context, with the
// generated content, run frame by frame at a fixed step the way the Game's
// frame runs the current level.
#pragma once

#include <array>

#include "support/gl_test.h"

class Camera;
class Node;
class Level;
class SoundSystem;
class Wizard;

namespace worldstest {

constexpr float kStep = 1.0f / 60.0f;

// True when a trigger of that id hangs directly below the node.
bool hasChildTrigger(const Node* node, int triggerId);

class WorldFixture : public vxtest::GLTest {
protected:
    WorldFixture() : vxtest::GLTest(160, 120) {}
    // Skips the test when the generated content is missing; replays the run's
    // first entry (the flag is program-wide).
    void SetUp() override;
    // In the Game's order: leave every loaded level, then the camera and the
    // wizard go before the levels, the sound system last.
    void TearDown() override;

    // One frame of the Game with the level of the wizard's world: camera
    // placed (left alone during a flight), then enter when not loaded, else
    // tick (not while dying), update and (one frame in drawEvery) draw.
    void frame(float seconds = kStep);
    // Frames until the current level is loaded (at most three).
    void enterCurrent();
    // Frames until the mode is MODE_PLAY, at most maxSeconds; the seconds
    // it took, or -1.
    float runFlight(float maxSeconds = 20.0f);
    Level* current() const;
    // Sends the wizard to a world the way the Game's frame would find it.
    void goTo(int world);
    // The world's boss: killed and its death timer run out.
    void killBoss(Level* level);

    Camera* camera = nullptr;
    Wizard* wizard = nullptr;
    SoundSystem* sound = nullptr;
    std::array<Level*, 5> levels{};
    bool paused = false;
    int drawEvery = 20;
    int frameCount = 0;
};

}  // namespace worldstest
