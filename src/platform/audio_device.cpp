// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio_device.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/audio_driver.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/recording_audio_driver.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/eventloop.h>
#endif

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
using Id = AudioDriver::Id;

// The pause between two service passes. Fades are computed from the clock, not from a count of
// ticks, so a late tick makes a ramp coarser but not longer.
constexpr auto kTimerPeriod = std::chrono::milliseconds(5);
// A stream is read in blocks of a quarter of a second and kept a second
// ahead of what is heard: enough for a timer tick that comes late.
constexpr int kStreamBlocksPerSecond = 4;
constexpr int kStreamBlocksAhead = 4;

// These three settings belong to no device and are not covered by a device's mutex, hence the
// atomics.
std::atomic<AudioStep> g_failStep{AudioStep::None};
std::atomic<AudioDriver*> g_testDriver{nullptr};
std::atomic<bool> g_silent{false};

bool failing(AudioStep step) { return g_failStep.load() == step; }

}  // namespace

// Owned by the caller, not by the device. The device only lists it, so that closing can clear the
// back pointer and a later release skips the driver.
struct AudioBuffer {
    AudioDevice* device = nullptr;  // null once the device is closed
    Id id = 0;                      // the driver's buffer; 0 for a stream
    double seconds = 0.0;
    // A stream: where its samples come from, and their format.
    std::unique_ptr<AudioStreamSource> stream;
    int channels = 0, rate = 0;
};

struct AudioEmitter {
    AudioDevice* device = nullptr;
    float x = 0.0f, y = 0.0f, z = 0.0f;  // platform frame: z forward
};

namespace {

// One voice of the driver and what it plays.
struct Voice {
    Id id = 0;
    AudioBuffer* buffer = nullptr;    // null when idle
    AudioEmitter* emitter = nullptr;  // 3D copies only
    std::uint64_t started = 0;        // order of starting, to find the oldest
    int passesLeft = 0;               // a stream's plays still to come; negative for ever
};

}  // namespace

// The state shared by the game's calls and the timer. A call takes the mutex, changes voices or
// the fade and returns; the timer then moves the fade on, refills the stream and frees finished
// voices. The helpers that take a device and a voice do not lock, so their caller must hold the
// mutex or have stopped the timer.
struct AudioDevice {
    std::unique_ptr<AudioDriver> ownDriver;  // the backend's; null for a test's
    AudioDriver* driver = nullptr;
    bool mixer = false;
    std::vector<Voice> effects;
    Voice music;
    std::filesystem::path searchDirectory;
    std::set<AudioBuffer*> buffers;
    std::set<AudioEmitter*> emitters;
    // Raised before each start, so a smaller number on a voice means an earlier start.
    std::uint64_t serial = 0;
    std::vector<std::int16_t> block;  // a stream's block on its way to the driver

    // The music gain and its ramp.
    float gain = 1.0f;
    float fadeFrom = 1.0f, fadeTo = 1.0f;
    Clock::time_point fadeStart;
    double fadeSeconds = 0.0;
    bool fading = false;

    std::mutex mutex;  // everything above and every driver call, shared with the timer thread
    std::thread timer;
    long intervalTimer = 0;  // in the browser, which has no threads: the page's interval timer
    std::condition_variable wake;
    bool stopping = false;
};

