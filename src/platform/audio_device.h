// SPDX-License-Identifier: GPL-3.0-or-later
// The sound output, in place of the music and 3D sound platform: one output
// device with its mixer, one music channel (a new piece of music replaces the
// one playing) and a pool of head-relative 3D channels, so copies of a sound
// overlap. A timer of the device's own ramps the music gain and keeps finite
// repeat counts fed, since nothing in the game ticks the audio.
//
// Written once over an AudioDriver (audio_driver.h): the backend in use
// supplies it (OpenAL Soft under sdl/ and headless/, DirectSound under
// win32/), or a test names one of its own. This layer reads no file: the
// caller decodes sounds and hands over their samples, whole or, for a
// stream, through a source the layer reads a block at a time while it plays.
//
// Positions are given as the game's sound platform takes them: x right,
// y up, z forward (left-handed); a driver whose frame differs turns them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace platform {

class AudioDriver;    // the output under this layer
struct AudioDevice;   // the output and everything playing on it
struct AudioBuffer;   // one decoded sound file
struct AudioEmitter;  // the 3D placement of one sound

// Repeat count that never ends.
enum : int { AUDIO_REPEAT_FOREVER = -1 };

// Chooses a silent output for the devices opened from now on, for a game
// played without sound (or on a machine without a sound device): everything
// plays as usual, on a driver that makes no sound (recording_audio_driver.h,
// keeping no log).
void chooseSilentAudio();

// Opening is done in steps so that the caller can tell which one failed.
// Each step after the first takes the device the first returned.
AudioDevice* openAudioDevice();                                      // the output device; null when none or no driver
bool createAudioContext(AudioDevice* device);                        // the mixer, made current; starts the timer
bool createEffectSources(AudioDevice* device, int count);            // the pool of head-relative 3D sources
bool createMusicSource(AudioDevice* device);                         // the one music source
bool placeListener(AudioDevice* device, float x, float y, float z);  // facing forward, y up
// Relative sound paths are resolved against the working directory of this call.
void setAudioSearchDirectory(AudioDevice* device);
// Where a sound file named by the game lies: a backslash is a separator, and
// a relative path starts at the search directory.
std::filesystem::path audioFilePath(const AudioDevice* device, const char* path);
// Stops everything and closes the device. Buffers and emitters that still
// exist become inert; releasing them later is harmless.
void closeAudioDevice(AudioDevice* device);

// A buffer of `count` interleaved 16-bit samples of 1 or 2 channels; a
// placeable one (mono) can play from an emitter in 3D. Null without a mixer,
// for no samples, or when the output refuses them.
AudioBuffer* createAudioBuffer(AudioDevice* device, const std::int16_t* samples, std::size_t count, int channels,
                               int rate, bool placeable);
// Where a stream's samples come from: the caller's decoder, read a block
// at a time while the stream plays (from the layer's timer thread too, one
// call at a time), so that only a few blocks are held, never the whole sound.
class AudioStreamSource {
public:
    virtual ~AudioStreamSource() = default;
    // Back to the first frame, before a play and at each repeat; false when
    // the samples cannot be read.
    virtual bool rewind() = 0;
    // Up to `frames` frames into samples (interleaved); fewer only at the
    // end, none after it or on a failure.
    virtual std::size_t read(std::int16_t* samples, std::size_t frames) = 0;
    // The play has ended: what rewind opened may be let go until the next one.
    virtual void finish() {}
};

// A music buffer that plays from its source: `frames` frames of 1 or 2
// channels. It plays on the music source only. Null without a mixer or a
// source, or for no frames.
AudioBuffer* createAudioStream(AudioDevice* device, std::unique_ptr<AudioStreamSource> source, std::size_t frames,
                               int channels, int rate);
// Stops every copy of the buffer that plays, then frees it.
void releaseAudioBuffer(AudioBuffer* buffer);
// Seconds of sound in the buffer.
double audioBufferSeconds(const AudioBuffer* buffer);

// A placement for 3D sounds, at the listener until moved. Null without 3D sources.
AudioEmitter* createAudioEmitter(AudioDevice* device);
void releaseAudioEmitter(AudioEmitter* emitter);
// Moves the emitter and every copy that plays from it.
void setEmitterPosition(AudioEmitter* emitter, float x, float y, float z);

// repeats: 0 plays once, N plays N + 1 times, any negative count for ever.
// Music replaces whatever the music source plays.
void playMusic(AudioBuffer* buffer, int repeats);
// A new copy on a free 3D source (the oldest copy makes room when all are
// busy); a stream does not play here.
void playEffect(AudioBuffer* buffer, AudioEmitter* emitter, int repeats);
// Stops every copy of the buffer now.
void stopAudioBuffer(AudioBuffer* buffer);
// How many copies of the buffer are sounding now (music and 3D sources).
int audioBufferVoices(AudioBuffer* buffer);
void stopAllAudio(AudioDevice* device);
// Ramps the music gain (linear amplitude, 1 = full) from where it is to the
// target over the time, steadily; 0 ms sets it at once. The gain stays for
// later music.
void fadeMusic(AudioDevice* device, float gain, int milliseconds);
float musicGain(AudioDevice* device);

// For tests of the caller's failure paths: the named opening step fails
// once reached, until reset with AudioStep::None.
enum class AudioStep { None, Device, Context, EffectSources, MusicSource, Listener };
void failAudioStepForTesting(AudioStep step);
// For tests that watch what is played: the devices opened from now on play
// on this driver (not owned; it must outlive them) instead of the backend's.
// Null goes back to the backend's.
void useAudioDriverForTesting(AudioDriver* driver);

}  // namespace platform
