// SPDX-License-Identifier: GPL-3.0-or-later
// The sound output over DirectSound: the primary buffer (16-bit stereo at
// 44.1 kHz) with its 3D listener, one music voice and a pool of 3D voices
// heard relative to the listener's head. A loaded sound is one static
// secondary buffer; every playing copy is a duplicate of it (same samples,
// own play cursor and 3D position). Repeats: endless ones loop the
// duplicate; a finite count plays a buffer holding that many copies in a
// row, so the count holds however fast the output runs (past a size limit,
// a looping duplicate whose wraps the device's timer counts). DirectSound's
// frame is the game's sound frame (z forward), so positions pass unchanged.
#include "platform/audio_device.h"

#include "audio/wave_file.h"
#include "platform/platform.h"
#include "platform/win32/native_window.h"

#define DIRECTSOUND_VERSION 0x0800
#include <mmsystem.h>
#include <mmreg.h>
#include <dsound.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTimerPeriod = std::chrono::milliseconds(5);
constexpr int kMixRate = 44100;
// Largest buffer a finite repeat is laid out in.
constexpr std::size_t kMaxRepeatBytes = 32u << 20;

std::atomic<AudioStep> g_failStep{AudioStep::None};

bool failing(AudioStep step) { return g_failStep.load() == step; }

// Decoded sound: interleaved signed 16-bit samples.
struct WavSound {
    int channels = 0;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
};

// Reads a WAV file, mixed down to one channel for a placed sound. False for a
// missing or refused file; refusal then tells why (empty when it is missing).
bool readWavFile(const std::filesystem::path& file, bool mono, WavSound& out, std::string* refusal) {
    WaveFile wave;
    const WaveFile::Result read = wave.readFile(file, mono, out.samples);
    if (read != WaveFile::Result::Ok) {
        if (refusal && read != WaveFile::Result::Missing) *refusal = wave.refusal();
        return false;
    }
    out.channels = wave.outputChannels(mono);
    out.sampleRate = wave.sampleRate;
    if (out.samples.empty() && refusal) *refusal = "holds no samples";
    return !out.samples.empty();
}

template <typename T>
void release(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

// Linear gain to DirectSound's volume in hundredths of a decibel.
LONG volumeOf(float gain) {
    if (gain <= 0.0f) return DSBVOLUME_MIN;
    double v = 2000.0 * std::log10(static_cast<double>(gain));
    return static_cast<LONG>(std::clamp(v, static_cast<double>(DSBVOLUME_MIN), 0.0));
}

}  // namespace

struct AudioBuffer {
    AudioDevice* device = nullptr;          // null once the device is closed
    IDirectSoundBuffer* master = nullptr;   // the samples; copies play its duplicates
    WavSound wav;                           // the samples, for repeats laid out in a row
    bool placeable = false;                 // made with 3D control (mono)
    double seconds = 0.0;
};

struct AudioEmitter {
    AudioDevice* device = nullptr;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

namespace {

// One playing copy.
struct Voice {
    IDirectSoundBuffer* buffer = nullptr;    // the duplicate; owned
    IDirectSound3DBuffer* buffer3D = nullptr;
    AudioBuffer* source = nullptr;           // null when idle
    AudioEmitter* emitter = nullptr;         // 3D copies only
    int wrapsLeft = 0;                       // loops still to come before the last pass; -1 for ever
    DWORD lastCursor = 0;
    std::uint64_t started = 0;               // order of starting, to find the oldest
};

}  // namespace

struct AudioDevice {
    IDirectSound8* sound = nullptr;
    IDirectSoundBuffer* primary = nullptr;
    IDirectSound3DListener* listener = nullptr;
    std::vector<Voice> effects;
    Voice music;
    bool hasMusic = false;
    std::filesystem::path searchDirectory;
    std::set<AudioBuffer*> buffers;
    std::set<AudioEmitter*> emitters;
    std::uint64_t serial = 0;

    float gain = 1.0f;
    float fadeFrom = 1.0f, fadeTo = 1.0f;
    Clock::time_point fadeStart;
    double fadeSeconds = 0.0;
    bool fading = false;

