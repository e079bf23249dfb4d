// SPDX-License-Identifier: GPL-3.0-or-later
// What the player hears: each test plays through the real OpenAL Soft into
// its wave writer (in real time) and measures the recorded mix.
#include <cstdio>
#include <memory>

#include "support/audio_test.h"

namespace {

using audiotest::AudioTest;
using SoundPtr = std::unique_ptr<Sound>;

TEST_F(AudioTest, RepeatCountsSetHowLongASoundLasts) {
    struct Case {
        bool is3D;
        double hz, seconds;
        int repeats;
        double stopAt;    // seconds after the start; 0 = let it end
        double expected;  // seconds it sounds
    };
    // All at once, told apart by pitch.
    const Case cases[] = {
        {true, 440, 1.0, 0, 0, 1.0},   {true, 620, 1.0, 1, 0, 2.0},
        {true, 840, 0.25, 9, 0, 2.5},  // more copies than are queued at once
        {false, 1100, 1.0, 1, 0, 2.0}, {true, 1500, 1.0, REPEAT_FOREVER, 5.5, 5.5},
    };
    open();
    std::vector<SoundPtr> sounds;
    for (const Case& c : cases) {
        std::string path =
            audiotest::toneFile("rep" + std::to_string(static_cast<int>(c.hz)) + ".wav", c.hz, c.seconds, 0.15, true);
        sounds.emplace_back(sound.loadSound(path.c_str(), c.is3D));
    }
    markStart();
    waitUntil(0.2);
    for (std::size_t i = 0; i < sounds.size(); ++i) sound.play(sounds[i].get(), cases[i].repeats);
    waitUntil(0.2 + 5.5);
    sound.stop(sounds[4].get());
    waitUntil(0.2 + 5.9);
    wavetest::Recording rec = finish();
    ASSERT_GT(rec.seconds(), 5.5);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        double first = 0, last = 0;
        ASSERT_TRUE(rec.toneSpan(c.hz, 0.5, first, last));
        std::printf("%g Hz, %d repeats: sounds %.3f s\n", c.hz, c.repeats, last - first);
        EXPECT_NEAR(last - first, c.expected, 0.08);
        // No gap between the copies.
        double peak = rec.toneLevel(c.hz, first + 0.05, first + 0.25);
        for (double t = first + 0.02; t + 0.04 < last; t += 0.02)
            ASSERT_GT(rec.toneLevel(c.hz, t, t + 0.04), 0.5 * peak) << "gap at " << t;
        // Silent after.
        EXPECT_LT(rec.toneLevel(c.hz, last + 0.05, rec.seconds()), 0.02 * peak);
    }
}

// Both music files last 3 s, longer than they get to play, so an early end comes from the
// replacement or the delete. On the test's clock the first plays from 0.1 to 0.6 s and the second
// from 0.6 to 1.4 s.
TEST_F(AudioTest, NewMusicReplacesThePlayingOneAndDeletingAPlayingSoundStopsIt) {
    open();
    const std::string low = audiotest::toneFile("low.wav", 500, 3.0);
    const std::string high = audiotest::toneFile("high.wav", 800, 3.0);
    const std::string hum = audiotest::toneFile("hum.wav", 1200, 0.5);
    SoundPtr first(sound.loadSound(low.c_str(), false));
    SoundPtr second(sound.loadSound(high.c_str(), false));
    SoundPtr ambient(sound.loadSound(hum.c_str(), true));
    markStart();
    waitUntil(0.1);
    sound.play(first.get(), REPEAT_FOREVER);
    waitUntil(0.6);
    sound.play(second.get(), REPEAT_FOREVER);
    sound.play(ambient.get(), REPEAT_FOREVER);
    waitUntil(1.4);
    // The deletes come before finish() so that about 0.4 s of output after them is recorded, long
    // enough to show the silence.
    second.reset();  // playing: deleting it stops it
    ambient.reset();
    waitUntil(1.8);
    wavetest::Recording rec = finish();

    double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
    ASSERT_TRUE(rec.toneSpan(500, 0.5, a0, a1));
    ASSERT_TRUE(rec.toneSpan(800, 0.5, b0, b1));
    EXPECT_NEAR(b0 - a0, 0.5, 0.08);
    EXPECT_NEAR(a1, b0, 0.04) << "the first music stops where the second starts";
    const double firstLevel = rec.toneLevel(500, a0 + 0.1, a0 + 0.4);
    const double secondLevel = rec.toneLevel(800, b0 + 0.1, b0 + 0.6);
    EXPECT_GT(secondLevel, 0.5 * firstLevel);
    EXPECT_LT(rec.toneLevel(500, b0 + 0.05, b1), 0.01 * firstLevel);
    // After the delete at about 1.3 s past the first start, nothing sounds.
    EXPECT_NEAR(b1 - a0, 1.3, 0.1);
    // RMS takes in every pitch, so this covers the deleted 1200 Hz ambient sound as well as the
    // music.
    EXPECT_LT(rec.rms(b1 + 0.05, rec.seconds()), 0.002);
}

