// SPDX-License-Identifier: GPL-3.0-or-later
#include "bot/bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "actors/wizard.h"
#include "assets/matrix.h"
#include "frontend/menu.h"
#include "game/game.h"
#include "math/camera.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "scene/terrain.h"
#include "worlds/level.h"

namespace {

const float kFrameSeconds = 1.0f / 60.0f;
// Clicks land inside this part of the screen, away from the turning bands.
const float kSafeX = 0.8f;
const float kSafeY = 0.6f;
// How near a careless wizard goes to a monster before it stands still.
const float kStandDistance = 12.0f;
// How long a soak waits for the wizard's first fall in a world.
const float kFirstFallSeconds = 240.0f;

// Where the hub's symbols float, by the world they lead to.
struct Symbol {
    int world;
    float x, z;
};
const Symbol kSymbols[] = {{1, 246.0f, 214.0f}, {2, 306.0f, 330.0f}, {3, 326.0f, 234.0f}, {4, 190.0f, 298.0f}};

float wrapDegrees(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a <= -180.0f) a += 360.0f;
    return a;
}

float flatDistance(const Vector3& a, const Vector3& b) {
    Vector3 d = a - b;
    d.y = 0.0f;
    return d.length();
}

bool alive(const Creature* c) { return c && c->getState() != STATE_DEAD && c->hasParent(); }

}  // namespace

Bot::Bot(platform::HeadlessBackend& backend, Game& game, std::vector<int> worlds)
    : backend_(backend), game_(game), worlds_(std::move(worlds)) {}

bool Bot::project(const Camera& camera, const Vector3& point, float& x, float& y) {
    // The inverse of the game's pick ray: world to camera space, then onto
    // the plane at depth 1.
    Matrix view;
    view.setRotationRadians(static_cast<float>(-camera.pitch * DEG_TO_RAD), static_cast<float>(camera.yaw * DEG_TO_RAD),
                            0.0f);
    Vector3 d = point - camera.eye;
    view.inverseRotateVector(d);
    if (d.z > -1.0f) return false;
    x = d.x / -d.z;
    y = d.y / -d.z;
    return true;
}

void Bot::step() {
    if (backend_.swapCount == lastSwap_) return;  // no new frame shown yet
    lastSwap_ = backend_.swapCount;
    ++frame_;
    gameTime = static_cast<float>(frame_) * kFrameSeconds;
    resetDevices();
    noteWorldChange();
    if (trace && frame_ % 300 == 0) printTrace();

    if (!failure.empty()) {
        pressKey(DIK_F12);  // end the run
        return;
    }
    switch (phase_) {
    case Phase::Title:
        playTitle();
        break;
    case Phase::Hub:
        playHub();
        break;
    case Phase::World:
        playWorld();
        break;
    case Phase::Quit:
        playQuit();
        break;
    case Phase::Credits:
        break;
    }
    // A cursor left in a turning band would go on turning the camera.
    if (!cursorMoved_ && game_.wizard->mode == MODE_PLAY &&
        (std::fabs(game_.mouseX) > kSafeX || std::fabs(game_.mouseY) > kSafeY))
        moveCursor(0.0f, 0.0f);
}

void Bot::resetDevices() {
    backend_.keys.fill(0);
    backend_.mouseButtons.fill(0);
    backend_.mouseDX = backend_.mouseDY = 0;
    cursorMoved_ = false;
}

void Bot::moveCursor(float x, float y) {
    x = std::min(std::max(x, -1.0f), 1.0f);
    y = std::min(std::max(y, -0.75f), 0.75f);
    const float pixelsPerUnit = static_cast<float>(game_.mouseScale) / game_.mouseSensitivity;
    backend_.mouseDX = static_cast<int>(std::lround((x - game_.mouseX) * pixelsPerUnit));
    backend_.mouseDY = -static_cast<int>(std::lround((y - game_.mouseY) * pixelsPerUnit));
    cursorMoved_ = true;
}

void Bot::click(float x, float y, bool left) {
    moveCursor(x, y);
    backend_.mouseButtons[left ? 0 : 1] = 0x80;  // up again in the next frame
    lastClickFrame_ = frame_;
    ++clicks;
    ++current_.clicks;
}

void Bot::pressKey(unsigned key) { backend_.keys[key & 0xFF] = 0x80; }

void Bot::giveUp(const std::string& why) {
    if (failure.empty()) failure = why;
}