    std::mutex mutex;  // everything above, shared with the timer thread
    std::thread timer;
    std::condition_variable wake;
    bool stopping = false;
};

namespace {

void applyPosition(const Voice& v) {
    if (!v.buffer3D) return;
    float x = v.emitter ? v.emitter->x : 0.0f, y = v.emitter ? v.emitter->y : 0.0f, z = v.emitter ? v.emitter->z : 0.0f;
    v.buffer3D->SetPosition(x, y, z, DS3D_IMMEDIATE);
}

void stopVoice(Voice& v) {
    if (v.buffer) v.buffer->Stop();
    release(v.buffer3D);
    release(v.buffer);
    v.source = nullptr;
    v.emitter = nullptr;
    v.wrapsLeft = 0;
}

IDirectSoundBuffer* makeBuffer(IDirectSound8* sound, const WavSound& wav, bool placeable, int copies);

// The buffer a voice plays: the loaded one's duplicate, or for a finite
// repeat that fits, a buffer of all its copies.
IDirectSoundBuffer* voiceBuffer(AudioDevice* d, AudioBuffer* b, int& repeats) {
    std::size_t bytes = b->wav.samples.size() * sizeof(std::int16_t);
    if (repeats > 0 && bytes * (static_cast<std::size_t>(repeats) + 1) <= kMaxRepeatBytes) {
        IDirectSoundBuffer* all = makeBuffer(d->sound, b->wav, b->placeable, repeats + 1);
        if (all) {
            repeats = 0;
            return all;
        }
    }
    IDirectSoundBuffer* copy = nullptr;
    return SUCCEEDED(d->sound->DuplicateSoundBuffer(b->master, &copy)) ? copy : nullptr;
}

void startVoice(AudioDevice* d, Voice& v, AudioBuffer* b, int repeats, AudioEmitter* emitter, LONG volume) {
    stopVoice(v);
    v.buffer = voiceBuffer(d, b, repeats);
    if (!v.buffer) return;
    if (b->placeable && emitter &&
        SUCCEEDED(v.buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&v.buffer3D)))) {
        v.buffer3D->SetMode(DS3DMODE_HEADRELATIVE, DS3D_IMMEDIATE);
        v.buffer3D->SetMinDistance(1.0f, DS3D_IMMEDIATE);  // full level up to one unit
    }
    v.source = b;
    v.emitter = emitter;
    applyPosition(v);
    v.started = ++d->serial;
    v.wrapsLeft = repeats < 0 ? -1 : repeats;
    v.lastCursor = 0;
    v.buffer->SetVolume(volume);
    v.buffer->SetCurrentPosition(0);
    v.buffer->Play(0, 0, repeats != 0 ? DSBPLAY_LOOPING : 0);
}

