// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/dsound_driver.h"

#include "platform/platform.h"
#include "platform/win32/native_window.h"

#define DIRECTSOUND_VERSION 0x0800
#include <mmsystem.h>
#include <mmreg.h>
#include <dsound.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

constexpr int kMixRate = 44100;
// Largest buffer a finite repeat is laid out in.
constexpr std::size_t kMaxRepeatBytes = 32u << 20;
// A stream's ring holds this long of sound: well over what the layer keeps
// queued, so a block always fits behind the play cursor.
constexpr int kRingSeconds = 4;
// Silence written after a stream's last block, heard until service sees the end.
constexpr int kTailSeconds = 1;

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

WAVEFORMATEX pcmFormat(int channels, int rate) {
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = static_cast<DWORD>(rate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(2 * channels);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    return format;
}

}  // namespace

bool DirectSoundDriver::open() {
    if (FAILED(DirectSoundCreate8(nullptr, &sound_, nullptr))) return false;
    // Priority level: the device's own output format. Any window serves when
    // the game has none yet; every buffer is heard whatever has the focus.
    HWND owner = hwndOf(mainWindow());
    return SUCCEEDED(sound_->SetCooperativeLevel(owner ? owner : GetDesktopWindow(), DSSCL_PRIORITY));
}

bool DirectSoundDriver::createMixer() {
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
    if (FAILED(sound_->CreateSoundBuffer(&desc, &primary_, nullptr))) return false;
    WAVEFORMATEX format = pcmFormat(2, kMixRate);
    primary_->SetFormat(&format);  // a request: the device may keep its own
    return true;
}

void DirectSoundDriver::close() {
    for (auto& [id, v] : voices_) stop(id);
    for (auto& [id, s] : sounds_) release(s.master);
    voices_.clear();
    sounds_.clear();
    release(listener_);
    release(primary_);
    release(sound_);
}

// A static secondary buffer holding the samples, `copies` times in a row.
IDirectSoundBuffer* DirectSoundDriver::makeBuffer(const Sound& s, int copies) {
    WAVEFORMATEX format = pcmFormat(s.channels, s.rate);
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2 |
                   (s.placeable ? DSBCAPS_CTRL3D : 0);
    const std::size_t bytes = s.samples.size() * sizeof(std::int16_t);
    desc.dwBufferBytes = static_cast<DWORD>(bytes * static_cast<std::size_t>(copies));
    desc.lpwfxFormat = &format;
    if (s.placeable) desc.guid3DAlgorithm = DS3DALG_DEFAULT;
    IDirectSoundBuffer* buffer = nullptr;
    if (desc.dwBufferBytes == 0 || FAILED(sound_->CreateSoundBuffer(&desc, &buffer, nullptr))) return nullptr;
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (FAILED(buffer->Lock(0, desc.dwBufferBytes, &p1, &n1, &p2, &n2, 0))) {
        buffer->Release();
        return nullptr;
    }
    // A static buffer locked whole comes back in one piece.
    for (int i = 0; i < copies && n1 >= bytes * static_cast<std::size_t>(i + 1); ++i)
        std::memcpy(static_cast<std::uint8_t*>(p1) + bytes * static_cast<std::size_t>(i), s.samples.data(), bytes);
    buffer->Unlock(p1, n1, p2, n2);
    return buffer;
}

// The buffer a play uses: the sound's duplicate, or for a finite repeat that
// fits, a buffer of all its copies (copies then becomes 1).
IDirectSoundBuffer* DirectSoundDriver::voiceBuffer(const Sound& s, int& copies) {
    const std::size_t bytes = s.samples.size() * sizeof(std::int16_t);
    if (copies > 1 && bytes * static_cast<std::size_t>(copies) <= kMaxRepeatBytes) {
        if (IDirectSoundBuffer* all = makeBuffer(s, copies)) {
            copies = 1;
            return all;
        }
    }
    IDirectSoundBuffer* copy = nullptr;
    return SUCCEEDED(sound_->DuplicateSoundBuffer(s.master, &copy)) ? copy : nullptr;
}

