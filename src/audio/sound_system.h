// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the game's sounds: music on one music channel, where a new piece
// replaces the one playing, and 3D sounds over it on a pool of channels
// heard relative to the listener, so copies of one sound overlap.
#pragma once

#include <string>

#include "audio/sound.h"
#include "audio/sound_failure.h"
#include "platform/audio_device.h"
#include "platform/platform.h"

// Repeat count of play for a sound without end.
enum : int { REPEAT_FOREVER = -1 };

class SoundSystem {
public:
    SoundSystem() = default;
    ~SoundSystem();  // shuts down if the owner has not
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Opens the sound output. On a failure shows its message (caption
    // "ERROR!", owned by the window), releases what was opened and returns false.
    bool init(platform::Window* window);
    // Loads a WAV file relative to the working directory of init: a 3D
    // sound is decoded now, music is checked now and decoded as it plays,
    // from the file, a block at a time. A missing
    // file shows "Audio file not found! Press OK to exit"; one that is there
    // but refused shows "Audio file PATH" and the cause ("is damaged: ...",
    // "has 24-bit A-law samples...") before "! Press OK to exit". Either
    // throws SoundFailure with that text, which ends the program.
    Sound* loadSound(const char* path, bool is3D);
    // repeats: the number of playings after the first, REPEAT_FOREVER for no end.
    void play(Sound* sound, int repeats);
    // Stops every copy of the sound now.
    void stop(Sound* sound);
    // Fades the music channel to the volume (hundredths of a decibel, 0 full,
    // -9600 silence) over the duration in milliseconds.
    void setMusicVolume(int volume, int duration);
    // Stops everything and closes the output; safe to call more than once.
    void shutdown();

    // Sources of the 3D pool: as many copies can sound at once.
    static constexpr int kChannels3D = 16;

    platform::AudioDevice* device = nullptr;  // the output with its channels; owned

private:
    platform::AudioBuffer* loadSegment(const char* path, bool is3D, std::string& message);
    platform::AudioEmitter* create3DBuffer();
    bool fail(platform::Window* window, const char* text);
};