void Bot::noteWorldChange() {
    const Wizard& w = *game_.wizard;
    if (w.mode == MODE_DEATH && lastMode_ != MODE_DEATH) {
        ++deaths;
        ++current_.deaths;
    }
    if (lastMode_ == MODE_DEATH && w.mode != MODE_DEATH) attemptStart_ = gameTime;  // revived
    lastMode_ = w.mode;
    if (w.world == lastWorld_) return;
    if (lastWorld_ == 0) {
        worldStart_ = attemptStart_ = gameTime;
        phase_ = Phase::World;
    } else {
        // Back in the hub: a boss check, or a won world's symbol touched again.
        if (std::find(won_.begin(), won_.end(), lastWorld_) == won_.end()) {
            current_.world = lastWorld_;
            current_.gameSeconds = gameTime - worldStart_;
            reports.push_back(current_);
            won_.push_back(lastWorld_);
            current_ = WorldReport{};
        }
        hubStart_ = gameTime;
        phase_ = Phase::Hub;
    }
    lastWorld_ = w.world;
}

void Bot::playTitle() {
    const Wizard& w = *game_.wizard;
    if (w.mode != MODE_TITLE) {
        phase_ = Phase::Hub;
        return;
    }
    if (game_.menu->screen != MODE_TITLE || frame_ - lastClickFrame_ < 2) return;
    const float t = game_.menu->screenTime;
    if (!watchTitle && !titleSkipped_) {
        if (t > 1.0f) {
            click(0.6f, 0.5f);  // anywhere: the sequence jumps to its end
            titleSkipped_ = true;
        }
        return;
    }
    if (t < 10.5f) return;  // the buttons fly in until 10 s
    if (!titleShown_) {
        titleShown_ = true;
        if (onMoment) onMoment("title");
    }
    click(0.0f, 0.1f);  // "Play"
}

int Bot::nextWorld() const {
    for (int world : worlds_)
        if (std::find(won_.begin(), won_.end(), world) == won_.end()) return world;
    return 0;
}

bool Bot::careless() const {
    if (soakSeconds <= 0.0f || worlds_.empty()) return false;
    const float share = static_cast<float>(won_.size() + 1) / static_cast<float>(worlds_.size());
    if (gameTime < soakSeconds * share) return true;
    // Past its share of the soak a world still sees one fall, if one comes soon.
    return current_.deaths == 0 && gameTime - worldStart_ < kFirstFallSeconds;
}

void Bot::playHub() {
    const Wizard& w = *game_.wizard;
    if (w.mode != MODE_PLAY) return;  // loading, the opening flight
    if (!townShown_) {
        townShown_ = true;
        if (onMoment) onMoment("town");
    }
    const int world = nextWorld();
    if (world == 0) {
        phase_ = Phase::Quit;
        return;
    }
    if (gameTime - hubStart_ > hubTimeLimit)
        giveUp("the hub walk to world " + std::to_string(world) + " took too long");
    Level* level = game_.getCurrentLevel();
    if (!level || !level->terrain) return;
    for (const Symbol& s : kSymbols)
        if (s.world == world) walkTowards(Vector3(s.x, level->terrain->heightAt(s.x, s.z), s.z), 25.0f);
}

void Bot::playWorld() {
    const Wizard& w = *game_.wizard;
    if (gameTime - attemptStart_ > worldTimeLimit) {
        giveUp("an attempt at world " + std::to_string(w.world) + " took longer than the limit");
        return;
    }
    if (w.mode != MODE_PLAY) return;  // loading, the opening flight, the death screen
    if (game_.camera->pitch > 50.0f) {
        moveCursor(0.0f, 0.75f);  // the top band tilts the view towards the horizon
        return;
    }
    if (careless()) {
        // Stands by the nearest monster without striking back, until it falls.
        Creature* monster = nearestMonster();
        if (monster && flatDistance(w.position, monster->position) > kStandDistance)
            walkTowards(monster->position, 30.0f);
        return;
    }
    if (w.health < w.maxHealth / 2) pressKey(DIK_RETURN);

    if (w.getState() == STATE_ATTACK && alive(w.target)) {
        // In the fight: wait for it to end, then look for the next monster.
        if (!fightShown_ && flatDistance(w.position, w.target->position) < w.reach + 1.0f && ++attackFrames_ == 45) {
            fightShown_ = true;
            if (onMoment) onMoment("fight");
        }
        return;
    }
    Creature* monster = nearestMonster();
    if (!monster) return;  // the boss has fallen: its timer sends the wizard home
    if (flatDistance(w.position, monster->position) > 120.0f) {
        walkTowards(monster->position, 30.0f);
        return;
    }
    if (!faceTowards(monster->position, 25.0f) || frame_ - lastOrderFrame_ < 20 || frame_ - lastClickFrame_ < 2) return;
    if (clickPoint(monster->position, true))
        lastOrderFrame_ = frame_;
    else
        walkTowards(monster->position, 20.0f);
}

