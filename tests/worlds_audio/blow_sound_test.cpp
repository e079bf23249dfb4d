// SPDX-License-Identifier: GPL-3.0-or-later
// The sounds that answer what happens in a world, heard in OpenAL Soft's
// wave output (mixed in real time): the staff's hit and the monster's
// strike when their blows land, the knock when the wizard's plan gives an
// order up; and the generated sounds themselves, each played once.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "actors/rock_monster.h"
#include "actors/wizard.h"
#include "support/audio_test.h"
#include "math/camera.h"
#include "platform/platform.h"
#include "worlds/level.h"
#include "worlds/play_feedback.h"

namespace {

constexpr double HIT_HZ = 1320, STRIKE_HZ = 880, REFUSAL_HZ = 330;

// A level with nothing to build: the feedback runs on its creatures.
class BareLevel : public Level {
public:
    void loadWorld() override {}
    void unloadWorld() override {}
};

class BlowSoundTest : public audiotest::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        previous = std::filesystem::current_path();
        ASSERT_TRUE(backend.makeOffscreenContext(64, 48));
    }
    void TearDown() override {
        level.reset();
        monster.reset();
        wizard.reset();
        AudioTest::TearDown();
        backend.releaseOffscreenContext();
        std::filesystem::current_path(previous);
    }
    // Tones of their own pitch in place of the generated sounds, so that
    // each can be told apart in the mix.
    void toneData() {
        const std::filesystem::path dir = audiotest::testDir();
        std::filesystem::create_directories(dir / "data/sounds");
        auto tone = [&](const char* path, double hz) {
            wavetest::writeWav((dir / path).string(), wavetest::tone(hz, 0.15, 0.3), 1, 44100);
        };
        tone(PlaySounds::HIT_SOUND, HIT_HZ);
        tone(RockMonster::STRIKE_SOUND, STRIKE_HZ);
        tone(PlaySounds::REFUSAL_SOUND, REFUSAL_HZ);
        std::filesystem::current_path(dir);
    }
    // The wizard and a rock monster 8 units apart in the earth world, in
    // front of the camera, each with the other as its target.
    void earthWithOneMonster() {
        wizard = std::make_unique<Wizard>();
        monster = std::make_unique<RockMonster>();
        wizard->world = 1;
        wizard->position = Vector3(100.0f, 5.0f, 100.0f);
        monster->position = Vector3(108.0f, 5.0f, 100.0f);
        camera.target = wizard->position;
        camera.update();
        level = std::make_unique<BareLevel>();
        level->setWizard(wizard.get());
        level->setCamera(&camera);
        level->setSoundSystem(&sound);
        monsters[0] = monster.get();
        level->monsters = monsters;
        level->monsterCount = 1;
        level->feedback->enter(*level);
    }
    // A blow in reach: the attack animation is already playing, so the end
    // of its cycle lands the attacker's damage on its target.
    static void landBlow(Creature& attacker, Creature& victim) {
        attacker.setTarget(&victim);
        attacker.destination = victim.position;
        attacker.reach = 20.0f;
        attacker.setState(STATE_ATTACK);
        attacker.animation = ANIM_ATTACK;
        attacker.onAnimationEnd();
    }
    // Frames of the level's update until the recording's clock is at t.
    void runUntil(double t) {
        while (elapsed() < t) {
            level->feedback->afterTick(*level);
            level->feedback->afterUpdate(*level, 0.015f);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    }

    std::filesystem::path previous;
    Camera camera;
    std::unique_ptr<Wizard> wizard;
    std::unique_ptr<RockMonster> monster;
    Creature* monsters[1] = {nullptr};
    std::unique_ptr<BareLevel> level;
};

