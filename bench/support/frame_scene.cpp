// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/frame_scene.h"

#include <GL/gl.h>

#include <cmath>

#include "actors/phoenix.h"
#include "actors/ripper.h"
#include "actors/rock_monster.h"
#include "actors/sand_storm.h"
#include "actors/wizard.h"
#include "render/quality_preset.h"
#include "scene/terrain.h"
#include "support/reference_draw.h"
#include "worlds/world_values.h"

namespace {

// Builds one posed world and draws it along either of two paths, so that the pictures can be
// compared. The constructor loads the ground, then stands the wizard and ten monsters on it from
// the tables below, and setView aims the camera. draw sets up the same clear, camera, fog and
// light for both paths, then hands over to the game's tree walk or to drawReferenceTree. The
// positions, clocks and view held by the scene are shared by both, so nothing may change them
// between the two draws.
constexpr float kFogColor[4] = {0.75f, 0.9f, 1.0f, 1.0f};
constexpr float kWizardX = 250.0f, kWizardZ = 200.0f;
constexpr float kFightYaw = 35.0f;

// Each monster: where it stands around the wizard (degrees off the camera's
// line of sight, distance), its heading, state and the time its clock has run.
struct MonsterPose {
    float bearing, distance, heading;
    int state;
    float clock;
};
// The last entry doubles as the home position of the monster that setView moves for the close
// view.
const MonsterPose kPoses[10] = {
    {-40.0f, 14.0f, 200.0f, STATE_ATTACK, 0.35f}, {-18.0f, 16.0f, 215.0f, STATE_ATTACK, 1.10f},
    {5.0f, 15.0f, 180.0f, STATE_ATTACK, 2.60f},   {28.0f, 14.0f, 150.0f, STATE_WALK, 0.80f},
    {48.0f, 22.0f, 120.0f, STATE_WALK, 1.70f},    {-55.0f, 28.0f, 250.0f, STATE_IDLE, 0.50f},
    {-25.0f, 34.0f, 10.0f, STATE_IDLE, 1.40f},    {15.0f, 38.0f, 90.0f, STATE_DEAD, 0.90f},
    {40.0f, 44.0f, 300.0f, STATE_DEAD, 3.50f},    {0.0f, 26.0f, 170.0f, STATE_WALK, 0.20f},
};

// Gives every monster class the same plain function type, so the world table can hold its
// constructor as a pointer.
template <class Monster>
Creature* makeMonster() {
    return new Monster();
}

// Each world's ground and monster, and where the monster's render puts its
// model (scale, then offset in model units).
struct WorldSetting {
    const char* name;
    const worlds::WorldValues* values;
    Creature* (*make)();
    Vector3 scale, offset;
};
// Indexed by World, so the rows must keep the order of that enum.
const WorldSetting kWorlds[FrameScene::WORLD_COUNT] = {
    {"earth", &worlds::EARTH_WORLD, makeMonster<RockMonster>, Vector3(0.135f, 0.135f, 0.135f),
     Vector3(0.0f, 25.0f, -10.0f)},
    {"water", &worlds::WATER_WORLD, makeMonster<Ripper>, Vector3(0.27f, 0.27f, 0.27f), Vector3(0.0f, 5.0f, 0.0f)},
    {"wind", &worlds::WIND_WORLD, makeMonster<SandStorm>, Vector3(0.135f, 0.135f, 0.135f), Vector3(0.0f, 5.0f, 0.0f)},
    {"fire", &worlds::FIRE_WORLD, makeMonster<Phoenix>, Vector3(0.35f, 0.35f, 0.27f), Vector3(0.0f, 10.0f, 0.0f)},
};

// Indexed by View, in the order of that enum.
const char* const kViewNames[FrameScene::VIEW_COUNT] = {"fight",     "opening",   "close",    "wizard_cut",
                                                        "rim_below", "rim_front", "rim_above"};

}  // namespace

const char* FrameScene::worldName(World world) { return kWorlds[world].name; }

const char* FrameScene::viewName(View view) { return kViewNames[view]; }

