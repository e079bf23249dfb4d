// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/audio.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "audio/action_sounds.h"
#include "audio/ambience.h"
#include "audio/effects.h"
#include "audio/music.h"
#include "audio/wav_file.h"
#include "kit/image_writer.h"

namespace gen {

namespace {

// Renders the game's music, effects and ambient loops and writes each as a WAV file below the data
// folder. A table pairs each path with a function that makes its samples; the folders are created
// first, then the table is worked through in order. A folder that can't be made stops the run,
// while a file that can't be written is reported and the rest still go ahead.
constexpr int kMusicRate = 22050;    // stereo music: keeps data/ small
constexpr int kAmbientRate = 22050;  // mono loops, mostly below 8 kHz
constexpr int kClickRate = 44100;    // the click needs its top end
constexpr int kEffectRate = 22050;   // blows and strikes: short, mono

// The path is a borrowed pointer, so it must outlive the entry; the string literals used here do.
struct SoundFile {
    const char* path;  // below the data folder
    std::function<SampleBuffer()> make;
};

}  // namespace

bool generateSounds(const std::string& dataDir) {
    // Filling the table renders nothing: each lambda runs only when the loop below calls it. An
    // entry in a new folder also needs that folder in the list below.
    const std::vector<SoundFile> files = {
        {"music/theme.wav", [] { return Music::theme(kMusicRate); }},
        {"music/INTRO.wav", [] { return Music::town(kMusicRate); }},
        {"music/FG2.wav", [] { return Music::battle(kMusicRate); }},
        {"music/FG3.wav", [] { return Music::battleTwo(kMusicRate); }},
        {"music/loading.wav", [] { return Music::loading(kMusicRate); }},
        {"music/credits.wav", [] { return Music::credits(kMusicRate); }},
        {"sounds/click.wav", [] { return Effects::click(kClickRate); }},
        {"sounds/DEATH01.wav", [] { return Effects::death(kAmbientRate); }},
        {"sounds/hit.wav", [] { return ActionSounds::staffHit(kEffectRate); }},
        {"sounds/refuse.wav", [] { return ActionSounds::refusal(kEffectRate); }},
        {"sounds/strike_rock.wav", [] { return ActionSounds::rockStrike(kEffectRate); }},
        {"sounds/strike_ripper.wav", [] { return ActionSounds::ripperStrike(kEffectRate); }},
        {"sounds/strike_storm.wav", [] { return ActionSounds::stormStrike(kEffectRate); }},
        {"sounds/strike_phoenix.wav", [] { return ActionSounds::phoenixStrike(kEffectRate); }},
        {"sounds/ambient/ICE.wav", [] { return Ambience::ice(kAmbientRate); }},
        {"sounds/ambient/WIND1.wav", [] { return Ambience::wind(kAmbientRate); }},
        {"sounds/ambient/FIRE.wav", [] { return Ambience::fire(kAmbientRate); }},
    };
    // Fail before the work when the folders cannot be made.
    for (const char* dir : {"/music", "/sounds/ambient"}) {
        // Creating sounds/ambient also has to leave sounds itself in place, which the effects are
        // written to.
        if (!makeDirs(dataDir + dir)) {
            std::fprintf(stderr, "vx_assetgen: cannot create %s%s\n", dataDir.c_str(), dir);
            return false;
        }
    }
    bool ok = true;
    for (const SoundFile& f : files) {
        const std::string path = dataDir + "/" + f.path;
        // The samples are temporaries freed after each write, so finished sounds don't pile up in
        // memory.
        if (!writeFile(path, encodeWav16(f.make()))) {
            std::fprintf(stderr, "vx_assetgen: cannot write %s\n", path.c_str());
            ok = false;
        }
    }
    // One failed write is enough to make this false, even if later files succeed.
    return ok;
}

}  // namespace gen