TEST_F(BlowSoundTest, HitStrikeAndKnockAreHeardWithinATenthOfASecondOfTheirEvent) {
    toneData();
    open();
    earthWithOneMonster();
    markStart();
    waitUntil(0.2);
    runUntil(0.3);
    const int monsterHealth = monster->health, wizardHealth = wizard->health;
    const double hitAt = elapsed();
    landBlow(*wizard, *monster);
    runUntil(hitAt + 0.5);
    const double strikeAt = elapsed();
    landBlow(*monster, *wizard);
    runUntil(strikeAt + 0.5);
    const double knockAt = elapsed();
    ++wizard->plansGivenUp;  // as a plan that found no way counts it
    runUntil(knockAt + 0.5);
    wavetest::Recording rec = finish();

    // The blows dealt exactly their damage, once each.
    EXPECT_EQ(monster->health, monsterHealth - wizard->damage);
    EXPECT_EQ(wizard->health, wizardHealth - monster->damage);
    struct Heard {
        const char* what;
        double hz, at;
    } heard[] = {{"hit", HIT_HZ, hitAt}, {"strike", STRIKE_HZ, strikeAt}, {"knock", REFUSAL_HZ, knockAt}};
    for (const Heard& h : heard) {
        SCOPED_TRACE(h.what);
        double first = 0, last = 0;
        ASSERT_TRUE(rec.toneSpan(h.hz, 0.5, first, last));
        std::printf("%s: event at %.3f s, heard %.3f to %.3f s (%.0f ms after)\n", h.what, h.at, first, last,
                    (first - h.at) * 1000.0);
        EXPECT_NEAR(first, h.at, 0.1);
        EXPECT_LT(last - first, 0.3);  // once, not again
    }
}

// The generated sounds of play, each played once as the game plays them
// and measured in the mix: each starts at once, is heard, ends within its
// length and stays clear of full scale.
TEST_F(BlowSoundTest, TheGeneratedSoundsOfPlayAreShortAndClear) {
    std::FILE* f = std::fopen("data/.generated", "rb");
    if (f == nullptr) GTEST_SKIP() << "generated content missing";
    std::fclose(f);
    open();
    const char* files[] = {PlaySounds::HIT_SOUND,          PlaySounds::REFUSAL_SOUND,
                           RockMonster::STRIKE_SOUND,      "data/sounds/strike_ripper.wav",
                           "data/sounds/strike_storm.wav", "data/sounds/strike_phoenix.wav"};
    std::vector<std::unique_ptr<Sound>> sounds;
    for (const char* file : files) {
        sounds.emplace_back(sound.loadSound(file, true));
        sounds.back()->setPosition(0.0f, 0.0f, -1.0f);
    }
    markStart();
    waitUntil(0.2);
    std::vector<double> at;
    for (auto& s : sounds) {
        at.push_back(elapsed());
        sound.play(s.get(), 0);
        waitUntil(at.back() + 0.8);
    }
    sounds.clear();
    wavetest::Recording rec = finish();
    for (std::size_t i = 0; i < at.size(); ++i) {
        SCOPED_TRACE(files[i]);
        // Onset: the first 5 ms window above -40 dBFS RMS after the play.
        double onset = -1, end = -1, loudest = 0;
        for (double t = at[i] - 0.05; t < at[i] + 0.75; t += 0.005) {
            const double level = rec.rms(t, t + 0.005);
            loudest = std::max(loudest, level);
            if (level > 0.01) {
                if (onset < 0) onset = t;
                end = t + 0.005;
            }
        }
        double peak = 0;
        for (std::size_t k = rec.index(at[i]); k < rec.index(at[i] + 0.75); ++k)
            peak = std::max(
                {peak, std::fabs(static_cast<double>(rec.left[k])), std::fabs(static_cast<double>(rec.right[k]))});
        std::printf("%s: heard from %.0f ms to %.0f ms after the play, loudest 5 ms %.1f dBFS RMS, peak %.1f dBFS\n",
                    files[i], (onset - at[i]) * 1000.0, (end - at[i]) * 1000.0, 20.0 * std::log10(loudest),
                    20.0 * std::log10(peak));
        ASSERT_GE(onset, 0.0) << "not heard";
        EXPECT_NEAR(onset, at[i], 0.1);
        EXPECT_LT(end - at[i], 0.7);
        EXPECT_LT(peak, 0.99);
    }
}

}  // namespace
