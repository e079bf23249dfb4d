// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/openal/openal_driver.h"

#include <algorithm>

namespace platform {

namespace {

// Copies of a finitely repeated sound queued ahead; service tops them up.
constexpr std::int64_t kQueueAhead = 4;

// alGetError clears the error it returns, so each check answers only for the calls since the last
// one. Callers clear old errors before a group they judge, or a stale one would count against it.
bool alOk() { return alGetError() == AL_NO_ERROR; }

ALint sourceInt(ALuint source, ALenum what) {
    ALint value = 0;
    alGetSourcei(source, what, &value);
    return value;
}

}  // namespace

bool OpenAlDriver::open() {
    device_ = alcOpenDevice(nullptr);
    return device_ != nullptr;
}

// Needs the device from open. Buffers and sources can be made only once a context is current. On
// failure context_ may stay set; close frees it.
bool OpenAlDriver::createMixer() {
    context_ = alcCreateContext(device_, nullptr);
    if (!context_ || !alcMakeContextCurrent(context_)) return false;
    alGetError();
    return true;
}

void OpenAlDriver::close() {
    if (context_) {
        // A context may not be destroyed while current, and alcCloseDevice fails while the device
        // still has one, hence this order.
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_) alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
    queues_.clear();
    streams_.clear();
}

// count covers the samples of all channels: 1000 stereo frames are 2000 samples, 4000 bytes.
// alBufferData copies them, so the caller keeps its memory. 0 means failure.
AudioDriver::Id OpenAlDriver::createBuffer(const std::int16_t* samples, std::size_t count, int channels, int rate,
                                           bool) {
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    if (alOk())
        alBufferData(name, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples,
                     static_cast<ALsizei>(count * sizeof(std::int16_t)), rate);
    if (!alOk()) {
        if (name) alDeleteBuffers(1, &name);
        alGetError();
        return 0;
    }
    return name;
}

void OpenAlDriver::destroyBuffer(Id buffer) {
    ALuint name = buffer;
    alDeleteBuffers(1, &name);
}

AudioDriver::Id OpenAlDriver::createVoice(bool placed) {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (!alOk()) return 0;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);  // heard relative to the listener's head
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    if (placed) {
        // Full level up to one unit, falling as 1 / distance beyond.
        alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);  // music is not placed
    }
    queues_[source] = Queue{};
    return alOk() ? source : 0;
}

void OpenAlDriver::destroyVoice(Id voice) {
    ALuint source = voice;
    // Before the source is deleted, as the stream's queued buffers can be learned only by
    // unqueuing them from it.
    endStream(source);
    alDeleteSources(1, &source);
    queues_.erase(source);
}

// Negative copies loop without end. With 10 copies, 4 are queued now and 6 wait in toQueue for
// service.
void OpenAlDriver::play(Id voice, Id buffer, int copies, float gain) {
    stop(voice);
    ALuint name = buffer;
    alSourcef(voice, AL_GAIN, gain);
    if (copies < 0) {
        alSourcei(voice, AL_LOOPING, AL_TRUE);
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(name));
    } else {
        // Looping left on by an earlier endless play would repeat the whole queue, and its buffers
        // would never count as processed for service to unqueue.
        alSourcei(voice, AL_LOOPING, AL_FALSE);
        const std::int64_t now = std::min<std::int64_t>(copies, kQueueAhead);
        for (std::int64_t i = 0; i < now; ++i) alSourceQueueBuffers(voice, 1, &name);
        queues_[voice] = Queue{name, copies - now};
    }
    alSourcePlay(voice);
}

void OpenAlDriver::stop(Id voice) {
    alSourceStop(voice);
    // Must come before the queue is emptied: endStream gets the names of the queued buffers by
    // unqueuing them, and would otherwise leave them undeleted.
    endStream(voice);
    alSourcei(voice, AL_BUFFER, 0);  // empties the queue too
    queues_[voice] = Queue{};
}

bool OpenAlDriver::playing(Id voice) {
    // Copies still waiting count as playing even when the source ran dry, since service starts it
    // again.
    if (queues_[voice].toQueue > 0) return true;
    const ALint state = sourceInt(voice, AL_SOURCE_STATE);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlDriver::setGain(Id voice, float gain) { alSourcef(voice, AL_GAIN, gain); }

void OpenAlDriver::setPosition(Id voice, float x, float y, float z) {
    alSource3f(voice, AL_POSITION, x, y, -z);  // into OpenAL's frame, where the listener faces -z
}

bool OpenAlDriver::placeListener(float x, float y, float z) {
    alGetError();
    alListener3f(AL_POSITION, x, y, -z);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};  // at, up
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, 1.0f);
    return alOk();
}

