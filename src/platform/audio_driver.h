// SPDX-License-Identifier: GPL-3.0-or-later
// What one sound output (OpenAL Soft, DirectSound, the recording one of the
// tests) does under the sound layer of audio_device.h: it opens the device,
// turns 16-bit samples into buffers, plays a buffer on a voice, and plays a
// stream of blocks the layer hands over a few at a time on a voice. The
// layer above keeps the handles, the voice pool and the choice of the
// oldest voice, the fade and its timer, the repeat counts and failure
// injection; a driver keeps none of that.
//
// Calls come from one thread at a time (the layer holds its lock around
// every call, its timer's too), so a driver takes no lock of its own for
// them. Ids are the driver's own, never 0; 0 means "none" or a failure.
// Positions are in the game's sound frame: x right, y up, z forward, seen
// from the listener's head; a driver whose frame differs turns them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class AudioDriver {
public:
    using Id = std::uint32_t;

    virtual ~AudioDriver() = default;

    // The output device; false when there is none.
    virtual bool open() = 0;
    // The mixer voices play into; false when it cannot be made.
    virtual bool createMixer() = 0;
    // Frees every buffer and voice still made and closes the device; after a
    // failed open or createMixer too.
    virtual void close() = 0;

    // A buffer of `count` interleaved samples, 1 or 2 channels. `placeable`
    // asks for one a placed voice can position (mono).
    virtual Id createBuffer(const std::int16_t* samples, std::size_t count, int channels, int rate, bool placeable) = 0;
    virtual void destroyBuffer(Id buffer) = 0;

    // A placed voice is heard relative to the listener's head, at full level
    // up to one unit and falling as 1 / distance beyond; the other (music)
    // sits at the listener, never attenuated.
    virtual Id createVoice(bool placed) = 0;
    virtual void destroyVoice(Id voice) = 0;

    // Plays the buffer from its start on the voice, replacing what it played:
    // `copies` times back to back without a gap, or for ever when negative.
    virtual void play(Id voice, Id buffer, int copies, float gain) = 0;
    // Silences the voice and lets go of its buffer.
    virtual void stop(Id voice) = 0;
    // True while the voice sounds (or still has copies to play).
    virtual bool playing(Id voice) = 0;
    // Linear amplitude, 1 = full.
    virtual void setGain(Id voice, float gain) = 0;
    // Where a placed voice sounds from; kept for its next play too.
    virtual void setPosition(Id voice, float x, float y, float z) = 0;
    // The listener, facing forward (+z) with y up.
    virtual bool placeListener(float x, float y, float z) = 0;
    // Called by the layer's timer every few milliseconds for a voice that
    // plays: a driver that feeds finite repeats in steps does it here.
    virtual void service(Id) {}

    // A stream: the voice stops what it plays and takes blocks of samples
    // of this format (1 or 2 channels) at this gain; it sounds from the
    // first block queued on.
    virtual bool openStream(Id voice, int channels, int rate, float gain) = 0;
    // Appends `count` interleaved samples to the voice's stream, heard
    // right after the block before, without a gap. A stream that ran dry
    // (every block played) starts again with the new block. The layer
    // keeps about a second queued, in blocks of a quarter of a second.
    virtual bool queue(Id voice, const std::int16_t* samples, std::size_t count) = 0;
    // Blocks of the voice's stream not yet played to their end.
    virtual int queued(Id voice) = 0;
};

}  // namespace platform
