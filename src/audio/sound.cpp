// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/sound.h"

// Gives a sound's platform buffer and emitter back when it dies, skipping whichever is null, and
// forwards positions to the emitter.
Sound::~Sound() {
    if (segment) {
        platform::releaseAudioBuffer(segment);  // stops every copy that plays
        segment = nullptr;
    }
    if (buffer3D) {
        platform::releaseAudioEmitter(buffer3D);
        buffer3D = nullptr;
    }
}

void Sound::setPosition(float x, float y, float z) { platform::setEmitterPosition(buffer3D, x, y, -z); }
