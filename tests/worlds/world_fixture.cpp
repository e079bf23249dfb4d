#include "world_fixture.h"

#include <GL/gl.h>

#include <cstdio>

#include "actors/wizard.h"
#include "audio/sound_system.h"
#include "math/camera.h"
#include "scene/trigger.h"
#include "worlds/earth_level.h"
#include "worlds/fire_level.h"
#include "worlds/town_level.h"
#include "worlds/water_level.h"
#include "worlds/wind_level.h"

namespace worldstest {

namespace {

bool contentReady() {
    std::FILE* f = std::fopen("data/.generated", "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

}  // namespace

bool hasChildTrigger(const Node* node, int triggerId) {
    const Node* first = node->firstChild;
    for (const Node* n = first; n != nullptr; n = n->nextSibling == first ? nullptr : n->nextSibling) {
        const auto* o = static_cast<const SceneObject*>(n);
        if ((o->kindFlags & KIND_TRIGGER) != 0 && static_cast<const Trigger*>(o)->triggerId == triggerId) return true;
    }
    return false;
}

void WorldFixture::SetUp() {
    GLTest::SetUp();
    if (!contentReady()) GTEST_SKIP() << "generated content missing";
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1.0, 1.0, -0.75, 0.75, 1.0, 400.0);
    glMatrixMode(GL_MODELVIEW);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    Level::firstEntrySeen = false;
    camera = new Camera();
    wizard = new Wizard();
    sound = new SoundSystem();
    ASSERT_TRUE(sound->init(nullptr));
    levels = {new TownLevel(), new EarthLevel(), new WaterLevel(), new WindLevel(), new FireLevel()};
    for (Level* l : levels) l->setWizard(wizard);
    for (Level* l : levels) l->setSoundSystem(sound);
    for (Level* l : levels) l->setCamera(camera);
    wizard->mode = MODE_PLAY;
}

void WorldFixture::TearDown() {
    for (Level* l : levels)
        if (l != nullptr && l->isLoaded()) l->leave();
    delete camera;
    delete wizard;
    for (Level*& l : levels) {
        delete l;
        l = nullptr;
    }
    if (sound != nullptr) sound->shutdown();
    delete sound;
    GLTest::TearDown();
}

Level* WorldFixture::current() const {
    return wizard->world >= 0 && wizard->world < 5 ? levels[static_cast<std::size_t>(wizard->world)] : nullptr;
}

void WorldFixture::frame(float seconds) {
    Level* level = current();
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glLoadIdentity();
    if (wizard->mode != MODE_CINEMATIC) camera->target = wizard->position;
    camera->update();
    camera->apply();
    if (level == nullptr) return;
    if (!level->isLoaded()) {
        level->enter();
        return;
    }
    if (wizard->mode != MODE_DEATH) level->tick();
    level->update(paused ? 0.0f : seconds);
    // Software GL makes drawing most of a frame's cost: the tests draw one
    // frame in drawEvery, which still draws every world in every state.
    if (frameCount++ % drawEvery == 0) level->draw();
}

void WorldFixture::enterCurrent() {
    for (int i = 0; i < 3 && !current()->isLoaded(); ++i) frame();
}

float WorldFixture::runFlight(float maxSeconds) {
    float seconds = 0.0f;
    for (int i = 0; seconds <= maxSeconds; ++i) {
        if (current()->isLoaded() && wizard->mode == MODE_PLAY) return seconds;
        frame();
        if (current()->isLoaded()) seconds += kStep;
    }
    return -1.0f;
}

void WorldFixture::goTo(int world) { wizard->world = world; }

void WorldFixture::killBoss(Level* level) {
    Creature* boss = level->monsters[level->bossIndex];
    boss->health = 0;
}

}  // namespace worldstest