// Music streams from its file in blocks; a piece that loops goes on from
// its start inside the block where it ends. The seams (every 0.3 s, never
// on a block's edge) must be heard as nothing at all: the recording stays
// the smooth sine it is between them, with no gap and no click.
TEST_F(AudioTest, StreamedMusicLoopsWithoutAGapOrAClickAtItsSeams) {
    open();
    const double hz = 500.0;  // 150 whole cycles in 0.3 s
    const std::string path = audiotest::toneFile("seam.wav", hz, 0.3, 0.25, true);
    SoundPtr music(sound.loadSound(path.c_str(), false));
    markStart();
    waitUntil(0.1);
    sound.play(music.get(), REPEAT_FOREVER);
    waitUntil(2.6);
    wavetest::Recording rec = finish();

    double first = 0, last = 0;
    ASSERT_TRUE(rec.toneSpan(hz, 0.5, first, last));
    ASSERT_GT(last - first, 2.0);
    // A sine's largest second difference is its amplitude times (2 pi f / rate)^2;
    // a gap or a jump at a seam is many times that.
    const std::size_t a = rec.index(first + 0.1), b = rec.index(last - 0.1);
    double peak = 0.0, bend = 0.0;
    for (std::size_t i = a + 1; i + 1 < b; ++i) {
        peak = std::max(peak, static_cast<double>(std::abs(rec.left[i])));
        bend = std::max(bend, static_cast<double>(std::abs(rec.left[i + 1] - 2.0f * rec.left[i] + rec.left[i - 1])));
    }
    const double smooth = peak * std::pow(2.0 * M_PI * hz / rec.rate, 2.0);
    std::printf("over %.2f s of seams: largest bend %.5f, a sine's %.5f\n", (b - a) / double(rec.rate), bend, smooth);
    ASSERT_GT(peak, 0.05);
    EXPECT_LT(bend, 1.5 * smooth + 3.0 / 32768.0);
}

TEST_F(AudioTest, ASecondPlayOfA3DSoundOverlapsTheFirst) {
    open();
    // Noise: two copies started apart add in power whatever their offset.
    const std::string path = audiotest::testDir() + "/noise.wav";
    wavetest::writeWav(path, wavetest::noise(1.0, 0.2), 1, 44100);
    SoundPtr burst(sound.loadSound(path.c_str(), true));
    burst->setPosition(0, 0, -1);
    markStart();
    waitUntil(0.1);
    sound.play(burst.get(), 0);
    waitUntil(0.5);
    sound.play(burst.get(), 0);
    waitUntil(1.7);
    wavetest::Recording rec = finish();

    // Onset of the first copy: the first loud window.
    double onset = -1;
    // Times are counted from the recorded onset, not from the play() call, so the output's delay
    // drops out of the measurements.
    for (double t = 0; t < rec.seconds() && onset < 0; t += 0.005)
        if (rec.rms(t, t + 0.01) > 0.02) onset = t;
    ASSERT_GE(onset, 0);
    // From the onset the first copy sounds alone until 0.4 s, both until 1.0 s, the second alone
    // until 1.4 s; each window stays clear of those borders. Equal powers add, so two copies read
    // sqrt(P + P) / sqrt(P) = 1.41 times one, while a restart in place of an overlap would leave
    // the ratio at 1.
    const double one = rec.rms(onset + 0.05, onset + 0.35);
    const double both = rec.rms(onset + 0.5, onset + 0.95);
    const double secondAlone = rec.rms(onset + 1.05, onset + 1.35);
    std::printf("one copy %.4f, two copies %.4f (x%.2f), second alone %.4f\n", one, both, both / one, secondAlone);
    EXPECT_NEAR(both / one, std::sqrt(2.0), 0.15);
    EXPECT_NEAR(secondAlone / one, 1.0, 0.1);
    EXPECT_LT(rec.rms(onset + 1.5, rec.seconds()), 0.002);
}

