// SPDX-License-Identifier: GPL-3.0-or-later
// A fixed frame of an element world mid-fight, built from the generated
// content through the game's own classes: the terrain with its colour and
// detail maps under fog, the wizard, and ten of the world's monsters around
// it, each posed at a fixed animation time. The frame diff and the frame
// benchmarks draw it; it needs a current GL context of the frame's size and
// the working directory that holds data/.
#pragma once

#include <vector>

#include "math/camera.h"
#include "math/vector3.h"

class Creature;
class Terrain;
class Wizard;

class FrameScene {
public:
    // The element worlds, each with its own ground and monster.
    enum World { WORLD_EARTH, WORLD_WATER, WORLD_WIND, WORLD_FIRE, WORLD_COUNT };
    // Where the camera stands.
    enum View {
        VIEW_FIGHT,       // the player's view of the fight: every monster in sight
        VIEW_OPENING,     // the start of the world's opening flight: mostly ground
        VIEW_CLOSE,       // zoomed in from the other side, one monster cut by the near plane
        VIEW_WIZARD_CUT,  // the camera inside the wizard's robe: the near plane cuts it
        VIEW_RIM_BELOW,   // close-ups of the wizard's open rims (the robe's rings
        VIEW_RIM_FRONT,   // at its waist, the collar) from below, in front
        VIEW_RIM_ABOVE,   // and above
        VIEW_COUNT
    };
    // How the ground and the models are drawn.
    enum Path {
        PATH_GAME,       // Terrain::render and the creatures' render (drawModel)
        PATH_REFERENCE,  // the corner-by-corner immediate-mode transcription
    };

    // Sets the viewport and the game's projection for width x height and
    // loads the world. ready() tells whether the content was there.
    FrameScene(int width, int height, World world = WORLD_EARTH);
    ~FrameScene();
    FrameScene(const FrameScene&) = delete;
    FrameScene& operator=(const FrameScene&) = delete;

    static const char* worldName(World world);
    static const char* viewName(View view);

    bool ready() const;
    void setView(View view);
    // Draws one frame as the game's frame does (clear to the fog colour,
    // camera, fogged tree walk) and waits for it with glFinish when asked.
    void draw(Path path, bool finish = true);
    // Moves every model's clock on by the same step (for benchmarks that
    // animate as the game does).
    void animate(float seconds);
    // Triangles of the models drawn in a frame (a monster's far model's
    // where the fast picture draws that one).
    int modelTriangles() const;

    // Draws with GL lighting on (one white light), which the game leaves off:
    // the models then send their turned normals.
    bool lighting = false;
    Terrain* terrain = nullptr;
    Wizard* wizard = nullptr;
    std::vector<Creature*> monsters;
    Camera camera;

private:
    void drawReferenceTree();

    World world_;
    Vector3 monsterScale_, monsterOffset_;  // as the monster's render places its model
};
