// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recording_audio_driver.h"

#include <algorithm>

namespace platform {

// Stands in for a sound device by bookkeeping alone: buffers and voices are records, and whether a
// voice still sounds is worked out from the steady clock rather than from audio. Calls that start
// sound store an end time in seconds since open(), and playing() and queued() compare it with the
// present. The same calls go through record() into the event log. One mutex guards the records and
// the log; it isn't recursive, so each method lets go of it before calling another that locks.
std::vector<RecordingAudioDriver::Event> RecordingAudioDriver::events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

std::vector<RecordingAudioDriver::Event> RecordingAudioDriver::events(Kind kind) const {
    std::vector<Event> some;
    // events() locks and returns a copy, so the filtering runs without the mutex.
    for (const Event& e : events())
        if (e.kind == kind) some.push_back(e);
    return some;
}

RecordingAudioDriver::BufferRecord RecordingAudioDriver::buffer(Id id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Ids are index plus one, so 0 is never valid; an unknown id gives an empty record with live
    // false.
    return id >= 1 && id <= buffers_.size() ? buffers_[id - 1] : BufferRecord{};
}

int RecordingAudioDriver::liveVoices(bool placed) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int count = 0;
    for (const VoiceRecord& v : voices_) count += v.live && v.placed == placed;
    return count;
}

double RecordingAudioDriver::now() const { return std::chrono::duration<double>(Clock::now() - opened_).count(); }

void RecordingAudioDriver::record(Event event) {
    // Without a log only the events are dropped: the voice records are still kept, so playing()
    // and queued() answer the same.
    if (!keepLog_) return;
    // Overwrites the 0.0 that callers put in the seconds field.
    event.seconds = now();
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(event);
}

bool RecordingAudioDriver::open() {
    std::lock_guard<std::mutex> lock(mutex_);
    opened_ = Clock::now();
    // Emptying the lists restarts ids at 1, so ids from before open() no longer hold.
    events_.clear();
    buffers_.clear();
    voices_.clear();
    return !failOpen;
}

void RecordingAudioDriver::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Records are marked, not erased, so they and the log can still be read after closing.
    for (BufferRecord& b : buffers_) b.live = false;
    for (VoiceRecord& v : voices_) v.live = false;
}

AudioDriver::Id RecordingAudioDriver::createBuffer(const std::int16_t*, std::size_t count, int channels, int rate,
                                                   bool) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The samples themselves aren't kept, only their count and format.
    buffers_.push_back(BufferRecord{channels, rate, count, true});
    return static_cast<Id>(buffers_.size());
}

void RecordingAudioDriver::destroyBuffer(Id buffer) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The slot stays, since erasing it would shift the ids of later buffers.
    if (buffer >= 1 && buffer <= buffers_.size()) buffers_[buffer - 1].live = false;
}

AudioDriver::Id RecordingAudioDriver::createVoice(bool placed) {
    std::lock_guard<std::mutex> lock(mutex_);
    VoiceRecord v;
    v.placed = placed;
    v.live = true;
    voices_.push_back(v);
    return static_cast<Id>(voices_.size());
}

void RecordingAudioDriver::destroyVoice(Id voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (voice >= 1 && voice <= voices_.size()) voices_[voice - 1].live = false;
}

void RecordingAudioDriver::play(Id voice, Id buffer, int copies, float gain) {
    const double at = now();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (voice < 1 || voice > voices_.size() || buffer < 1 || buffer > buffers_.size()) return;
        const BufferRecord& b = buffers_[buffer - 1];
        // The count covers all channels: 44100 samples in stereo at 22050 Hz last 1 second, so 3
        // copies end 3 seconds after the start.
        const double seconds = static_cast<double>(b.samples) / (static_cast<double>(b.channels) * b.rate);
        VoiceRecord& v = voices_[voice - 1];
        v.sounding = true;
        v.endsAt = copies < 0 ? -1.0 : at + seconds * copies;
        v.blockEnds.clear();
    }
    // Outside the block above, because record() takes the mutex itself.
    record(Event{Kind::Play, 0.0, voice, buffer, copies, gain, 0.0f, 0.0f, 0.0f, 0, 0, 0});
}

void RecordingAudioDriver::stop(Id voice) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (voice >= 1 && voice <= voices_.size()) {
            voices_[voice - 1].sounding = false;
            voices_[voice - 1].blockEnds.clear();
        }
    }
    record(Event{Kind::Stop, 0.0, voice, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0});
}

bool RecordingAudioDriver::playing(Id voice) {
    const double at = now();
    std::lock_guard<std::mutex> lock(mutex_);
    if (voice < 1 || voice > voices_.size()) return false;
    const VoiceRecord& v = voices_[voice - 1];
    return v.sounding && (v.endsAt < 0.0 || at < v.endsAt);
}

void RecordingAudioDriver::setGain(Id voice, float gain) {
    record(Event{Kind::Gain, 0.0, voice, 0, 0, gain, 0.0f, 0.0f, 0.0f, 0, 0, 0});
}

void RecordingAudioDriver::setPosition(Id voice, float x, float y, float z) {
    record(Event{Kind::Position, 0.0, voice, 0, 0, 0.0f, x, y, z, 0, 0, 0});
}

bool RecordingAudioDriver::placeListener(float x, float y, float z) {
    record(Event{Kind::Listener, 0.0, 0, 0, 0, 0.0f, x, y, z, 0, 0, 0});
    return true;
}

bool RecordingAudioDriver::openStream(Id voice, int channels, int rate, float gain) {
    // Drops the blocks left from earlier use, so the new stream starts with an empty queue.
    stop(voice);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (voice < 1 || voice > voices_.size()) return false;
        VoiceRecord& v = voices_[voice - 1];
        v.channels = channels;
        v.rate = rate;
    }
    record(Event{Kind::Stream, 0.0, voice, 0, 0, gain, 0.0f, 0.0f, 0.0f, 0, channels, rate});
    return true;
}

bool RecordingAudioDriver::queue(Id voice, const std::int16_t*, std::size_t count) {
    const double at = now();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (voice < 1 || voice > voices_.size() || count == 0) return false;
        VoiceRecord& v = voices_[voice - 1];
        // The rate is 0 until openStream() sets it, so a voice never opened as a stream is refused
        // before the division below.
        if (v.rate <= 0) return false;
        // After the block before, or now when the stream ran dry.
        const double from = v.sounding && v.endsAt > at ? v.endsAt : at;
        // With 11025 mono samples at 22050 Hz, a block queued at 2.0 on a dry stream ends at 2.5;
        // a second one queued at 2.1 ends at 3.0.
        v.endsAt = from + static_cast<double>(count) / (static_cast<double>(v.channels) * v.rate);
        v.blockEnds.push_back(v.endsAt);
        v.sounding = true;
    }
    record(Event{Kind::Queue, 0.0, voice, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, count, 0, 0});
    return true;
}

int RecordingAudioDriver::queued(Id voice) {
    const double at = now();
    std::lock_guard<std::mutex> lock(mutex_);
    if (voice < 1 || voice > voices_.size()) return 0;
    std::vector<double>& ends = voices_[voice - 1].blockEnds;
    // End times rise in queue order, so the finished blocks are all at the front: with ends 1.0,
    // 1.5 and 2.0 at time 1.5, two go and 1 is left.
    ends.erase(ends.begin(), std::find_if(ends.begin(), ends.end(), [at](double end) { return end > at; }));
    return static_cast<int>(ends.size());
}

}  // namespace platform
