// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "audio/wave_file.h"
#include "platform/platform.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Copies of a finitely repeated sound queued ahead; the timer tops them up.
constexpr std::int64_t kQueueAhead = 4;
// How often the timer thread looks after voices and fades. The copies queued ahead must outlast
// this period, or a very short repeated sound runs dry between two ticks.
constexpr auto kTimerPeriod = std::chrono::milliseconds(5);

// The one setup step that is made to fail, None for normal running. It is global, so it holds for
// every device until it is set again.
std::atomic<AudioStep> g_failStep{AudioStep::None};

bool failing(AudioStep step) { return g_failStep.load() == step; }

}  // namespace

// A decoded sound held by OpenAL. The record belongs to the caller and may outlive its device:
// closing clears the device pointer, after which the play and stop calls do nothing and only
// releaseAudioBuffer is left to do.
struct AudioBuffer {
    AudioDevice* device = nullptr;  // null once the device is closed
    ALuint name = 0;
    double seconds = 0.0;
};

// A place that effects can be attached to. Several voices may follow one emitter, and like a
// buffer it outlives the closing of its device until it is released.
struct AudioEmitter {
    AudioDevice* device = nullptr;
    float x = 0.0f, y = 0.0f, z = 0.0f;  // platform frame: z forward
};

namespace {

// One source and what it plays.
struct Voice {
    // OpenAL's number for the source; 0 means none was made, and stopVoice then does nothing.
    ALuint source = 0;
    AudioBuffer* buffer = nullptr;    // null when idle
    AudioEmitter* emitter = nullptr;  // 3D copies only
    std::int64_t toQueue = 0;         // copies of a finite repeat not queued yet
    std::uint64_t started = 0;        // order of starting, to find the oldest
};

}  // namespace

// Everything one open device owns. It is built in steps: openAudioDevice, then createAudioContext,
// which also starts the timer thread, then the sources. From then on the game's calls and the
// timer both work on the voices, each holding the mutex. The static helpers below that take a
// Voice or a device do not lock by themselves, so their caller must hold it.
struct AudioDevice {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<Voice> effects;
    Voice music;
    bool hasMusic = false;
    std::filesystem::path searchDirectory;
    // Every live buffer and emitter is registered here, so that closing can clear their device
    // pointers and a later release does not reach into a deleted device.
    std::set<AudioBuffer*> buffers;
    std::set<AudioEmitter*> emitters;
    // Counts starts over all voices; each start takes the next number, so the smallest number is
    // the oldest sound.
    std::uint64_t serial = 0;

    // The music gain and its ramp.
    float gain = 1.0f;
    // The ends of the running ramp; gain above is the level reached so far, and it stays when the
    // ramp ends.
    float fadeFrom = 1.0f, fadeTo = 1.0f;
    Clock::time_point fadeStart;
    double fadeSeconds = 0.0;
    bool fading = false;

    std::mutex mutex;  // everything above, shared with the timer thread
    std::thread timer;
    // Cuts the timer's wait short when the device closes or a fade begins.
    std::condition_variable wake;
    bool stopping = false;
};

namespace {

void applyPosition(const Voice& v) {
    if (!v.emitter) return;
    // Into OpenAL's frame, where the listener faces -z.
    alSource3f(v.source, AL_POSITION, v.emitter->x, v.emitter->y, -v.emitter->z);
}

// Makes the voice idle, and may be called on one that already is. The source is stopped first
// because OpenAL refuses to change the buffer of a playing or paused source.
void stopVoice(Voice& v) {
    if (!v.source) return;
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);  // empties the queue too
    v.buffer = nullptr;
    v.emitter = nullptr;
    v.toQueue = 0;
}

