#include "support/frame_scene.h"

#include <GL/gl.h>

#include <cmath>

#include "actors/rock_monster.h"
#include "actors/wizard.h"
#include "scene/terrain.h"
#include "support/reference_draw.h"

namespace {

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
const MonsterPose kPoses[10] = {
    {-40.0f, 14.0f, 200.0f, STATE_ATTACK, 0.35f}, {-18.0f, 16.0f, 215.0f, STATE_ATTACK, 1.10f},
    {5.0f, 15.0f, 180.0f, STATE_ATTACK, 2.60f},   {28.0f, 14.0f, 150.0f, STATE_WALK, 0.80f},
    {48.0f, 22.0f, 120.0f, STATE_WALK, 1.70f},    {-55.0f, 28.0f, 250.0f, STATE_IDLE, 0.50f},
    {-25.0f, 34.0f, 10.0f, STATE_IDLE, 1.40f},    {15.0f, 38.0f, 90.0f, STATE_DEAD, 0.90f},
    {40.0f, 44.0f, 300.0f, STATE_DEAD, 3.50f},    {0.0f, 26.0f, 170.0f, STATE_WALK, 0.20f},
};

}  // namespace

FrameScene::FrameScene(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1.0, 1.0, -0.75, 0.75, 1.0, 400.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    terrain = new Terrain();
    terrain->loadHeightmap("data/maps/earth/heightmap.bmp", 128, 128);
    terrain->loadBaseTexture("data/maps/earth/texture.tga");
    terrain->loadDetailTexture("data/maps/rock.tga");
    terrain->setScale(10.0f, 0.3f, 10.0f);
    for (int c = 0; c < 4; ++c) terrain->fogColor[c] = kFogColor[c];
    terrain->viewDistance = 300.0f;

    wizard = new Wizard();
    wizard->position = Vector3(kWizardX, terrain->heightAt(kWizardX, kWizardZ) + wizard->radius, kWizardZ);
    wizard->heading = 50.0f;
    const float yaw = kFightYaw * static_cast<float>(M_PI) / 180.0f;
    for (const MonsterPose& pose : kPoses) {
        RockMonster* m = new RockMonster();
        m->attachTo(terrain);
        m->setTerrain(terrain);
        // In front of the camera, which looks along -(sin yaw, cos yaw).
        const float a = yaw + pose.bearing * static_cast<float>(M_PI) / 180.0f;
        const float x = kWizardX - std::sin(a) * pose.distance;
        const float z = kWizardZ - std::cos(a) * pose.distance;
        m->position = Vector3(x, terrain->heightAt(x, z) + m->radius, z);
        m->destination = m->position;
        m->heading = pose.heading;
        m->setState(pose.state);
        m->advanceAnimation(pose.clock);
        monsters.push_back(m);
    }
    wizard->destination = wizard->position;
    wizard->setState(STATE_ATTACK);
    wizard->advanceAnimation(0.45f);
    wizard->attachTo(terrain);
    setView(VIEW_FIGHT);
}

FrameScene::~FrameScene() {
    wizard->detach();
    delete wizard;
    delete terrain;  // with the monsters below it
}

bool FrameScene::ready() const {
    return terrain->baseTexture != nullptr && terrain->baseTexture->pixels != nullptr && wizard->numTriangles > 0 &&
           monsters[0]->numTriangles > 0;
}

void FrameScene::setView(View view) {
    camera.target = wizard->position;
    switch (view) {
    case VIEW_FIGHT:
        camera.yaw = kFightYaw;
        camera.pitch = 30.0f;
        camera.distance = 20.0f;
        break;
    case VIEW_OPENING:
        camera.yaw = kFightYaw;
        camera.pitch = 8.0f;
        camera.distance = 300.0f;
        break;
    case VIEW_CLOSE:
        camera.yaw = kFightYaw + 180.0f;
        camera.pitch = 20.0f;
        camera.distance = 10.0f;
        break;
    }
    camera.update();
    if (view == VIEW_CLOSE) {
        // The last monster walks up beside the camera: the near plane cuts it open.
        RockMonster* m = monsters.back();
        const float a = camera.yaw * static_cast<float>(M_PI) / 180.0f;
        m->position = Vector3(camera.eye.x + std::cos(a) * 3.0f, camera.eye.y - 3.0f, camera.eye.z - std::sin(a) * 3.0f);
    } else {
        const MonsterPose& pose = kPoses[9];
        const float a = (kFightYaw + pose.bearing) * static_cast<float>(M_PI) / 180.0f;
        const float x = kWizardX - std::sin(a) * pose.distance;
        const float z = kWizardZ - std::cos(a) * pose.distance;
        monsters.back()->position = Vector3(x, terrain->heightAt(x, z) + monsters.back()->radius, z);
    }
}

void FrameScene::animate(float seconds) {
    wizard->advanceAnimation(seconds * wizard->animSpeed);
    for (RockMonster* m : monsters) m->advanceAnimation(seconds * m->animSpeed);
}

int FrameScene::modelTriangles() const {
    int n = wizard->numTriangles;
    for (const RockMonster* m : monsters) n += m->numTriangles;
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

    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, terrain->fogColor);
    glFogf(GL_FOG_START, 0.5f * terrain->viewDistance);
    glFogf(GL_FOG_END, 0.8f * terrain->viewDistance);
    glFogf(GL_FOG_DENSITY, 2.0f);
    if (path == PATH_GAME) {
        terrain->renderTree(&camera);
    } else {
        drawReferenceTree();
    }
    glDisable(GL_FOG);
    if (finish) glFinish();
}

// The tree walk with the reference drawing: the ground, then each child
// placed as its render places it.
void FrameScene::drawReferenceTree() {
    glPushMatrix();
    reference::drawTerrain(*terrain, camera);
    for (RockMonster* m : monsters) {
        glPushMatrix();
        if (!((camera.eye - m->position).length() > terrain->viewDistance + m->radius)) {
            glTranslatef(m->position.x, m->position.y, m->position.z);
            glRotatef(m->heading, 0.0f, 1.0f, 0.0f);
            glScalef(0.135f, 0.135f, 0.135f);
            glTranslatef(0.0f, 25.0f, -10.0f);
            reference::drawModel(*m);
        }
        glPopMatrix();
    }
    glPushMatrix();
    glTranslatef(wizard->position.x, wizard->position.y, wizard->position.z);
    glRotatef(wizard->heading, 0.0f, 1.0f, 0.0f);
    glScalef(0.135f, 0.135f, 0.135f);
    glTranslatef(0.0f, -1.5f, 0.0f);
    reference::drawModel(*wizard);
    glPopMatrix();
    glPopMatrix();
}
