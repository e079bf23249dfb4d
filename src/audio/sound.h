// SPDX-License-Identifier: GPL-3.0-or-later
// One loaded sound file: music (not 3D) or a placed sound (3D).
#pragma once

#include "platform/audio_device.h"

class Sound {
public:
    Sound() = default;
    // Stops the sound if it is playing, then releases it.
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Places a 3D sound relative to the listener. The sound platform's z axis
    // points the other way from the game's, so z is negated on the way:
    // (0, 0, -1) is one unit in front of the listener.
    void setPosition(float x, float y, float z);

    platform::AudioBuffer* segment = nullptr;    // the decoded file, or music's stream of it; owned
    platform::AudioEmitter* buffer3D = nullptr;  // the 3D placement, or null; owned
    bool is3D = false;
};
