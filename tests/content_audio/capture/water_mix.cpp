// Plays the water world's sound as its level does, through the game's own
// sound system, for a while of real time: the battle music without end, and
// the ice creaks started at random moments (on a frame of time dt with the
// chance 0.2 dt, twice through), which overlap one another over the music.
// Run it with OpenAL Soft's wave output (scripts/water-mix-capture.sh sets
// that up) to measure the peaks of the mix the player hears.
// Usage: vx_water_mix SECONDS   (in a folder holding data/)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "actors/random.h"
#include "audio/sound_system.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 600.0;
    platform::HeadlessBackend backend;
    platform::setBackend(&backend);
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