void OpenAlDriver::service(Id voice) {
    Queue& q = queues_[voice];
    if (q.toQueue <= 0) return;
    // Only processed buffers can be unqueued. With 2 of 4 copies played and toQueue at 6, two come
    // off, the next loop adds two and toQueue falls to 4.
    for (ALint i = sourceInt(voice, AL_BUFFERS_PROCESSED); i > 0; --i) {
        ALuint done = 0;
        alSourceUnqueueBuffers(voice, 1, &done);
    }
    for (ALint queued = sourceInt(voice, AL_BUFFERS_QUEUED); q.toQueue > 0 && queued < kQueueAhead; ++queued) {
        alSourceQueueBuffers(voice, 1, &q.buffer);
        --q.toQueue;
    }
    if (sourceInt(voice, AL_SOURCE_STATE) == AL_STOPPED) alSourcePlay(voice);  // ran dry between two ticks
}

}  // namespace platform

namespace platform {

// Unqueues the blocks played, keeping their buffers for the next blocks.
void OpenAlDriver::takeBackPlayed(ALuint source, Stream& stream) {
    for (ALint i = sourceInt(source, AL_BUFFERS_PROCESSED); i > 0; --i) {
        ALuint done = 0;
        alSourceUnqueueBuffers(source, 1, &done);
        // done stays 0 when the unqueue fails, so no false name gets into spare.
        if (done) stream.spare.push_back(done);
    }
}

// Frees the buffers of the source's stream, queued or spare; the source stops first.
void OpenAlDriver::endStream(ALuint source) {
    auto it = streams_.find(source);
    if (it == streams_.end()) return;
    // Stopping marks the whole queue as processed. On a playing source the current and later
    // blocks could not be unqueued.
    alSourceStop(source);
    std::vector<ALuint> names = std::move(it->second.spare);
    for (ALint i = sourceInt(source, AL_BUFFERS_QUEUED); i > 0; --i) {
        ALuint queuedName = 0;
        alSourceUnqueueBuffers(source, 1, &queuedName);
        if (queuedName) names.push_back(queuedName);
    }
    // OpenAL refuses to delete a buffer still attached to a source, so the source lets go first.
    alSourcei(source, AL_BUFFER, 0);
    if (!names.empty()) alDeleteBuffers(static_cast<ALsizei>(names.size()), names.data());
    streams_.erase(it);
    alGetError();
}

bool OpenAlDriver::openStream(Id voice, int channels, int rate, float gain) {
    // Ends any earlier sound or stream, so the entry made below starts with no spare buffers. The
    // source stays silent until queue brings a block.
    stop(voice);
    alSourcei(voice, AL_LOOPING, AL_FALSE);
    alSourcef(voice, AL_GAIN, gain);
    Stream& stream = streams_[voice];
    stream.format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    stream.rate = rate;
    return true;
}

bool OpenAlDriver::queue(Id voice, const std::int16_t* samples, std::size_t count) {
    auto it = streams_.find(voice);
    if (it == streams_.end() || count == 0) return false;
    Stream& stream = it->second;
    // The state first: a source that has stopped stays so and gives every
    // block back, so that a restart begins with the new one.
    const bool sounding = sourceInt(voice, AL_SOURCE_STATE) == AL_PLAYING;
    takeBackPlayed(voice, stream);
    alGetError();
    ALuint name = 0;
    if (!stream.spare.empty()) {
        name = stream.spare.back();
        stream.spare.pop_back();
    } else {
        alGenBuffers(1, &name);
        if (!alOk()) return false;
    }
    alBufferData(name, stream.format, samples, static_cast<ALsizei>(count * sizeof(std::int16_t)), stream.rate);
    if (alOk()) alSourceQueueBuffers(voice, 1, &name);
    if (!alOk()) {
        // The name is no longer in spare and did not reach the queue, so nothing else refers to
        // it.
        alDeleteBuffers(1, &name);
        alGetError();
        return false;
    }
    if (!sounding) alSourcePlay(voice);  // new, or ran dry
    return true;
}

// Played blocks come off first, so the count is of blocks still to finish, the sounding one
// included.
int OpenAlDriver::queued(Id voice) {
    auto it = streams_.find(voice);
    if (it == streams_.end()) return 0;
    takeBackPlayed(voice, it->second);
    return sourceInt(voice, AL_BUFFERS_QUEUED);
}

}  // namespace platform
