// SPDX-License-Identifier: GPL-3.0-or-later
// The sound output over OpenAL Soft: one device and context, an OpenAL
// buffer per sound and a source per voice. A finite repeat queues a few
// copies of the buffer ahead and tops the queue up when serviced, so any
// count plays back to back; an endless one loops the source. A stream
// queues each block in a buffer of its own on the source, reusing the
// buffers of blocks played. OpenAL's listener faces -z, so positions cross
// with z turned.
//
// What it does not do: choose a device (the default one, as OpenAL Soft's
// configuration names it), effects or HRTF settings.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/audio_driver.h"

namespace platform {

class OpenAlDriver : public AudioDriver {
public:
    bool open() override;
    bool createMixer() override;
    void close() override;
    Id createBuffer(const std::int16_t* samples, std::size_t count, int channels, int rate, bool placeable) override;
    void destroyBuffer(Id buffer) override;
    Id createVoice(bool placed) override;
    void destroyVoice(Id voice) override;
    void play(Id voice, Id buffer, int copies, float gain) override;
    void stop(Id voice) override;
    bool playing(Id voice) override;
    void setGain(Id voice, float gain) override;
    void setPosition(Id voice, float x, float y, float z) override;
    bool placeListener(float x, float y, float z) override;
    void service(Id voice) override;
    bool openStream(Id voice, int channels, int rate, float gain) override;
    bool queue(Id voice, const std::int16_t* samples, std::size_t count) override;
    int queued(Id voice) override;

private:
    // What a source plays: the buffer of a finite repeat and its copies not queued yet.
    struct Queue {
        ALuint buffer = 0;
        std::int64_t toQueue = 0;
    };
    // A source's stream: its format, and the buffers of blocks played, for the next blocks.
    struct Stream {
        ALenum format = 0;
        ALsizei rate = 0;
        std::vector<ALuint> spare;
    };

    void takeBackPlayed(ALuint source, Stream& stream);
    void endStream(ALuint source);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::map<ALuint, Queue> queues_;    // by source
    std::map<ALuint, Stream> streams_;  // by source, while it plays one
};

}  // namespace platform