void Bot::playQuit() {
    const Wizard& w = *game_.wizard;
    if (w.mode == MODE_CREDITS) {
        quitClicked = true;
        phase_ = Phase::Credits;
        return;
    }
    if (frame_ - lastClickFrame_ < 2) return;
    if (w.mode == MODE_PLAY) {
        if (frame_ - lastEscapeFrame_ > 2) {
            pressKey(DIK_ESCAPE);
            lastEscapeFrame_ = frame_;
        }
        return;
    }
    if (w.mode == MODE_PAUSE && game_.menu->screen == MODE_PAUSE) click(0.0f, -0.1f);  // "Quit"
}

void Bot::walkTowards(const Vector3& goal, float stepLength) {
    const Wizard& w = *game_.wizard;
    Level* level = game_.getCurrentLevel();
    if (!level || !level->terrain) return;

    if ((w.position - lastPosition_).length() < 0.05f)
        ++stillFrames_;
    else
        stillFrames_ = 0;
    lastPosition_ = w.position;
    bool due = frame_ - lastOrderFrame_ > (w.getState() == STATE_IDLE ? 10 : 120);
    if (stillFrames_ > 90) {
        // Stuck on steep ground: try the way a little to one side, then the other.
        detour_ = (detour_ + 1) % 5;
        stillFrames_ = 0;
        due = true;
    }
    if (!due || frame_ - lastClickFrame_ < 2) return;

    Vector3 to = goal - w.position;
    to.y = 0.0f;
    const float distance = to.length();
    if (distance < 0.01f) return;
    const float detourDegrees[] = {0.0f, 40.0f, -40.0f, 80.0f, -80.0f};
    const float a = static_cast<float>(detourDegrees[detour_] * DEG_TO_RAD);
    Vector3 dir(to.x * std::cos(a) + to.z * std::sin(a), 0.0f, -to.x * std::sin(a) + to.z * std::cos(a));
    dir = dir / distance;
    Vector3 point = w.position + dir * std::min(distance, stepLength);
    point.y = level->terrain->heightAt(point.x, point.z);
    if (!faceTowards(point, 35.0f)) return;
    if (clickPoint(point, true)) lastOrderFrame_ = frame_;
}

bool Bot::faceTowards(const Vector3& point, float tolerance) {
    const Camera& camera = *game_.camera;
    Vector3 d = point - camera.target;
    d.y = 0.0f;
    if (d.length() < 1.0f) return true;
    // The camera looks along (-sin yaw, -cos yaw).
    const float wanted = static_cast<float>(std::atan2(-d.x, -d.z) * RAD_TO_DEG);
    const float delta = wrapDegrees(wanted - camera.yaw);
    if (std::fabs(delta) <= tolerance) return true;
    // The left band turns the yaw up, the right band down.
    moveCursor(delta > 0.0f ? -1.0f : 1.0f, 0.0f);
    return false;
}

bool Bot::clickPoint(const Vector3& point, bool left) {
    float x, y;
    if (!project(*game_.camera, point, x, y) || std::fabs(x) > kSafeX || std::fabs(y) > kSafeY) return false;
    click(x, y, left);
    return true;
}

void Bot::printTrace() const {
    const Wizard& w = *game_.wizard;
    int aliveCount = 0;
    Level* level = game_.getCurrentLevel();
    if (level && level->isLoaded())
        for (int i = 0; i < level->monsterCount; ++i) aliveCount += alive(level->monsters[i]);
    std::printf("%7.1f s  mode %d world %d  wizard (%.0f, %.0f) state %d health %d  monsters %d  clicks %d\n", gameTime,
                w.mode, w.world, w.position.x, w.position.z, w.getState(), w.health, aliveCount, clicks);
    std::fflush(stdout);
}

Creature* Bot::nearestMonster() const {
    Level* level = game_.getCurrentLevel();
    if (!level || !level->isLoaded()) return nullptr;
    Creature* nearest = nullptr;
    float best = 0.0f;
    for (int i = 0; i < level->monsterCount; ++i) {
        Creature* m = level->monsters[i];
        if (!alive(m)) continue;
        const float d = flatDistance(m->position, game_.wizard->position);
        if (!nearest || d < best) {
            nearest = m;
            best = d;
        }
    }
    return nearest;
}
