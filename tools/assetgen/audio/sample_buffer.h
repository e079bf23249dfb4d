// SPDX-License-Identifier: GPL-3.0-or-later
// A block of float samples, one plane per channel, with the loop and level
// tools every generated sound goes through before it is written.
#pragma once

#include <cstddef>
#include <vector>

namespace gen {

class SampleBuffer {
public:
    SampleBuffer() = default;
    SampleBuffer(int rate, int channels, std::size_t frames);

    int rate() const { return rate_; }
    int channels() const { return static_cast<int>(planes_.size()); }
    std::size_t frames() const { return planes_.empty() ? 0 : planes_[0].size(); }
    float* channel(int c) { return planes_[static_cast<std::size_t>(c)].data(); }
    const float* channel(int c) const { return planes_[static_cast<std::size_t>(c)].data(); }

    // Adds a mono signal starting at `frame` with a gain per channel (a mono
    // buffer uses only `left`); samples past the end are dropped.
    void mixMono(std::size_t frame, const std::vector<float>& samples, float left, float right);
    // Adds another buffer of the same channel count, scaled.
    void mix(const SampleBuffer& other, float gain);
    void scale(float gain);
    void resize(std::size_t frames);

    // Makes the first `loopFrames` a seamless loop of a signal whose tail
    // rings on past the loop: everything beyond is added onto the start.
    void foldTail(std::size_t loopFrames);
    // For a continuous signal rendered `fadeFrames` longer than the loop:
    // the start fades in over the extra frames as they fade out, so the
    // frame after the last one is the continuation of the signal.
    void crossfadeLoop(std::size_t loopFrames, std::size_t fadeFrames);

    // Turns a seamless loop round so that it starts in its quietest spot (the
    // least energy over `window` frames, across all channels, where the step
    // between the two samples is small): the seam then falls where nothing
    // sounds that a wrap could cut.
    void startAtQuietestSpot(std::size_t window);

    float peak() const;
    double rms() const;
    // Sets the level to `targetRms`, rounds off peaks above `knee` smoothly
    // and scales down whatever still exceeds `ceiling`.
    void master(float targetRms, float knee, float ceiling);

private:
    int rate_ = 0;
    std::vector<std::vector<float>> planes_;
};

// Equal-power pan gains for pan -1 (left) .. 1 (right).
void panGains(float pan, float& left, float& right);

}  // namespace gen
