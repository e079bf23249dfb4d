// SPDX-License-Identifier: GPL-3.0-or-later
// The short sounds that answer what happens in a world: the staff's hit at
// the monster struck, the level's monster kind striking, and the dull knock
// of an order the wizard cannot carry out. They are loaded with the world,
// played once each time as 3D sounds over the music, and placed where the
// event is as the camera sees it: the listener stays at the origin facing
// forward, so a world point is turned into the camera's frame first.
//
// What it does not do: it decides nothing about when to play (PlayFeedback
// does) and owns no other sound of the level.
#pragma once

class Camera;
class Sound;
class SoundSystem;
class Vector3;

class PlaySounds {
public:
    static constexpr const char* HIT_SOUND = "data/sounds/hit.wav";
    static constexpr const char* REFUSAL_SOUND = "data/sounds/refuse.wav";

    PlaySounds() = default;
    ~PlaySounds();
    PlaySounds(const PlaySounds&) = delete;
    PlaySounds& operator=(const PlaySounds&) = delete;

    // Loads the hit and the refusal, and the strike when a file is named.
    // A missing file ends the program through the sound system (it throws
    // SoundFailure; what was loaded is kept for release).
    void load(SoundSystem* soundSystem, const char* strikeFile);
    // Deletes the loaded sounds (a sound still playing stops).
    void release();

    void playHit(const Vector3& at, const Camera& camera);
    void playStrike(const Vector3& at, const Camera& camera);
    // Heard close by, from the direction of the point.
    void playRefusal(const Vector3& at, const Camera& camera);

    // A world point in the listener's frame: x right, y up, -z ahead of the
    // camera. Its distance is pressed together (1 unit plus a 25th of the
    // real one, at most 4), so that the head-relative fall-off keeps a
    // blow 20 units away at about -5 dB; within 1 unit of the eye, ahead.
    static Vector3 heardFrom(const Vector3& at, const Camera& camera);

    Sound* hit = nullptr;
    Sound* refusal = nullptr;
    Sound* strike = nullptr;  // null in a world without monsters

private:
    void playAt(Sound* sound, const Vector3& p);
    SoundSystem* soundSystem = nullptr;
};