// Replaces whatever the voice was playing. A negative repeat count loops until stopped, 0 plays
// once and n plays n + 1 times. The position is left alone without an emitter, so the caller has
// to reset it if an earlier sound moved the source.
void startVoice(AudioDevice* d, Voice& v, AudioBuffer* buffer, int repeats, AudioEmitter* emitter) {
    stopVoice(v);
    v.buffer = buffer;
    v.emitter = emitter;
    if (emitter) applyPosition(v);
    v.started = ++d->serial;
    // An endless sound needs no topping up: the single attached buffer loops inside OpenAL and
    // toQueue stays 0.
    if (repeats < 0) {
        alSourcei(v.source, AL_LOOPING, AL_TRUE);
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer->name));
    } else {
        alSourcei(v.source, AL_LOOPING, AL_FALSE);
        // Widened before adding 1, so the largest int does not overflow. With repeats = 9 there
        // are 10 copies: 4 are queued now and 6 are left for the timer.
        std::int64_t copies = static_cast<std::int64_t>(repeats) + 1;
        std::int64_t now = std::min(copies, kQueueAhead);
        for (std::int64_t i = 0; i < now; ++i) alSourceQueueBuffers(v.source, 1, &buffer->name);
        v.toQueue = copies - now;
    }
    alSourcePlay(v.source);
}

// Copies still to be queued count as busy even if the source has just run dry, so playEffect does
// not take such a voice for an idle one.
bool voiceBusy(const Voice& v) {
    if (!v.buffer) return false;
    if (v.toQueue > 0) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

// Tops up a finite repeat and frees a voice that has finished.
void serviceVoice(Voice& v) {
    if (!v.buffer) return;
    // Finished copies are taken off and replaced until none are left to queue. With 6 left and 1
    // of the 4 queued copies finished, one is added and 5 remain. Once toQueue is 0 the last
    // copies play out, and a later tick frees the voice.
    if (v.toQueue > 0) {
        ALint processed = 0;
        alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
        // Only finished copies can be unqueued. They must go before the source is restarted, since
        // playing a stopped source begins at the front of its queue.
        for (ALint i = 0; i < processed; ++i) {
            ALuint done = 0;
            alSourceUnqueueBuffers(v.source, 1, &done);
        }
        ALint queued = 0;
        alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
        while (v.toQueue > 0 && queued < kQueueAhead) {
            alSourceQueueBuffers(v.source, 1, &v.buffer->name);
            --v.toQueue;
            ++queued;
        }
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) alSourcePlay(v.source);  // ran dry between two ticks
        return;
    }
    if (!voiceBusy(v)) {
        // Detaches the buffer as well, so that OpenAL will allow it to be deleted.
        alSourcei(v.source, AL_BUFFER, 0);
        v.buffer = nullptr;
        v.emitter = nullptr;
    }
}

// The gain follows the time elapsed, not the number of ticks, so a late tick does not lengthen the
// fade. From 1 to 0 over 2 seconds, at 0.5 seconds f is 0.25 and the gain 0.75.
void serviceFade(AudioDevice* d) {
    if (!d->fading) return;
    double t = std::chrono::duration<double>(Clock::now() - d->fadeStart).count();
    double f = d->fadeSeconds > 0.0 ? std::min(1.0, t / d->fadeSeconds) : 1.0;
    d->gain = static_cast<float>(d->fadeFrom + (d->fadeTo - d->fadeFrom) * f);
    if (f >= 1.0) d->fading = false;
    // Without a music source the gain is still tracked, and createMusicSource applies it when the
    // source is made.
    if (d->hasMusic) alSourcef(d->music.source, AL_GAIN, d->gain);
}

// Body of the timer thread. The mutex is held throughout except during the wait, which releases it
// so that the game's calls can get in. Waking early does no more than run one extra round.
void timerLoop(AudioDevice* d) {
    std::unique_lock<std::mutex> lock(d->mutex);
    while (!d->stopping) {
        serviceFade(d);
        if (d->hasMusic) serviceVoice(d->music);
        for (Voice& v : d->effects) serviceVoice(v);
        d->wake.wait_for(lock, kTimerPeriod);
    }
}

// Reading the error also clears it, so the answer covers the calls since the last read. Callers
// clear old errors first to avoid being blamed for them.
bool alOk() { return alGetError() == AL_NO_ERROR; }

}  // namespace

void failAudioStepForTesting(AudioStep step) { g_failStep = step; }