namespace {

// Without an emitter the voice goes to the origin, which also clears the position left by its
// previous sound.
void applyPosition(AudioDevice* d, const Voice& v) {
    const AudioEmitter* e = v.emitter;
    d->driver->setPosition(v.id, e ? e->x : 0.0f, e ? e->y : 0.0f, e ? e->z : 0.0f);
}

// Makes the voice idle but keeps its driver id, so it can be started again. Does nothing to a
// voice that is already idle. A stream's source is told that the play has ended, so it may close
// what it opened.
void stopVoice(AudioDevice* d, Voice& v) {
    if (!v.id) return;
    if (v.buffer) d->driver->stop(v.id);
    if (v.buffer && v.buffer->stream) v.buffer->stream->finish();
    v.buffer = nullptr;
    v.emitter = nullptr;
}

// Reads the stream's next block and queues it. At the end of a play that
// repeats, the block goes on with the stream's start, so that the seam has
// no gap. False when nothing more comes.
bool feedStream(AudioDevice* d, Voice& v) {
    AudioBuffer* b = v.buffer;
    const auto channels = static_cast<std::size_t>(b->channels);
    // At 44100 Hz a block is 11025 frames, or 22050 samples in stereo. The lower bound of 1 keeps
    // very low rates from asking for empty blocks.
    const std::size_t frames = std::max(1, b->rate / kStreamBlocksPerSecond);
    d->block.resize(frames * channels);
    std::size_t got = 0;
    bool rewound = false;
    while (got < frames) {
        const std::size_t n = b->stream->read(d->block.data() + got * channels, frames - got);
        got += n;
        // A full block leaves first, even if it ended exactly on the last frame; the next call
        // then reads 0 frames and does the rewind. With no passes left, a short block is final.
        if (got == frames || v.passesLeft == 0) break;
        // A read of nothing straight after a rewind means the source has no samples; without this
        // test an endless repeat would loop here with the mutex held.
        if ((n == 0 && rewound) || !b->stream->rewind()) {  // nothing to repeat
            v.passesLeft = 0;
            break;
        }
        // Only finite counts go down. A negative count stays as it is and so never reaches 0.
        if (v.passesLeft > 0) --v.passesLeft;
        rewound = true;
    }
    // The last, shorter block is still queued. The call after it gets no frames and returns false,
    // which ends the refill.
    return got > 0 && d->driver->queue(v.id, d->block.data(), got * channels);
}

void topUpStream(AudioDevice* d, Voice& v) {
    // Stops when enough blocks wait in the driver or the source has no more to give.
    while (d->driver->queued(v.id) < kStreamBlocksAhead && feedStream(d, v)) {
    }
}

// A stream on the voice from its first frame: repeats as for startVoice.
void startStream(AudioDevice* d, Voice& v, AudioBuffer* buffer, int repeats, float gain) {
    // Must come before the rewind: if this same stream is playing, stopping calls its finish,
    // which may close what the rewind has just opened.
    stopVoice(d, v);
    if (!buffer->stream->rewind() || !d->driver->openStream(v.id, buffer->channels, buffer->rate, gain)) {
        // On failure the voice stays idle, since its buffer is set only further down, and the
        // source may let go of whatever the rewind opened.
        buffer->stream->finish();
        return;
    }
    v.buffer = buffer;
    v.started = ++d->serial;
    // Counts the plays after the first: 2 gives three plays in all, each rewind taking one off.
    v.passesLeft = repeats < 0 ? -1 : repeats;
    topUpStream(d, v);
}

// repeats: 0 plays once, N plays N + 1 times, negative for ever.
void startVoice(AudioDevice* d, Voice& v, AudioBuffer* buffer, int repeats, AudioEmitter* emitter, float gain) {
    stopVoice(d, v);
    v.buffer = buffer;
    v.emitter = emitter;
    v.started = ++d->serial;
    // Set before play, so the sound does not begin at the place of the voice's previous one.
    applyPosition(d, v);
    // The driver takes the total number of plays: repeats 0 becomes 1, repeats 2 becomes 3, and -1
    // means for ever.
    const int copies = repeats < 0 ? -1 : repeats + 1;
    d->driver->play(v.id, buffer->id, copies, gain);
}

// Asks the driver too, so a copy that has ended counts as free even before the timer has cleared
// its voice.
bool voiceBusy(AudioDevice* d, const Voice& v) { return v.buffer && d->driver->playing(v.id); }

// Keeps a finite repeat fed and frees a voice that has finished.
void serviceVoice(AudioDevice* d, Voice& v) {
    if (!v.buffer) return;
    d->driver->service(v.id);
    // Refilled before the test below, so that the test sees the blocks just queued.
    if (v.buffer->stream) topUpStream(d, v);
    if (!d->driver->playing(v.id)) stopVoice(d, v);
}

void serviceFade(AudioDevice* d) {
    if (!d->fading) return;
    double t = std::chrono::duration<double>(Clock::now() - d->fadeStart).count();
    // Share of the ramp that has passed, held at 1. From gain 1 to 0 over 2 seconds, half a second
    // gives 0.25 and a gain of 0.75.
    double f = d->fadeSeconds > 0.0 ? std::min(1.0, t / d->fadeSeconds) : 1.0;
    d->gain = static_cast<float>(d->fadeFrom + (d->fadeTo - d->fadeFrom) * f);
    if (f >= 1.0) d->fading = false;
    // The gain is kept even without a music voice; createMusicSource applies it later.
    if (d->music.id) d->driver->setGain(d->music.id, d->gain);
}

void serviceAll(AudioDevice* d) {
    serviceFade(d);
    serviceVoice(d, d->music);
    for (Voice& v : d->effects) serviceVoice(d, v);
}

#ifdef __EMSCRIPTEN__
void timerTick(void* device) {
    auto* d = static_cast<AudioDevice*>(device);
    std::lock_guard<std::mutex> lock(d->mutex);
    if (!d->stopping) serviceAll(d);
}
#else
void timerLoop(AudioDevice* d) {
    std::unique_lock<std::mutex> lock(d->mutex);
    while (!d->stopping) {
        serviceAll(d);
        // Gives up the mutex while waiting, which is when other threads get in. An early wake only
        // causes an extra pass, as the loop tests the stop flag each time.
        d->wake.wait_for(lock, kTimerPeriod);
    }
}
#endif

void startTimer(AudioDevice* d) {
#ifdef __EMSCRIPTEN__
    d->intervalTimer =
        emscripten_set_interval(timerTick, std::chrono::duration<double, std::milli>(kTimerPeriod).count(), d);
#else
    d->timer = std::thread(timerLoop, d);
#endif
}

// After this returns no timer pass runs, so the device can be taken apart without the lock. Also
// works when the timer was never started.
void stopTimer(AudioDevice* d) {
    {
        // The lock ends with this block. Holding it during the join would deadlock, because the
        // timer thread needs the mutex to leave its wait.
        std::lock_guard<std::mutex> lock(d->mutex);
        d->stopping = true;
    }
#ifdef __EMSCRIPTEN__
    if (d->intervalTimer) emscripten_clear_interval(d->intervalTimer);
    d->intervalTimer = 0;
#endif
    d->wake.notify_all();
    if (d->timer.joinable()) d->timer.join();
}

// The pointers lead into the effects vector, so they hold only until a voice is added. The music
// voice is listed once it has an id.
std::vector<Voice*> voicesOf(AudioDevice* d) {
    std::vector<Voice*> all;
    for (Voice& v : d->effects) all.push_back(&v);
    if (d->music.id) all.push_back(&d->music);
    return all;
}

}  // namespace

