// SPDX-License-Identifier: GPL-3.0-or-later
// A sound output without a device that writes down what it is asked to do:
// tests install it (useAudioDriverForTesting) to see what was played, when,
// how loud and where, and what was stopped. A voice counts as playing for
// its copies' length of real time after it starts (a stream's voice for
// the length of its blocks queued, back to back), so the layer above frees
// and reuses voices as it would on a device.
//
// Made without a log it is the game's silent output (chooseSilentAudio).
//
// What it does not do: make any sound, or fail unless told to (failOpen).
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio_driver.h"

namespace platform {

class RecordingAudioDriver : public AudioDriver {
public:
    enum class Kind { Play, Stop, Gain, Position, Listener, Stream, Queue };
    // One call, with the seconds since open() it came at.
    struct Event {
        Kind kind;
        double seconds;
        Id voice;             // 0 for the listener
        Id buffer;            // Play only
        int copies;           // Play only; negative for ever
        float gain;           // Play, Gain and Stream
        float x, y, z;        // Position and Listener
        std::size_t samples;  // Queue: the block's samples
        int channels, rate;   // Stream
    };
    struct BufferRecord {
        int channels = 0;
        int rate = 0;
        std::size_t samples = 0;
        bool live = false;
    };

    // keepLog false: nothing is written down (events() stays empty), for a
    // whole game played silently.
    explicit RecordingAudioDriver(bool keepLog = true) : keepLog_(keepLog) {}

    bool failOpen = false;

    // A copy of what was recorded so far (the layer's timer records too).
    std::vector<Event> events() const;
    std::vector<Event> events(Kind kind) const;
    BufferRecord buffer(Id id) const;
    // Voices made and not destroyed, placed ones and others.
    int liveVoices(bool placed) const;

    bool open() override;
    bool createMixer() override { return true; }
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
    bool openStream(Id voice, int channels, int rate, float gain) override;
    bool queue(Id voice, const std::int16_t* samples, std::size_t count) override;
    int queued(Id voice) override;

private:
    using Clock = std::chrono::steady_clock;
    struct VoiceRecord {
        bool placed = false;
        bool live = false;
        double endsAt = 0.0;  // seconds since open; negative: for ever
        bool sounding = false;
        // A stream: its format and when each block queued ends.
        int channels = 0, rate = 0;
        std::vector<double> blockEnds;
    };

    double now() const;
    void record(Event event);

    const bool keepLog_;
    mutable std::mutex mutex_;  // the tests read while the layer's timer calls
    Clock::time_point opened_ = Clock::now();
    std::vector<Event> events_;
    std::vector<BufferRecord> buffers_;  // by id - 1
    std::vector<VoiceRecord> voices_;    // by id - 1
};

}  // namespace platform