AudioDriver::Id DirectSoundDriver::createBuffer(const std::int16_t* samples, std::size_t count, int channels, int rate,
                                                bool placeable) {
    Sound s;
    s.samples.assign(samples, samples + count);
    s.channels = channels;
    s.rate = rate;
    s.placeable = placeable;
    s.master = makeBuffer(s, 1);
    if (!s.master) return 0;
    sounds_[++next_] = std::move(s);
    return next_;
}

void DirectSoundDriver::destroyBuffer(Id buffer) {
    auto it = sounds_.find(buffer);
    if (it == sounds_.end()) return;
    release(it->second.master);
    sounds_.erase(it);
}

AudioDriver::Id DirectSoundDriver::createVoice(bool placed) {
    Voice v;
    v.placed = placed;
    voices_[++next_] = v;
    return next_;
}

void DirectSoundDriver::destroyVoice(Id voice) {
    stop(voice);
    voices_.erase(voice);
}

void DirectSoundDriver::applyPosition(const Voice& v) {
    if (v.buffer3D) v.buffer3D->SetPosition(v.x, v.y, v.z, DS3D_IMMEDIATE);
}

void DirectSoundDriver::play(Id voice, Id buffer, int copies, float gain) {
    stop(voice);
    auto vi = voices_.find(voice);
    auto si = sounds_.find(buffer);
    if (vi == voices_.end() || si == sounds_.end()) return;
    Voice& v = vi->second;
    v.buffer = voiceBuffer(si->second, copies);
    if (!v.buffer) return;
    if (v.placed && si->second.placeable &&
        SUCCEEDED(v.buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&v.buffer3D)))) {
        v.buffer3D->SetMode(DS3DMODE_HEADRELATIVE, DS3D_IMMEDIATE);
        v.buffer3D->SetMinDistance(1.0f, DS3D_IMMEDIATE);  // full level up to one unit
    }
    applyPosition(v);
    v.wrapsLeft = copies < 0 ? -1 : copies - 1;
    v.lastCursor = 0;
    v.buffer->SetVolume(volumeOf(gain));
    v.buffer->SetCurrentPosition(0);
    v.buffer->Play(0, 0, copies != 1 ? DSBPLAY_LOOPING : 0);
}

void DirectSoundDriver::stop(Id voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    if (v.buffer) v.buffer->Stop();
    release(v.buffer3D);
    release(v.buffer);
    v.wrapsLeft = 0;
    v.stream = false;
    v.written = v.played = 0;
    v.blockEnds.clear();
}

bool DirectSoundDriver::playing(Id voice) {
    auto it = voices_.find(voice);
    if (it != voices_.end() && it->second.stream) {
        advanceStream(it->second);
        return it->second.played < it->second.written;
    }
    DWORD status = 0;
    return it != voices_.end() && it->second.buffer && SUCCEEDED(it->second.buffer->GetStatus(&status)) &&
           (status & DSBSTATUS_PLAYING);
}

void DirectSoundDriver::setGain(Id voice, float gain) {
    auto it = voices_.find(voice);
    if (it != voices_.end() && it->second.buffer) it->second.buffer->SetVolume(volumeOf(gain));
}

void DirectSoundDriver::setPosition(Id voice, float x, float y, float z) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.x = x, it->second.y = y, it->second.z = z;
    applyPosition(it->second);
}

bool DirectSoundDriver::placeListener(float x, float y, float z) {
    if (!listener_ &&
        FAILED(primary_->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&listener_))))
        return false;
    listener_->SetPosition(x, y, z, DS3D_DEFERRED);
    listener_->SetVelocity(0.0f, 0.0f, 0.0f, DS3D_DEFERRED);
    listener_->SetOrientation(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, DS3D_DEFERRED);  // facing +z, y up
    return SUCCEEDED(listener_->CommitDeferredSettings());
}