void failAudioStepForTesting(AudioStep step) { g_failStep = step; }

void useAudioDriverForTesting(AudioDriver* driver) { g_testDriver = driver; }

void chooseSilentAudio() { g_silent = true; }

AudioDevice* openAudioDevice() {
    if (failing(AudioStep::Device)) return nullptr;
    auto d = std::make_unique<AudioDevice>();
    // A test's driver comes first, then the silent one, then the backend's. Only the last two are
    // owned by the device.
    d->driver = g_testDriver.load();
    if (!d->driver) {
        Backend* b = backend();
        if (g_silent)
            d->ownDriver = std::make_unique<RecordingAudioDriver>(false);
        else if (b)
            d->ownDriver = b->createAudioDriver();
        d->driver = d->ownDriver.get();
    }
    if (!d->driver) return nullptr;
    if (!d->driver->open()) {
        d->driver->close();
        return nullptr;
    }
    std::error_code ec;
    d->searchDirectory = std::filesystem::current_path(ec);
    return d.release();
}

bool createAudioContext(AudioDevice* d) {
    if (!d || failing(AudioStep::Context)) return false;
    if (!d->driver->createMixer()) return false;
    d->mixer = true;
    // Started last, since the timer calls the driver as soon as it runs. Until then no second
    // thread uses the device.
    startTimer(d);
    return true;
}