// Has to come before openAudioDevice, and replaces any driver choice already in the environment.
void chooseSilentAudio() {
    // Read by OpenAL Soft when it first starts, which is the device's opening.
    setenv("ALSOFT_DRIVERS", "null", 1);
}

// Opens the system's default output and takes the current directory as the first search directory.
// No sound can be loaded or played until a context exists.
AudioDevice* openAudioDevice() {
    if (failing(AudioStep::Device)) return nullptr;
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) return nullptr;
    auto* d = new AudioDevice;
    d->device = dev;
    d->searchDirectory = std::filesystem::current_path();
    return d;
}

// Call it once for a device, since it starts the device's only timer thread. That comes last
// because the thread makes OpenAL calls, which need the current context.
bool createAudioContext(AudioDevice* d) {
    if (!d || failing(AudioStep::Context)) return false;
    d->context = alcCreateContext(d->device, nullptr);
    if (!d->context) return false;
    if (!alcMakeContextCurrent(d->context)) return false;
    alGetError();
    d->timer = std::thread(timerLoop, d);
    return true;
}

// Adds to the sources already there. If one cannot be made, those before it stay in the list,
// remain usable and are deleted when the device closes.
bool createEffectSources(AudioDevice* d, int count) {
    if (!d || !d->context || failing(AudioStep::EffectSources)) return false;
    std::lock_guard<std::mutex> lock(d->mutex);
    alGetError();
    for (int i = 0; i < count; ++i) {
        Voice v;
        alGenSources(1, &v.source);
        if (!alOk()) return false;
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);  // heard relative to the listener's head
        alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        // Full level up to one unit, falling as 1 / distance beyond.
        alSourcef(v.source, AL_REFERENCE_DISTANCE, 1.0f);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 1.0f);
        d->effects.push_back(v);
    }
    return alOk();
}