bool voiceBusy(const Voice& v) {
    DWORD status = 0;
    return v.buffer && SUCCEEDED(v.buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

// Counts the loops of a finite repeat and frees a voice that has finished.
void serviceVoice(Voice& v) {
    if (!v.source) return;
    if (!voiceBusy(v)) {
        stopVoice(v);
        return;
    }
    if (v.wrapsLeft <= 0) return;
    DWORD cursor = 0;
    if (FAILED(v.buffer->GetCurrentPosition(&cursor, nullptr))) return;
    if (cursor < v.lastCursor && --v.wrapsLeft == 0) v.buffer->Play(0, 0, 0);  // the last copy plays out
    v.lastCursor = cursor;
}

void serviceFade(AudioDevice* d) {
    if (!d->fading) return;
    double t = std::chrono::duration<double>(Clock::now() - d->fadeStart).count();
    double f = d->fadeSeconds > 0.0 ? std::min(1.0, t / d->fadeSeconds) : 1.0;
    d->gain = static_cast<float>(d->fadeFrom + (d->fadeTo - d->fadeFrom) * f);
    if (f >= 1.0) d->fading = false;
    if (d->music.buffer) d->music.buffer->SetVolume(volumeOf(d->gain));
}

void timerLoop(AudioDevice* d) {
    std::unique_lock<std::mutex> lock(d->mutex);
    while (!d->stopping) {
        serviceFade(d);
        serviceVoice(d->music);
        for (Voice& v : d->effects) serviceVoice(v);
        d->wake.wait_for(lock, kTimerPeriod);
    }
}

// A static secondary buffer holding the samples, `copies` times in a row.
IDirectSoundBuffer* makeBuffer(IDirectSound8* sound, const WavSound& wav, bool placeable, int copies) {
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(wav.channels);
    format.nSamplesPerSec = static_cast<DWORD>(wav.sampleRate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(2 * wav.channels);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2 |
                   (placeable ? DSBCAPS_CTRL3D : 0);
    const std::size_t bytes = wav.samples.size() * sizeof(std::int16_t);
    desc.dwBufferBytes = static_cast<DWORD>(bytes * static_cast<std::size_t>(copies));
    desc.lpwfxFormat = &format;
    if (placeable) desc.guid3DAlgorithm = DS3DALG_DEFAULT;
    IDirectSoundBuffer* buffer = nullptr;
    if (desc.dwBufferBytes == 0 || FAILED(sound->CreateSoundBuffer(&desc, &buffer, nullptr))) return nullptr;
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (FAILED(buffer->Lock(0, desc.dwBufferBytes, &p1, &n1, &p2, &n2, 0))) {
        buffer->Release();
        return nullptr;
    }
    // A static buffer locked whole comes back in one piece.
    for (int i = 0; i < copies && n1 >= bytes * static_cast<std::size_t>(i + 1); ++i)
        std::memcpy(static_cast<std::uint8_t*>(p1) + bytes * static_cast<std::size_t>(i), wav.samples.data(), bytes);
    buffer->Unlock(p1, n1, p2, n2);
    return buffer;
}

}  // namespace

void failAudioStepForTesting(AudioStep step) { g_failStep = step; }

void chooseSilentAudio() {}

AudioDevice* openAudioDevice() {
    if (failing(AudioStep::Device)) return nullptr;
    IDirectSound8* sound = nullptr;
    if (FAILED(DirectSoundCreate8(nullptr, &sound, nullptr))) return nullptr;
    // Priority level: the device's own output format. Any window serves when
    // the game has none yet; every buffer is heard whatever has the focus.
    HWND owner = hwndOf(mainWindow());
    if (FAILED(sound->SetCooperativeLevel(owner ? owner : GetDesktopWindow(), DSSCL_PRIORITY))) {
        sound->Release();
        return nullptr;
    }
    auto* d = new AudioDevice;
    d->sound = sound;
    std::error_code ec;
    d->searchDirectory = std::filesystem::current_path(ec);
    return d;
}

bool createAudioContext(AudioDevice* d) {
    if (!d || failing(AudioStep::Context)) return false;
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
    if (FAILED(d->sound->CreateSoundBuffer(&desc, &d->primary, nullptr))) return false;
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = kMixRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = kMixRate * 4;
    d->primary->SetFormat(&format);  // a request: the device may keep its own
    d->timer = std::thread(timerLoop, d);
    return true;
}

bool createEffectSources(AudioDevice* d, int count) {
    if (!d || !d->primary || count <= 0 || failing(AudioStep::EffectSources)) return false;
    std::lock_guard<std::mutex> lock(d->mutex);
    d->effects.assign(static_cast<std::size_t>(count), Voice{});
    return true;
}

bool createMusicSource(AudioDevice* d) {
    if (!d || !d->primary || failing(AudioStep::MusicSource)) return false;
    std::lock_guard<std::mutex> lock(d->mutex);
    d->hasMusic = true;
    return true;
}

bool placeListener(AudioDevice* d, float x, float y, float z) {
    if (!d || !d->primary || failing(AudioStep::Listener)) return false;
    std::lock_guard<std::mutex> lock(d->mutex);
    if (!d->listener &&
        FAILED(d->primary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&d->listener))))
        return false;
    d->listener->SetPosition(x, y, z, DS3D_DEFERRED);
    d->listener->SetVelocity(0.0f, 0.0f, 0.0f, DS3D_DEFERRED);
    d->listener->SetOrientation(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, DS3D_DEFERRED);  // facing +z, y up
    return SUCCEEDED(d->listener->CommitDeferredSettings());
}