bool createEffectSources(AudioDevice* d, int count) {
    if (!d || !d->mixer || count <= 0 || failing(AudioStep::EffectSources)) return false;
    // Adding a voice may move the whole vector, which the timer walks at the same time.
    std::lock_guard<std::mutex> lock(d->mutex);
    for (int i = 0; i < count; ++i) {
        Voice v;
        v.id = d->driver->createVoice(true);
        // Voices made before the failure stay in the pool and are destroyed when the device
        // closes.
        if (!v.id) return false;
        d->effects.push_back(v);
    }
    return true;
}

bool createMusicSource(AudioDevice* d) {
    if (!d || !d->mixer || failing(AudioStep::MusicSource)) return false;
    std::lock_guard<std::mutex> lock(d->mutex);
    d->music.id = d->driver->createVoice(false);
    if (d->music.id) d->driver->setGain(d->music.id, d->gain);
    return d->music.id != 0;
}

bool placeListener(AudioDevice* d, float x, float y, float z) {
    if (!d || !d->mixer || failing(AudioStep::Listener)) return false;
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->driver->placeListener(x, y, z);
}

void setAudioSearchDirectory(AudioDevice* d) {
    if (!d) return;
    std::error_code ec;
    auto dir = std::filesystem::current_path(ec);
    // If the working directory cannot be read, the earlier search directory stays.
    if (!ec) d->searchDirectory = dir;
}

std::filesystem::path audioFilePath(const AudioDevice* d, const char* path) {
    std::filesystem::path file(nativePath(path ? path : ""));
    if (d && file.is_relative()) file = d->searchDirectory / file;
    return file;
}

void closeAudioDevice(AudioDevice* d) {
    if (!d) return;
    // Goes first, because the steps below work without the mutex. Voices are then destroyed before
    // the buffers they may hold, and the driver is closed last.
    stopTimer(d);
    for (Voice* v : voicesOf(d)) {
        stopVoice(d, *v);
        d->driver->destroyVoice(v->id);
    }
    for (AudioBuffer* b : d->buffers) {
        if (b->id) d->driver->destroyBuffer(b->id);
        b->id = 0;
        // The object itself stays with its owner; a null device turns later play calls into
        // no-ops.
        b->device = nullptr;
    }
    for (AudioEmitter* e : d->emitters) e->device = nullptr;
    d->driver->close();
    delete d;
}

AudioBuffer* createAudioBuffer(AudioDevice* d, const std::int16_t* samples, std::size_t count, int channels, int rate,
                               bool placeable) {
    if (!d || !d->mixer || !samples || count == 0 || channels < 1 || channels > 2 || rate <= 0) return nullptr;
    std::lock_guard<std::mutex> lock(d->mutex);
    const Id id = d->driver->createBuffer(samples, count, channels, rate, placeable);
    if (!id) return nullptr;
    auto* b = new AudioBuffer;
    b->device = d;
    b->id = id;
    // The count covers all channels: 88200 samples in stereo at 44100 Hz last 1 second.
    b->seconds = static_cast<double>(count) / (static_cast<double>(channels) * rate);
    d->buffers.insert(b);
    return b;
}

// Makes no driver call: the id stays 0, and the driver's stream is opened at each play. The length
// comes in frames, so the channels do not enter the duration.
AudioBuffer* createAudioStream(AudioDevice* d, std::unique_ptr<AudioStreamSource> source, std::size_t frames,
                               int channels, int rate) {
    if (!d || !d->mixer || !source || frames == 0 || channels < 1 || channels > 2 || rate <= 0) return nullptr;
    std::lock_guard<std::mutex> lock(d->mutex);
    auto* b = new AudioBuffer;
    b->device = d;
    b->seconds = static_cast<double>(frames) / rate;
    b->stream = std::move(source);
    b->channels = channels;
    b->rate = rate;
    d->buffers.insert(b);
    return b;
}

double audioBufferSeconds(const AudioBuffer* b) { return b ? b->seconds : 0.0; }