// The flag is set only once the source is ready, because the timer and the play calls take it as
// leave to use the source.
bool createMusicSource(AudioDevice* d) {
    if (!d || !d->context || failing(AudioStep::MusicSource)) return false;
    std::lock_guard<std::mutex> lock(d->mutex);
    alGetError();
    alGenSources(1, &d->music.source);
    if (!alOk()) return false;
    // Music is not placed: at the listener, unattenuated.
    alSourcei(d->music.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(d->music.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(d->music.source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(d->music.source, AL_GAIN, d->gain);
    d->hasMusic = true;
    return true;
}

// Looks along the platform's forward axis with y up. The sources made here are all relative to the
// listener, so moving it does not change where their sounds are heard from.
bool placeListener(AudioDevice* d, float x, float y, float z) {
    if (!d || !d->context || failing(AudioStep::Listener)) return false;
    std::lock_guard<std::mutex> lock(d->mutex);
    alGetError();
    alListener3f(AL_POSITION, x, y, -z);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};  // at, up
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, 1.0f);
    return alOk();
}

// Relative sound paths are resolved against this stored directory, so a later change of the
// working directory has no effect until this is called again. If the current directory cannot be
// read, the old one stays.
void setAudioSearchDirectory(AudioDevice* d) {
    if (!d) return;
    std::error_code ec;
    auto dir = std::filesystem::current_path(ec);
    if (!ec) d->searchDirectory = dir;
}

// The order matters: the timer ends first, then voices, buffers, context and device go in turn.
// Buffers and emitters themselves are not freed, as their holders still have to release them.
void closeAudioDevice(AudioDevice* d) {
    if (!d) return;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->stopping = true;
    }
    d->wake.notify_all();
    // Joined after the lock is given up: the timer needs the mutex to see the flag and leave, so
    // joining while holding it would never return. Without a context there is no thread to join.
    if (d->timer.joinable()) d->timer.join();
    if (d->context) {
        for (Voice& v : d->effects) {
            // Voices let go of their buffers first, since OpenAL does not delete a buffer that is
            // still attached to a source.
            stopVoice(v);
            alDeleteSources(1, &v.source);
        }
        if (d->hasMusic) {
            stopVoice(d->music);
            alDeleteSources(1, &d->music.source);
        }
        for (AudioBuffer* b : d->buffers) {
            alDeleteBuffers(1, &b->name);
            b->name = 0;
            b->device = nullptr;
        }
        // A context may not be destroyed while it is current.
        if (alcGetCurrentContext() == d->context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(d->context);
    } else {
        for (AudioBuffer* b : d->buffers) b->device = nullptr;
    }
    for (AudioEmitter* e : d->emitters) e->device = nullptr;
    alcCloseDevice(d->device);
    delete d;
}

// Returns null on failure. The refusal text is empty when the file is missing or the arguments or
// device do not allow loading, and filled when the file was read but rejected or OpenAL did not
// take it. OpenAL places only mono sounds in space, so a sound meant for an emitter should be
// loaded as mono.
AudioBuffer* loadAudioBuffer(AudioDevice* d, const char* path, bool mono, std::string* refusal) {
    if (refusal) refusal->clear();
    if (!d || !d->context || !path) return nullptr;
    std::filesystem::path file(nativePath(path));
    if (file.is_relative()) file = d->searchDirectory / file;
    std::vector<std::int16_t> pcm;
    WaveFile wave;
    // Read and decoded before the mutex is taken, so a slow disk does not hold up the timer.
    const WaveFile::Result read = wave.readFile(file, mono, pcm);
    if (read != WaveFile::Result::Ok) {
        if (refusal && read != WaveFile::Result::Missing) *refusal = wave.refusal();
        return nullptr;
    }
    const int channels = wave.outputChannels(mono), rate = wave.sampleRate;

    std::lock_guard<std::mutex> lock(d->mutex);
    alGetError();
    auto* b = new AudioBuffer;
    alGenBuffers(1, &b->name);
    if (alOk())
        alBufferData(b->name, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), rate);
    if (!alOk()) {
        if (b->name) alDeleteBuffers(1, &b->name);
        // Clears whatever error the failed upload or the deletion left behind.
        alGetError();
        delete b;
        if (refusal) *refusal = "could not be handed to the sound output";
        return nullptr;
    }
    b->device = d;
    // The sample count covers all channels: 88200 samples in stereo at 44100 Hz make 1 second.
    b->seconds = static_cast<double>(pcm.size()) / (static_cast<double>(channels) * rate);
    d->buffers.insert(b);
    return b;
}

double audioBufferSeconds(const AudioBuffer* b) { return b ? b->seconds : 0.0; }

// Silences every voice playing the buffer before freeing it. After the device has closed only the
// record is left to delete.
void releaseAudioBuffer(AudioBuffer* b) {
    if (!b) return;
    if (AudioDevice* d = b->device) {
        std::lock_guard<std::mutex> lock(d->mutex);
        // A source still holding the buffer would keep it from being deleted.
        for (Voice& v : d->effects)
            if (v.buffer == b) stopVoice(v);
        if (d->hasMusic && d->music.buffer == b) stopVoice(d->music);
        alDeleteBuffers(1, &b->name);
        d->buffers.erase(b);
    }
    delete b;
}

// Needs effect sources to exist, as only effects can be placed. A new emitter stands at the
// origin.
AudioEmitter* createAudioEmitter(AudioDevice* d) {
    if (!d || d->effects.empty()) return nullptr;
    std::lock_guard<std::mutex> lock(d->mutex);
    auto* e = new AudioEmitter;
    e->device = d;
    d->emitters.insert(e);
    return e;
}

void releaseAudioEmitter(AudioEmitter* e) {
    if (!e) return;
    if (AudioDevice* d = e->device) {
        std::lock_guard<std::mutex> lock(d->mutex);
        for (Voice& v : d->effects)
            if (v.emitter == e) v.emitter = nullptr;  // the copy plays on where it is
        d->emitters.erase(e);
    }
    delete e;
}

