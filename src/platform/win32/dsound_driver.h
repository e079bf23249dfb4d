// SPDX-License-Identifier: GPL-3.0-or-later
// The sound output over DirectSound: the primary buffer (16-bit stereo at
// 44.1 kHz) with its 3D listener. A sound is one static secondary buffer;
// every play is a duplicate of it (same samples, own play cursor and 3D
// position). Repeats: endless ones loop the duplicate; a finite count plays
// a buffer holding that many copies in a row, so the count holds however
// fast the output runs (past a size limit, a looping duplicate whose wraps
// service counts). A stream plays a looping ring buffer that its blocks are
// written into ahead of the play cursor, with silence after the last, and
// stops once the cursor has passed what was written. DirectSound's frame is
// the game's sound frame (z forward), so positions pass unchanged.
//
// What it does not do: place a stream in 3D, or a device other than the
// default.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "platform/audio_driver.h"

// DirectSound's interfaces, declared here so that this header does not bring
// in <windows.h> and its macros.
struct IDirectSound8;
struct IDirectSoundBuffer;
struct IDirectSound3DBuffer;
struct IDirectSound3DListener;

namespace platform {

class DirectSoundDriver : public AudioDriver {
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
    struct Sound {
        IDirectSoundBuffer* master = nullptr;  // the samples; plays use its duplicates
        std::vector<std::int16_t> samples;     // for repeats laid out in a row
        int channels = 0, rate = 0;
        bool placeable = false;
    };
    struct Voice {
        bool placed = false;
        IDirectSoundBuffer* buffer = nullptr;  // what plays now; owned
        IDirectSound3DBuffer* buffer3D = nullptr;
        int wrapsLeft = 0;  // loops still to come before the last pass; -1 for ever
        std::uint32_t lastCursor = 0;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        // A stream: the ring's size, the bytes written into it and played
        // from it since the stream began, and where each block ends.
        bool stream = false;
        std::uint32_t ringBytes = 0;
        std::uint64_t written = 0, played = 0;
        std::deque<std::uint64_t> blockEnds;
    };

    IDirectSoundBuffer* makeBuffer(const Sound& sound, int copies);
    IDirectSoundBuffer* voiceBuffer(const Sound& sound, int& copies);
    void applyPosition(const Voice& v);
    void advanceStream(Voice& v);
    void writeRing(Voice& v, std::uint64_t at, const void* bytes, std::uint32_t n);

    IDirectSound8* sound_ = nullptr;
    IDirectSoundBuffer* primary_ = nullptr;
    IDirectSound3DListener* listener_ = nullptr;
    std::map<Id, Sound> sounds_;
    std::map<Id, Voice> voices_;
    Id next_ = 0;
};

}  // namespace platform