// Once the device is closed, only the object is left to free.
void releaseAudioBuffer(AudioBuffer* b) {
    if (!b) return;
    if (AudioDevice* d = b->device) {
        std::lock_guard<std::mutex> lock(d->mutex);
        // A voice still holding the buffer would keep it from being freed.
        for (Voice* v : voicesOf(d))
            if (v->buffer == b) stopVoice(d, *v);
        if (b->id) d->driver->destroyBuffer(b->id);
        d->buffers.erase(b);
    }
    delete b;
}

AudioEmitter* createAudioEmitter(AudioDevice* d) {
    if (!d || d->effects.empty()) return nullptr;
    std::lock_guard<std::mutex> lock(d->mutex);
    auto* e = new AudioEmitter;
    e->device = d;
    d->emitters.insert(e);
    return e;
}

// Voices are detached first, or a later position update would read the deleted emitter.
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

void setEmitterPosition(AudioEmitter* e, float x, float y, float z) {
    if (!e) return;
    AudioDevice* d = e->device;
    if (!d) {
        // After the device has closed, the position is only stored.
        e->x = x, e->y = y, e->z = z;
        return;
    }
    std::lock_guard<std::mutex> lock(d->mutex);
    e->x = x, e->y = y, e->z = z;
    for (Voice& v : d->effects)
        if (v.emitter == e) applyPosition(d, v);
}

void playMusic(AudioBuffer* b, int repeats) {
    if (!b || !b->device || !b->device->music.id) return;
    AudioDevice* d = b->device;
    std::lock_guard<std::mutex> lock(d->mutex);
    if (b->stream)
        startStream(d, d->music, b, repeats, d->gain);
    else
        startVoice(d, d->music, b, repeats, nullptr, d->gain);
}

void playEffect(AudioBuffer* b, AudioEmitter* e, int repeats) {
    if (!b || !b->device || b->device->effects.empty() || b->stream) return;
    AudioDevice* d = b->device;
    std::lock_guard<std::mutex> lock(d->mutex);
    // A free voice, else the one that started first.
    Voice* chosen = nullptr;
    for (Voice& v : d->effects) {
        if (!voiceBusy(d, v)) {
            chosen = &v;
            break;
        }
        // With all voices busy and start numbers 5, 3 and 9, the one with 3 is chosen, and
        // startVoice cuts it off.
        if (!chosen || v.started < chosen->started) chosen = &v;
    }
    // An emitter of another device, or of a closed one, is dropped and the sound plays at the
    // listener. Its release would not detach voices of this device.
    if (e && e->device != d) e = nullptr;
    startVoice(d, *chosen, b, repeats, e, 1.0f);
}

void stopAudioBuffer(AudioBuffer* b) {
    if (!b || !b->device) return;
    AudioDevice* d = b->device;
    std::lock_guard<std::mutex> lock(d->mutex);
    for (Voice* v : voicesOf(d))
        if (v->buffer == b) stopVoice(d, *v);
}

int audioBufferVoices(AudioBuffer* b) {
    if (!b || !b->device) return 0;
    AudioDevice* d = b->device;
    std::lock_guard<std::mutex> lock(d->mutex);
    int count = 0;
    for (Voice* v : voicesOf(d))
        if (v->buffer == b && voiceBusy(d, *v)) ++count;
    return count;
}

void stopAllAudio(AudioDevice* d) {
    if (!d) return;
    std::lock_guard<std::mutex> lock(d->mutex);
    for (Voice* v : voicesOf(d)) stopVoice(d, *v);
}

void fadeMusic(AudioDevice* d, float gain, int milliseconds) {
    if (!d) return;
    std::lock_guard<std::mutex> lock(d->mutex);
    // Starts from the gain reached so far, so a fade that interrupts another does not jump.
    d->fadeFrom = d->gain;
    d->fadeTo = std::clamp(gain, 0.0f, 1.0f);
    d->fadeStart = Clock::now();
    d->fadeSeconds = milliseconds > 0 ? milliseconds / 1000.0 : 0.0;
    d->fading = true;
    serviceFade(d);  // a zero duration takes effect now
    d->wake.notify_all();
}

float musicGain(AudioDevice* d) {
    if (!d) return 0.0f;
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->gain;
}

}  // namespace platform
