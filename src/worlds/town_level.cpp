// SPDX-License-Identifier: GPL-3.0-or-later
#include "worlds/town_level.h"

#include <cmath>

#include "actors/wizard.h"
#include "assets/texture.h"
#include "assets/texture_upload.h"
#include "audio/sound_system.h"
#include "math/camera.h"
#include "scene/terrain.h"
#include "scene/trigger.h"
#include "render/vertex_list.h"

namespace {

struct SymbolSpec {
    const char* file;
    std::int32_t triggerId;
    int elementFlag;  // the wizard's elementFlags entry
    int world;        // the world the symbol leads to
};

// In the order of the world table's symbols: earth, wind, water, fire.
// Wind leads to world 3 and water to 2, the Game's numbering.
const SymbolSpec kSymbols[4] = {
    {"data/textures/symbols/earth.bmp", TRIGGER_EARTH, 0, 1},
    {"data/textures/symbols/wind.bmp", TRIGGER_WIND, 1, 3},
    {"data/textures/symbols/water.bmp", TRIGGER_WATER, 2, 2},
    {"data/textures/symbols/fire.bmp", TRIGGER_FIRE, 3, 4},
};

}  // namespace

int TownLevel::symbolAngle = 0;

TownLevel::TownLevel() : symbolTextures{}, triggers{} {
    for (Texture*& texture : symbolTextures) texture = new Texture();
    bossIndex = -1;
    terrain = nullptr;
}

TownLevel::~TownLevel() {
    for (Texture* texture : symbolTextures) delete texture;
    releasePreviousWorld();
}

void TownLevel::releasePreviousWorld() {
    // Deleting a trigger unlinks it first, so attached and detached ones go
    // alike, before the terrain they may hang below.
    for (Trigger*& trigger : triggers) {
        delete trigger;
        trigger = nullptr;
    }
    introTrigger = nullptr;
    delete terrain;
    terrain = nullptr;
    delete music;
    music = nullptr;
}

void TownLevel::loadWorld() {
    // A won world's symbol sends the wizard back here without entering that
    // world, so it may still hang below the previous town terrain.
    if (terrain != nullptr && wizard->parent == terrain) wizard->detach();
    releasePreviousWorld();

    buildTerrain(worlds::TOWN_WORLD);
    addIntroTrigger();
    triggers[0] = introTrigger;
    addSymbolTriggers();
    wizard->position = Vector3(worlds::TOWN_WORLD.start.x, 0.0f, worlds::TOWN_WORLD.start.z);
    wizard->heading = worlds::TOWN_WORLD.heading;
    placeCamera(worlds::TOWN_WORLD);
    uploadSymbols();
    music = soundSystem->loadSound("data/music/INTRO.wav", false);
    secondMusic = nullptr;
    soundSystem->play(music, REPEAT_FOREVER);
}

void TownLevel::addSymbolTriggers() {
    for (int i = 0; i < 4; ++i) {
        const worlds::WorldSpot& spot = worlds::TOWN_WORLD.symbols[i];
        Trigger* trigger = new Trigger();
        trigger->activate(Vector3(spot.x, terrain->heightAt(spot.x, spot.z), spot.z), 2.0f, kSymbols[i].triggerId);
        trigger->setListener(this);
        trigger->attachTo(terrain);
        triggers[1 + i] = trigger;
    }
}

void TownLevel::uploadSymbols() {
    // BMP symbols arrive as four bytes per pixel, pure black transparent.
    for (int i = 0; i < 4; ++i) {
        symbolTextures[i]->load(kSymbols[i].file);
        const TextureUpload symbol{true, render::Filter::Linear, render::Filter::Linear, render::Wrap::Repeat};
        symbol.upload(*symbolTextures[i]);
        symbolTextures[i]->freePixels();  // drawn from the texture alone
    }
}

void TownLevel::unloadWorld() {
    for (Texture* texture : symbolTextures) texture->release();
}

void TownLevel::onTrigger(Trigger* trigger) {
    const std::int32_t id = trigger->getTriggerId();
    if (id == TRIGGER_INTRO) {
        wizard->mode = MODE_CINEMATIC;
        camera->target = wizard->position;
        if (camera->distance > 15.0f) {
            camera->distance -= 20.0f * frameTime;
            if (camera->pitch > 30.0f) camera->pitch -= 8.0f * frameTime;
        } else {
            endFlight(trigger);
        }
        return;
    }
    for (const SymbolSpec& symbol : kSymbols) {
        if (symbol.triggerId != id) continue;
        if (wizard->elementFlags[symbol.elementFlag] != 0) return;
        leave();
        wizard->world = symbol.world;
        trigger->detach();
        return;
    }
}

void TownLevel::drawExtras() {
    render::Renderer& r = render::Renderer::current();
    symbolAngle += 2;
    if (symbolAngle >= 360) symbolAngle = 0;
    const float lift = 3.0f + 2.0f * static_cast<float>(std::sin(symbolAngle * DEG_TO_RAD));

    r.setBlend(render::Blend::Alpha);
    for (int i = 0; i < 4; ++i) {
        const worlds::WorldSpot& spot = worlds::TOWN_WORLD.symbols[i];
        r.pushMatrix();
        r.translate(spot.x, terrain->heightAt(spot.x, spot.z) + lift, spot.z);
        r.setColour(1.0f, 1.0f, 1.0f, 0.4f);
        r.setTexture(0, symbolTextures[i]->glName);
        render::VertexList list;
        list.coord(0.0f, 0.0f);
        list.vertex(-7.0f, 0.0f, -7.0f);
        list.coord(1.0f, 0.0f);
        list.vertex(7.0f, 0.0f, -7.0f);
        list.coord(1.0f, 1.0f);
        list.vertex(7.0f, 0.0f, 7.0f);
        list.coord(0.0f, 1.0f);
        list.vertex(-7.0f, 0.0f, 7.0f);
        list.draw(render::Primitive::Quads);
        r.popMatrix();
    }
    r.setBlend(render::Blend::Off);
    r.setTexture(0, 0);
}