// Voices already playing from the emitter move at once. After the device has closed the position
// is only stored.
void setEmitterPosition(AudioEmitter* e, float x, float y, float z) {
    if (!e) return;
    AudioDevice* d = e->device;
    if (!d) {
        e->x = x, e->y = y, e->z = z;
        return;
    }
    std::lock_guard<std::mutex> lock(d->mutex);
    e->x = x, e->y = y, e->z = z;
    for (Voice& v : d->effects)
        if (v.emitter == e) applyPosition(v);
}

// There is one music voice, so new music cuts off the old at once. The current gain is kept, and a
// running fade carries on over the new piece.
void playMusic(AudioBuffer* b, int repeats) {
    if (!b || !b->device || !b->device->hasMusic) return;
    AudioDevice* d = b->device;
    std::lock_guard<std::mutex> lock(d->mutex);
    alSourcef(d->music.source, AL_GAIN, d->gain);
    startVoice(d, d->music, b, repeats, nullptr);
}

// Takes the first idle voice. If all are busy, the one started longest ago is cut off: with start
// numbers 7, 5 and 9 the second is taken.
void playEffect(AudioBuffer* b, AudioEmitter* e, int repeats) {
    if (!b || !b->device || b->device->effects.empty()) return;
    AudioDevice* d = b->device;
    std::lock_guard<std::mutex> lock(d->mutex);
    Voice* chosen = nullptr;
    for (Voice& v : d->effects) {
        if (!voiceBusy(v)) {
            chosen = &v;
            break;
        }
        // Remembers the oldest busy voice in passing; an idle one found later in the loop still
        // replaces it.
        if (!chosen || v.started < chosen->started) chosen = &v;
    }
    // No emitter, or one of another or closed device, means an unplaced sound. The source may
    // still hold the position of an earlier effect, so it goes back to the listener.
    if (!e || e->device != d) {
        e = nullptr;
        alSource3f(chosen->source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
    startVoice(d, *chosen, b, repeats, e);
}

// Stops every voice playing this buffer, effects and music alike; the buffer stays loaded and can
// be played again.
void stopAudioBuffer(AudioBuffer* b) {
    if (!b || !b->device) return;
    AudioDevice* d = b->device;
    std::lock_guard<std::mutex> lock(d->mutex);
    for (Voice& v : d->effects)
        if (v.buffer == b) stopVoice(v);
    if (d->hasMusic && d->music.buffer == b) stopVoice(d->music);
}

// Asks OpenAL for the state of each voice, so a sound that ended since the last tick is no longer
// counted.
int audioBufferVoices(AudioBuffer* b) {
    if (!b || !b->device) return 0;
    AudioDevice* d = b->device;
    std::lock_guard<std::mutex> lock(d->mutex);
    int count = 0;
    for (const Voice& v : d->effects)
        if (v.buffer == b && voiceBusy(v)) ++count;
    if (d->hasMusic && d->music.buffer == b && voiceBusy(d->music)) ++count;
    return count;
}

// Leaves the music gain and any running fade as they are, so music started afterwards takes up the
// level reached.
void stopAllAudio(AudioDevice* d) {
    if (!d || !d->context) return;
    std::lock_guard<std::mutex> lock(d->mutex);
    for (Voice& v : d->effects) stopVoice(v);
    if (d->hasMusic) stopVoice(d->music);
}

void fadeMusic(AudioDevice* d, float gain, int milliseconds) {
    if (!d) return;
    std::lock_guard<std::mutex> lock(d->mutex);
    gain = std::clamp(gain, 0.0f, 1.0f);
    // Starts from the level reached so far, so a fade that interrupts another does not jump.
    d->fadeFrom = d->gain;
    d->fadeTo = gain;
    d->fadeStart = Clock::now();
    d->fadeSeconds = milliseconds > 0 ? milliseconds / 1000.0 : 0.0;
    d->fading = true;
    serviceFade(d);  // a zero duration takes effect now
    d->wake.notify_all();
}

// During a fade this is the level at the last tick, not one worked out for the moment of the call.
// Without a device it is 0.
float musicGain(AudioDevice* d) {
    if (!d) return 0.0f;
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->gain;
}

}  // namespace platform