FrameScene::FrameScene(int width, int height, World world)
    : world_(world), monsterScale_(kWorlds[world].scale), monsterOffset_(kWorlds[world].offset) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    Camera::loadProjection();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    terrain = new Terrain();
    const worlds::WorldValues& values = *kWorlds[world].values;
    terrain->loadHeightmap(values.heightmap, 128, 128);
    terrain->loadBaseTexture(values.baseTexture);
    terrain->loadDetailTexture(values.detailTexture);
    // The ground is loaded and scaled before anything is placed, because the positions below come
    // from heightAt.
    terrain->setScale(values.scaleX, values.scaleY, values.scaleZ);
    for (int c = 0; c < 4; ++c) terrain->fogColor[c] = kFogColor[c];
    terrain->viewDistance = 300.0f;

    wizard = new Wizard();
    wizard->position = Vector3(kWizardX, terrain->heightAt(kWizardX, kWizardZ) + wizard->radius, kWizardZ);
    wizard->heading = 50.0f;
    const float yaw = kFightYaw * static_cast<float>(M_PI) / 180.0f;
    for (const MonsterPose& pose : kPoses) {
        Creature* m = kWorlds[world].make();
        m->attachTo(terrain);
        m->setTerrain(terrain);
        // In front of the camera, which looks along -(sin yaw, cos yaw).
        const float a = yaw + pose.bearing * static_cast<float>(M_PI) / 180.0f;
        // The first pose has bearing -40, so a is 35 - 40 = -5 degrees; at distance 14 that puts
        // it at about x 251.2, z 186.1.
        const float x = kWizardX - std::sin(a) * pose.distance;
        const float z = kWizardZ - std::cos(a) * pose.distance;
        m->position = Vector3(x, terrain->heightAt(x, z) + m->radius, z);
        m->destination = m->position;
        m->heading = pose.heading;
        // The state is set before the clock runs, so that the time is spent in that state.
        m->setState(pose.state);
        m->advanceAnimation(pose.clock);
        monsters.push_back(m);
    }
    wizard->destination = wizard->position;
    wizard->setState(STATE_ATTACK);
    wizard->advanceAnimation(0.45f);
    wizard->attachTo(terrain);
    // Must come last: setView reads the wizard's position and heading and moves the last monster.
    setView(VIEW_FIGHT);
}

FrameScene::~FrameScene() {
    // Leaves the tree first, so that deleting the terrain with its children does not reach the
    // wizard.
    wizard->detach();
    delete wizard;
    delete terrain;  // with the monsters below it
}

// The texture pointer is tested before its width is read. One monster stands for all ten, since
// the same function made them.
bool FrameScene::ready() const {
    return terrain->baseTexture != nullptr && terrain->baseTexture->width > 0 && wizard->numTriangles > 0 &&
           monsters[0]->numTriangles > 0;
}

void FrameScene::setView(View view) {
    // Orbit, pitch and distance of each view; the close-ups look at the
    // wizard's open rims (the robe's rings at its waist, the collar) from
    // under, in front and above.
    struct Orbit {
        float yaw, pitch, distance, targetHeight;
    };
    // Rows follow the View enum. The table is built on each call because the front rim view
    // depends on the wizard's heading: 50 - 90 gives a yaw of -40.
    const Orbit kOrbits[VIEW_COUNT] = {
        {kFightYaw, 30.0f, 20.0f, 0.0f},          {kFightYaw, 8.0f, 300.0f, 0.0f},
        {kFightYaw + 180.0f, 20.0f, 10.0f, 0.0f}, {kFightYaw + 90.0f, 5.0f, 0.6f, 0.0f},
        {kFightYaw + 20.0f, -45.0f, 2.5f, 0.2f},  {wizard->heading - 90.0f, 5.0f, 1.8f, 2.9f},
        {kFightYaw - 60.0f, 70.0f, 2.2f, 2.9f},
    };
    const Orbit& orbit = kOrbits[view];
    camera.target = wizard->position + Vector3(0.0f, orbit.targetHeight, 0.0f);
    camera.yaw = orbit.yaw;
    camera.pitch = orbit.pitch;
    camera.distance = orbit.distance;
    // Brings the eye up to date before the close view places a monster relative to it.
    camera.update();
    Creature* last = monsters.back();
    if (view == VIEW_CLOSE) {
        // The last monster walks up beside the camera: the near plane cuts it open.
        const float a = camera.yaw * static_cast<float>(M_PI) / 180.0f;
        // The offset (cos a, -sin a) is at right angles to the line of sight. At yaw 215 it moves
        // the monster about -2.5 in x and +1.7 in z, three units to the side, and three below the
        // eye.
        last->position =
            Vector3(camera.eye.x + std::cos(a) * 3.0f, camera.eye.y - 3.0f, camera.eye.z - std::sin(a) * 3.0f);
    } else {
        // Puts the monster back at its pose, since an earlier close view on the same scene may
        // have moved it.
        const MonsterPose& pose = kPoses[9];
        const float a = (kFightYaw + pose.bearing) * static_cast<float>(M_PI) / 180.0f;
        const float x = kWizardX - std::sin(a) * pose.distance;
        const float z = kWizardZ - std::cos(a) * pose.distance;
        last->position = Vector3(x, terrain->heightAt(x, z) + last->radius, z);
    }
}