TEST_F(AudioTest, MusicFadesSteadilyToSilenceOverTheDuration) {
    open();
    const std::string path = audiotest::toneFile("theme.wav", 440, 1.0, 0.4, true);
    SoundPtr music(sound.loadSound(path.c_str(), false));
    markStart();
    waitUntil(0.1);
    sound.play(music.get(), REPEAT_FOREVER);
    waitUntil(0.7);
    const double fadeCall = elapsed();
    sound.setMusicVolume(-9600, 1500);
    waitUntil(2.6);
    wavetest::Recording rec = finish();

    // Envelope in 20 ms windows.
    const double step = 0.02;
    std::vector<double> level;
    for (double t = 0; t + step <= rec.seconds(); t += step) level.push_back(rec.toneLevel(440, t, t + step));
    const double full = rec.toneLevel(440, 0.3, 0.65);
    ASSERT_GT(full, 0.1);
    // The fade's straight part (85 % to 15 %), fitted and carried to its ends.
    std::vector<double> ts, ls;
    for (std::size_t i = 0; i < level.size(); ++i)
        if (i * step > 0.5 && level[i] < 0.85 * full && level[i] > 0.15 * full) {
            ts.push_back((i + 0.5) * step);
            ls.push_back(level[i]);
        }
    ASSERT_GT(ts.size(), 10u);
    double mt = 0, ml = 0;
    for (std::size_t i = 0; i < ts.size(); ++i) mt += ts[i], ml += ls[i];
    mt /= ts.size(), ml /= ts.size();
    double num = 0, den = 0;
    for (std::size_t i = 0; i < ts.size(); ++i) num += (ts[i] - mt) * (ls[i] - ml), den += (ts[i] - mt) * (ts[i] - mt);
    const double slope = num / den;
    const double startT = mt + (full - ml) / slope, endT = mt - ml / slope;
    std::printf("fade called at %.3f s; heard from %.3f s to %.3f s (%.3f s)\n", fadeCall, startT, endT, endT - startT);
    EXPECT_NEAR(endT - startT, 1.5, 0.15);
    EXPECT_NEAR(startT, fadeCall, 0.15);
    // Falling steadily: no window louder than the one before, by more than noise.
    for (std::size_t i = 1; i < level.size(); ++i) {
        if (i * step > startT && i * step < endT) {
            EXPECT_LE(level[i], level[i - 1] + 0.02 * full) << i * step;
        }
    }
    // Silent from the end of the fade on.
    EXPECT_LT(rec.toneLevel(440, endT + 0.05, rec.seconds()), 0.005 * full);
    EXPECT_LT(rec.rms(fadeCall + 1.65, rec.seconds()), 0.001);
}

TEST_F(AudioTest, PlacedSoundsPanAndFadeWithDistance) {
    open();
    const std::string path = audiotest::toneFile("click.wav", 1000, 0.3, 0.3);
    SoundPtr click(sound.loadSound(path.c_str(), true));
    struct Placement {
        float x, y, z;
    };
    const Placement places[] = {{0, 0, -1}, {1, 0, -1}, {-1, 0, -1}, {0, 0, -4}, {0, 0, 1}};
    markStart();
    // A 0.3 s click every 0.4 s leaves 0.1 s of silence, so the previous copy is over before the
    // position changes.
    for (std::size_t i = 0; i < std::size(places); ++i) {
        waitUntil(0.1 + 0.4 * i);
        click->setPosition(places[i].x, places[i].y, places[i].z);
        sound.play(click.get(), 0);
    }
    waitUntil(0.1 + 0.4 * std::size(places));
    wavetest::Recording rec = finish();

    double onset = -1;
    for (double t = 0; t < rec.seconds() && onset < 0; t += 0.005)
        if (rec.rms(t, t + 0.01) > 0.01) onset = t;
    ASSERT_GE(onset, 0);
    // Click i starts 0.4 * i after the onset; the window from 0.05 to 0.25 s lies inside its 0.3
    // s, clear of the ramps. Channel 0 is left, 1 right, 2 both.
    auto side = [&](std::size_t i, int channel) {
        double t = onset + 0.4 * i;
        return rec.rms(t + 0.05, t + 0.25, channel);
    };
    for (std::size_t i = 0; i < std::size(places); ++i)
        std::printf("at (%g, %g, %g): left %.4f right %.4f\n", places[i].x, places[i].y, places[i].z, side(i, 0),
                    side(i, 1));
    const double centreL = side(0, 0), centreR = side(0, 1);
    ASSERT_GT(centreL, 0.01);
    EXPECT_NEAR(centreR / centreL, 1.0, 0.05) << "(0, 0, -1) is centred";
    EXPECT_GT(side(1, 1), 1.5 * side(1, 0)) << "positive x is on the right";
    EXPECT_GT(side(2, 0), 1.5 * side(2, 1)) << "negative x is on the left";
    // The level falls with the inverse of the distance: going from 1 to 4 units gives 1 / 4 =
    // 0.25, where an inverse square would give 0.06.
    EXPECT_NEAR(side(3, 2) / side(0, 2), 0.25, 0.05) << "four units away: a quarter of the level";
    // The platform's z points the other way: (0, 0, 1) is behind the
    // listener, which the stereo mix renders softer than in front.
    EXPECT_NEAR(side(4, 1) / side(4, 0), 1.0, 0.05);
    EXPECT_LT(side(4, 2), 0.85 * side(0, 2)) << "(0, 0, -1) in front, (0, 0, 1) behind";
}

}  // namespace