void setAudioSearchDirectory(AudioDevice* d) {
    if (!d) return;
    std::error_code ec;
    auto dir = std::filesystem::current_path(ec);
    if (!ec) d->searchDirectory = dir;
}

void closeAudioDevice(AudioDevice* d) {
    if (!d) return;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->stopping = true;
    }
    d->wake.notify_all();
    if (d->timer.joinable()) d->timer.join();
    for (Voice& v : d->effects) stopVoice(v);
    stopVoice(d->music);
    for (AudioBuffer* b : d->buffers) {
        release(b->master);
        b->device = nullptr;
    }
    for (AudioEmitter* e : d->emitters) e->device = nullptr;
    release(d->listener);
    release(d->primary);
    release(d->sound);
    delete d;
}

AudioBuffer* loadAudioBuffer(AudioDevice* d, const char* path, bool mono, std::string* refusal) {
    if (refusal) refusal->clear();
    if (!d || !d->primary || !path) return nullptr;
    std::filesystem::path file(nativePath(path));
    if (file.is_relative()) file = d->searchDirectory / file;
    WavSound wav;
    if (!readWavFile(file, mono, wav, refusal)) return nullptr;
    std::lock_guard<std::mutex> lock(d->mutex);
    IDirectSoundBuffer* master = makeBuffer(d->sound, wav, mono, 1);
    if (!master) {
        if (refusal) *refusal = "could not be handed to the sound output";
        return nullptr;
    }
    auto* b = new AudioBuffer;
    b->device = d;
    b->master = master;
    b->placeable = mono;
    b->seconds = static_cast<double>(wav.samples.size()) / wav.channels / wav.sampleRate;
    b->wav = std::move(wav);
    d->buffers.insert(b);
    return b;
}

double audioBufferSeconds(const AudioBuffer* b) { return b ? b->seconds : 0.0; }

void releaseAudioBuffer(AudioBuffer* b) {
    if (!b) return;
    if (AudioDevice* d = b->device) {
        std::lock_guard<std::mutex> lock(d->mutex);
        for (Voice& v : d->effects)
            if (v.source == b) stopVoice(v);
        if (d->music.source == b) stopVoice(d->music);
        release(b->master);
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
        e->x = x, e->y = y, e->z = z;
        return;
    }
    std::lock_guard<std::mutex> lock(d->mutex);
    e->x = x, e->y = y, e->z = z;
    for (Voice& v : d->effects)
        if (v.emitter == e) applyPosition(v);
}

void playMusic(AudioBuffer* b, int repeats) {
    if (!b || !b->device || !b->device->hasMusic) return;
    AudioDevice* d = b->device;
    std::lock_guard<std::mutex> lock(d->mutex);
    startVoice(d, d->music, b, repeats, nullptr, volumeOf(d->gain));
}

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
        if (!chosen || v.started < chosen->started) chosen = &v;
    }
    if (e && e->device != d) e = nullptr;
    startVoice(d, *chosen, b, repeats, e, 0);
}

void stopAudioBuffer(AudioBuffer* b) {
    if (!b || !b->device) return;
    AudioDevice* d = b->device;
    std::lock_guard<std::mutex> lock(d->mutex);
    for (Voice& v : d->effects)
        if (v.source == b) stopVoice(v);
    if (d->music.source == b) stopVoice(d->music);
}

void stopAllAudio(AudioDevice* d) {
    if (!d) return;
    std::lock_guard<std::mutex> lock(d->mutex);
    for (Voice& v : d->effects) stopVoice(v);
    stopVoice(d->music);
}

void fadeMusic(AudioDevice* d, float gain, int milliseconds) {
    if (!d) return;
    std::lock_guard<std::mutex> lock(d->mutex);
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