void FrameScene::animate(float seconds) {
    // Scaled by each model's own speed, unlike the constructor, which passes its clock times
    // unscaled.
    wizard->advanceAnimation(seconds * wizard->animSpeed);
    for (Creature* m : monsters) m->advanceAnimation(seconds * m->animSpeed);
}

int FrameScene::modelTriangles() const {
    int n = wizard->numTriangles;
    for (const Creature* m : monsters) {
        const bool far = m->farModel != nullptr &&
                         (camera.eye - m->position).length() > QualityPreset::kFarModelDistance;
        n += far ? m->farModel->numTriangles : m->numTriangles;
    }
    return n;
}

void FrameScene::draw(Path path, bool finish) {
    glEnable(GL_DEPTH_TEST);
    glClearColor(kFogColor[0], kFogColor[1], kFogColor[2], kFogColor[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera.update();
    camera.apply();

    terrain->applyFog();
    if (lighting) {
        // No light position is set here, so light 0 keeps GL's default: white, directional and
        // fixed in eye space.
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
    }
    if (path == PATH_GAME) {
        terrain->renderTree(&camera);
    } else {
        drawReferenceTree();
    }
    // Lighting and fog are switched off again so that they do not leak into what the caller draws
    // next, such as the lava layer.
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_FOG);
    // A caller that lays more over the frame passes false and finishes after its own drawing.
    if (finish) glFinish();
}

// The tree walk with the reference drawing: the ground, then each child
// placed as its render places it.
void FrameScene::drawReferenceTree() {
    glPushMatrix();
    reference::drawTerrain(*terrain, camera);
    for (Creature* m : monsters) {
        glPushMatrix();
        // Skips a monster only when it lies wholly beyond the view distance; one exactly at the
        // limit is still drawn.
        if (!((camera.eye - m->position).length() > terrain->viewDistance + m->radius)) {
            glTranslatef(m->position.x, m->position.y, m->position.z);
            glRotatef(m->heading, 0.0f, 1.0f, 0.0f);
            glScalef(monsterScale_.x, monsterScale_.y, monsterScale_.z);
            // GL applies the last call to the vertices first, so the offset is in model units and
            // gets scaled: the earth monster's 25 becomes 25 * 0.135 = 3.375 units up.
            glTranslatef(monsterOffset_.x, monsterOffset_.y, monsterOffset_.z);
            reference::drawModel(*m);
        }
        glPopMatrix();
    }
    glPushMatrix();
    glTranslatef(wizard->position.x, wizard->position.y, wizard->position.z);
    glRotatef(wizard->heading, 0.0f, 1.0f, 0.0f);
    glScalef(0.135f, 0.135f, 0.135f);
    // Lowers the model by 1.5 * 0.135, about 0.2 units. The wizard has no distance test, unlike
    // the monsters.
    glTranslatef(0.0f, -1.5f, 0.0f);
    reference::drawModel(*wizard);
    glPopMatrix();
    glPopMatrix();
}
