// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the water world's sound as its level does, through the game's own
// sound system, for a while of real time: the battle music without end, and
// the ice creaks started at random moments (on a frame of time dt with the
// chance 0.2 dt, twice through), which overlap one another over the music.
// Or, with "death", the death screen's sound: the death sound once on the
// music channel, then the rest of the screen's 9 s.
// Run it with OpenAL Soft's wave output (scripts/water-mix-capture.sh and
// scripts/death-fill-capture.sh set that up) to measure what the player hears.
// Usage: vx_water_mix SECONDS | vx_water_mix death   (in a folder holding data/)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "actors/random.h"
#include "audio/sound_system.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"

namespace {

void playDeathScreen() {
    SoundSystem sound;
    if (!sound.init(nullptr)) std::exit(1);
    Sound* death = sound.loadSound("data/sounds/DEATH01.wav", false);
    sound.play(death, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(9000));
    delete death;
    sound.shutdown();
}

}  // namespace

int main(int argc, char** argv) {
    const bool death = argc > 1 && std::strcmp(argv[1], "death") == 0;
    const double seconds = argc > 1 && !death ? std::atof(argv[1]) : 600.0;
    platform::HeadlessBackend backend;
    platform::setBackend(&backend);
    if (death) {
        playDeathScreen();
        platform::shutdown();
        platform::setBackend(nullptr);
        std::printf("played the death screen's 9 s\n");
        return 0;
    }
    int creaks = 0;
    {
        SoundSystem sound;
        if (!sound.init(nullptr)) return 1;
        Sound* music = sound.loadSound("data/music/FG2.wav", false);
        Sound* second = sound.loadSound("data/music/FG3.wav", false);
        Sound* ice = sound.loadSound("data/sounds/ambient/ICE.wav", true);
        sound.play(music, REPEAT_FOREVER);
        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        auto last = start;
        while (std::chrono::duration<double>(clock::now() - start).count() < seconds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            const auto now = clock::now();
            const float frameTime = std::chrono::duration<float>(now - last).count();
            last = now;
            const float r = static_cast<float>(Random::next()) / 32767.0f;
            if (0.2f * frameTime > r) {
                sound.play(ice, 1);
                ++creaks;
            }
        }
        delete ice;
        delete second;
        delete music;
        sound.shutdown();
    }
    platform::shutdown();
    platform::setBackend(nullptr);
    std::printf("played %.0f s of the water world's sound, %d ice creaks\n", seconds, creaks);
    return 0;
}
