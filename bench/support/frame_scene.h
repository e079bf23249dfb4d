// A fixed frame of the earth world mid-fight, built from the generated
// content through the game's own classes: the terrain with its colour and
// detail maps under fog, the wizard, and ten rock monsters around it, each
// posed at a fixed animation time. The frame diff and the frame benchmarks
// draw it; it needs a current GL context of the frame's size and the working
// directory that holds data/.
#pragma once

#include <vector>

#include "math/camera.h"

class RockMonster;
class Terrain;
class Wizard;

class FrameScene {
public:
    // Where the camera stands.
    enum View {
        VIEW_FIGHT,    // the player's view of the fight: every monster in sight
        VIEW_OPENING,  // the start of the earth world's opening flight: mostly ground
        VIEW_CLOSE,    // zoomed in from the other side, one monster cut by the near plane
    };
    // How the ground and the models are drawn.
    enum Path {
        PATH_GAME,       // Terrain::render and the creatures' render (drawModel)
        PATH_REFERENCE,  // the corner-by-corner immediate-mode transcription
    };

    // Sets the viewport and the game's projection for width x height and
    // loads the world. ready() tells whether the content was there.
    FrameScene(int width, int height);
    ~FrameScene();
    FrameScene(const FrameScene&) = delete;
    FrameScene& operator=(const FrameScene&) = delete;

    bool ready() const;
    void setView(View view);
    // Draws one frame as the game's frame does (clear to the fog colour,
    // camera, fogged tree walk) and waits for it with glFinish when asked.
    void draw(Path path, bool finish = true);
    // Moves every model's clock on by the same step (for benchmarks that
    // animate as the game does).
    void animate(float seconds);
    // Triangles of the models drawn in a frame.
    int modelTriangles() const;

    Terrain* terrain = nullptr;
    Wizard* wizard = nullptr;
    std::vector<RockMonster*> monsters;
    Camera camera;

private:
    void drawReferenceTree();
};
