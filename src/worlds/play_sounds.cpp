// SPDX-License-Identifier: GPL-3.0-or-later
#include "worlds/play_sounds.h"

#include <algorithm>

#include "audio/sound_system.h"
#include "math/camera.h"
#include "math/vector3.h"

namespace {

// Plays short sounds at world points by first turning each point into the camera's frame and
// shortening its distance. Loading comes first, as it sets both the sounds and the system that
// plays them; a sound that is null is passed over.
Vector3 cross(const Vector3& a, const Vector3& b) {
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

}  // namespace

PlaySounds::~PlaySounds() { release(); }

void PlaySounds::load(SoundSystem* system, const char* strikeFile) {
    // Releasing first frees an earlier load and nulls all three pointers, so a load that throws
    // halfway leaves nothing dangling.
    release();
    soundSystem = system;
    hit = soundSystem->loadSound(HIT_SOUND, true);
    refusal = soundSystem->loadSound(REFUSAL_SOUND, true);
    if (strikeFile != nullptr) strike = soundSystem->loadSound(strikeFile, true);
}

void PlaySounds::release() {
    delete hit;
    delete refusal;
    delete strike;
    hit = refusal = strike = nullptr;
}

void PlaySounds::playHit(const Vector3& at, const Camera& camera) { playAt(hit, heardFrom(at, camera)); }

void PlaySounds::playStrike(const Vector3& at, const Camera& camera) { playAt(strike, heardFrom(at, camera)); }

void PlaySounds::playRefusal(const Vector3& at, const Camera& camera) {
    Vector3 p = heardFrom(at, camera);
    p.normalize();
    playAt(refusal, p);
}

void PlaySounds::playAt(Sound* sound, const Vector3& p) {
    if (sound == nullptr) return;
    sound->setPosition(p.x, p.y, p.z);
    soundSystem->play(sound, 0);
}

Vector3 PlaySounds::heardFrom(const Vector3& at, const Camera& camera) {
    Vector3 ahead = camera.target - camera.eye;
    if (ahead.length() == 0.0f) ahead = Vector3(0.0f, 0.0f, -1.0f);
    ahead.normalize();
    // Looking straight up or down makes this product zero, so a fixed right stands in before
    // normalizing.
    Vector3 right = cross(ahead, Vector3(0.0f, 1.0f, 0.0f));
    if (right.length() == 0.0f) right = Vector3(1.0f, 0.0f, 0.0f);
    right.normalize();
    const Vector3 up = cross(right, ahead);
    const Vector3 d = at - camera.eye;
    Vector3 local(d.dot(right), d.dot(up), -d.dot(ahead));
    const float distance = local.length();
    if (distance < 1.0f) return Vector3(0.0f, 0.0f, -1.0f);
    // At 20 units the length becomes 1 + 20/25 = 1.8; from 75 units on it stays 4.
    local = local * (std::min(1.0f + distance / 25.0f, 4.0f) / distance);
    return local;
}