// Counts the loops of a finite repeat played as a looping duplicate.
void DirectSoundDriver::service(Id voice) {
    auto it = voices_.find(voice);
    if (it != voices_.end() && it->second.stream) advanceStream(it->second);
    if (it == voices_.end() || !it->second.buffer || it->second.wrapsLeft <= 0) return;
    Voice& v = it->second;
    DWORD cursor = 0;
    if (FAILED(v.buffer->GetCurrentPosition(&cursor, nullptr))) return;
    if (cursor < v.lastCursor && --v.wrapsLeft == 0) v.buffer->Play(0, 0, 0);  // the last copy plays out
    v.lastCursor = static_cast<std::uint32_t>(cursor);
}

// Counts what the play cursor has passed since the last look; a stream
// that has played all it was given stops.
void DirectSoundDriver::advanceStream(Voice& v) {
    if (!v.buffer || v.played >= v.written) return;
    DWORD cursor = 0;
    if (FAILED(v.buffer->GetCurrentPosition(&cursor, nullptr))) return;
    v.played += (cursor + v.ringBytes - v.lastCursor) % v.ringBytes;
    v.lastCursor = static_cast<std::uint32_t>(cursor);
    while (!v.blockEnds.empty() && v.blockEnds.front() <= v.played) v.blockEnds.pop_front();
    if (v.played >= v.written) {
        v.buffer->Stop();
        v.played = v.written;
    }
}

// Copies n bytes into the ring at stream offset `at`, wrapping at its end;
// null bytes write silence.
void DirectSoundDriver::writeRing(Voice& v, std::uint64_t at, const void* bytes, std::uint32_t n) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (n == 0 || FAILED(v.buffer->Lock(static_cast<DWORD>(at % v.ringBytes), n, &p1, &n1, &p2, &n2, 0))) return;
    const auto* from = static_cast<const std::uint8_t*>(bytes);
    if (from) {
        std::memcpy(p1, from, n1);
        if (p2) std::memcpy(p2, from + n1, n2);
    } else {
        std::memset(p1, 0, n1);
        if (p2) std::memset(p2, 0, n2);
    }
    v.buffer->Unlock(p1, n1, p2, n2);
}

bool DirectSoundDriver::openStream(Id voice, int channels, int rate, float gain) {
    stop(voice);
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    Voice& v = it->second;
    WAVEFORMATEX format = pcmFormat(channels, rate);
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;
    desc.dwBufferBytes = format.nAvgBytesPerSec * kRingSeconds;
    desc.lpwfxFormat = &format;
    if (FAILED(sound_->CreateSoundBuffer(&desc, &v.buffer, nullptr))) {
        v.buffer = nullptr;
        return false;
    }
    v.stream = true;
    v.ringBytes = desc.dwBufferBytes;
    v.buffer->SetVolume(volumeOf(gain));
    return true;
}

bool DirectSoundDriver::queue(Id voice, const std::int16_t* samples, std::size_t count) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.stream || count == 0) return false;
    Voice& v = it->second;
    advanceStream(v);
    const std::uint64_t bytes = count * sizeof(std::int16_t);
    if (v.written - v.played + bytes > v.ringBytes) return false;  // more than the ring holds
    const bool dry = v.played >= v.written;                        // new, or every block played
    writeRing(v, v.written, samples, static_cast<std::uint32_t>(bytes));
    // Silence after it, as far as the ring's free part reaches.
    const std::uint64_t free = v.ringBytes - (v.written + bytes - v.played);
    const std::uint64_t tail = std::min<std::uint64_t>(free, v.ringBytes / kRingSeconds * kTailSeconds);
    writeRing(v, v.written + bytes, nullptr, static_cast<std::uint32_t>(tail));
    if (dry) {
        v.played = v.written;
        v.lastCursor = static_cast<std::uint32_t>(v.written % v.ringBytes);
        v.buffer->SetCurrentPosition(v.lastCursor);
        v.buffer->Play(0, 0, DSBPLAY_LOOPING);
    }
    v.written += bytes;
    v.blockEnds.push_back(v.written);
    return true;
}

int DirectSoundDriver::queued(Id voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.stream) return 0;
    advanceStream(it->second);
    return static_cast<int>(it->second.blockEnds.size());
}

}  // namespace platform
