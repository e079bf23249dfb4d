// SPDX-License-Identifier: GPL-3.0-or-later
// Checks every generated sound with an independent reader (sox): format,
// level, seamless loops, silent endings of one-shots; the size of data/;
// and that the sound group writes the same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio.h"
#include "support/command.h"

namespace fs = std::filesystem;

namespace {

struct SoundCase {
    const char* path;  // below data/
    int channels;
    bool loop;
    double minSeconds;
    double maxSeconds;
    double maxPeakDbfs;  // headroom: the mix adds these up
    bool quiet;          // near silence on purpose (loaded, never played)
};

// Music: stereo loops of 20 to 60 s; the element worlds' battle music plays
// for a whole visit and is longer, and holds its peaks 3 dB under full scale
// since the worlds' ambience plays over it; the second battle piece is loaded
// but never played and is a second of near silence. Effects and ambience:
// mono, as only mono sounds are placed in 3D; the wind and fire loops are
// long enough not to be heard repeating; the ice creaks overlap and the
// click plays over the music, so both peak 3 dB lower still. The death sound
// fills the dark screen until the wizard rises (9 s).
const SoundCase kSounds[] = {
    {"music/theme.wav", 2, true, 20.0, 60.0, -1.0, false},
    {"music/INTRO.wav", 2, true, 20.0, 60.0, -1.0, false},
    {"music/FG2.wav", 2, true, 50.0, 90.0, -3.0, false},
    {"music/FG3.wav", 2, true, 0.8, 1.5, -50.0, true},
    {"music/loading.wav", 2, true, 20.0, 60.0, -1.0, false},
    {"music/credits.wav", 2, true, 20.0, 60.0, -1.0, false},
    {"sounds/click.wav", 1, false, 0.01, 0.3, -6.0, false},
    {"sounds/DEATH01.wav", 1, false, 8.0, 9.0, -1.0, false},
    {"sounds/ambient/ICE.wav", 1, true, 1.0, 20.0, -10.0, false},
    {"sounds/ambient/WIND1.wav", 1, true, 24.0, 40.0, -1.0, false},
    {"sounds/ambient/FIRE.wav", 1, true, 30.0, 40.0, -1.0, false},
};

std::string dataPath(const std::string& rel) { return std::string(VX_DATA_ROOT) + "/data/" + rel; }

std::string run(const std::string& command) { return vxtest::runCommand(command); }

std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r\n");
    const auto b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// "Key : value" lines of `sox --i`.
std::map<std::string, std::string> soxInfo(const std::string& file) {
    std::map<std::string, std::string> info;
    const std::string text = run("sox --i '" + file + "' 2>&1");
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const auto colon = line.find(':');
        if (colon != std::string::npos) info[trim(line.substr(0, colon))] = trim(line.substr(colon + 1));
        start = end + 1;
    }
    return info;
}

// Samples as sox decodes them, one vector per channel.
std::vector<std::vector<int>> soxSamples(const std::string& file, int channels) {
    const std::string raw = run("sox '" + file + "' -t raw -e signed-integer -b 16 -L - 2>/dev/null");
    std::vector<std::vector<int>> planes(static_cast<std::size_t>(channels));
    const std::size_t frames = raw.size() / (2 * static_cast<std::size_t>(channels));
    for (auto& p : planes) p.reserve(frames);
    for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i) {
        const auto lo = static_cast<unsigned char>(raw[2 * i]);
        const auto hi = static_cast<unsigned char>(raw[2 * i + 1]);
        planes[i % static_cast<std::size_t>(channels)].push_back(static_cast<std::int16_t>(lo | (hi << 8)));
    }
    return planes;
}

double dbfs(double level) { return 20.0 * std::log10(std::max(level, 1e-9) / 32768.0); }

int largestStep(const std::vector<int>& s, std::size_t from, std::size_t to) {
    int m = 0;
    for (std::size_t i = from + 1; i < to && i < s.size(); ++i) m = std::max(m, std::abs(s[i] - s[i - 1]));
    return m;
}

class ContentAudio : public ::testing::TestWithParam<SoundCase> {};

TEST_P(ContentAudio, ReadsWithTheRightFormatLevelAndSeam) {
    const SoundCase& c = GetParam();
    const std::string file = dataPath(c.path);
    ASSERT_TRUE(fs::exists(file)) << file;

    auto info = soxInfo(file);
    EXPECT_EQ(info["Channels"], std::to_string(c.channels));
    EXPECT_TRUE(info["Sample Rate"] == "22050" || info["Sample Rate"] == "44100") << info["Sample Rate"];
    EXPECT_EQ(info["Precision"], "16-bit");
    EXPECT_EQ(info["Sample Encoding"], "16-bit Signed Integer PCM");
    const int rate = std::atoi(info["Sample Rate"].c_str());
    ASSERT_GT(rate, 0);

    const auto planes = soxSamples(file, c.channels);
    ASSERT_EQ(planes.size(), static_cast<std::size_t>(c.channels));
    const std::size_t frames = planes[0].size();
    const double seconds = static_cast<double>(frames) / rate;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    ASSERT_GT(frames, 100u);

    int peak = 0;
    double sum = 0.0;
    for (const auto& p : planes) {
        double mean = 0.0;
        for (int v : p) {
            peak = std::max(peak, std::abs(v));
            sum += static_cast<double>(v) * v;
            mean += v;
        }
        // An offset wastes headroom and thumps wherever the sound starts or stops.
        EXPECT_LT(std::fabs(mean / static_cast<double>(frames)), 0.01 * 32768.0) << "DC offset";
    }
    const double rms = std::sqrt(sum / static_cast<double>(frames * planes.size()));
    std::printf("%-26s %d ch %5d Hz %6.2f s  peak %6.2f dBFS  RMS %6.2f dBFS\n", c.path, c.channels, rate, seconds,
                dbfs(peak), dbfs(rms));
    RecordProperty("peak_dbfs", std::to_string(dbfs(peak)));
    RecordProperty("rms_dbfs", std::to_string(dbfs(rms)));
    EXPECT_LE(dbfs(peak), c.maxPeakDbfs) << "peaks above " << c.maxPeakDbfs << " dBFS";
    if (c.quiet) {
        EXPECT_LT(dbfs(rms), -50.0) << "meant to be near silence";
    } else {
        EXPECT_GT(dbfs(rms), -35.0) << "(nearly) silent";
    }
    if (c.channels == 2 && !c.quiet) {
        // Music never drops out: every half second carries sound.
        const std::size_t window = static_cast<std::size_t>(rate / 2);
        for (std::size_t from = 0; from + window <= frames; from += window) {
            double w = 0.0;
            for (const auto& p : planes)
                for (std::size_t i = from; i < from + window; ++i) w += static_cast<double>(p[i]) * p[i];
            EXPECT_GT(dbfs(std::sqrt(w / static_cast<double>(window * planes.size()))), -45.0)
                << "gap at " << static_cast<double>(from) / rate << " s";
        }
    }

    for (std::size_t ch = 0; ch < planes.size(); ++ch) {
        const auto& s = planes[ch];
        if (c.loop) {
            // The jump from the last sample back to the first must look like
            // any other step of the signal: no larger than the largest step in
            // the whole file, nor than the largest within 0.1 s of the seam.
            const int seam = std::abs(s.front() - s.back());
            const std::size_t near = static_cast<std::size_t>(rate / 10);
            const int local = std::max(largestStep(s, 0, near), largestStep(s, frames - near, frames));
            EXPECT_LE(seam, largestStep(s, 0, frames)) << "channel " << ch;
            EXPECT_LE(seam, local) << "channel " << ch << ": click at the loop seam";
            // An ambient loop may start anywhere, so its seam should not
            // stand out among the ordinary steps either: a jump in the top
            // tenth of them is heard as a tick on every pass.
            if (c.channels == 1) {
                std::vector<int> steps;
                steps.reserve(frames);
                for (std::size_t i = 1; i < frames; ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
                std::nth_element(steps.begin(), steps.begin() + steps.size() * 9 / 10, steps.end());
                EXPECT_LT(seam, steps[steps.size() * 9 / 10]) << "channel " << ch << ": seam in the top tenth of steps";
            }
        } else {
            // A one-shot must die away, not stop in the middle of a sound.
            const std::size_t tail = static_cast<std::size_t>(rate / 100);
            double tailSum = 0.0;
            for (std::size_t i = frames - tail; i < frames; ++i) tailSum += static_cast<double>(s[i]) * s[i];
            EXPECT_LT(dbfs(std::sqrt(tailSum / tail)), -60.0) << "channel " << ch << " ends abruptly";
        }
    }
}

std::string caseName(const ::testing::TestParamInfo<SoundCase>& info) {
    std::string n = fs::path(info.param.path).stem().string();
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(EveryFile, ContentAudio, ::testing::ValuesIn(kSounds), caseName);

std::uintmax_t folderBytes(const fs::path& dir) {
    std::uintmax_t total = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) total += e.file_size();
    return total;
}

TEST(ContentAudioBudget, SoundsAndTheWholeDataFolderFitTheirBudgets) {
    std::uintmax_t sounds = 0;
    for (const SoundCase& c : kSounds) sounds += fs::file_size(dataPath(c.path));
    const std::uintmax_t all = folderBytes(std::string(VX_DATA_ROOT) + "/data");
    std::printf("sounds %.2f MB, data/ %.2f MB\n", sounds / 1048576.0, all / 1048576.0);
    EXPECT_LT(sounds, 25u * 1024 * 1024);
    EXPECT_LT(all, 40u * 1024 * 1024);
}

// RMS in dBFS of every window of `seconds` (stepping by half a window), all channels together.
std::vector<double> windowLevels(const std::vector<std::vector<int>>& planes, int rate, double seconds) {
    const std::size_t window = static_cast<std::size_t>(seconds * rate), frames = planes[0].size();
    std::vector<double> levels;
    for (std::size_t from = 0; from + window <= frames; from += window / 2) {
        double w = 0.0;
        for (const auto& p : planes)
            for (std::size_t i = from; i < from + window; ++i) w += static_cast<double>(p[i]) * p[i];
        levels.push_back(dbfs(std::sqrt(w / static_cast<double>(window * planes.size()))));
    }
    return levels;
}

double levelOf(const std::vector<std::vector<int>>& planes) {
    double w = 0.0;
    for (const auto& p : planes)
        for (int v : p) w += static_cast<double>(v) * v;
    return dbfs(std::sqrt(w / static_cast<double>(planes[0].size() * planes.size())));
}

TEST(ContentAudioMix, TheDeathSoundFillsEverySecondUntilTheWizardRises) {
    // The death screen lasts 9 s; after the sound ends, silence counts.
    const auto death = soxSamples(dataPath("sounds/DEATH01.wav"), 1);
    const auto& s = death[0];
    const std::size_t rate = 22050;
    std::string figures;
    for (std::size_t second = 0; second < 9; ++second) {
        double w = 0.0;
        for (std::size_t i = second * rate; i < (second + 1) * rate && i < s.size(); ++i)
            w += static_cast<double>(s[i]) * s[i];
        const double level = dbfs(std::sqrt(w / rate));
        figures += " " + std::to_string(static_cast<int>(std::lround(level)));
        EXPECT_GT(level, -50.0) << "second " << second << " of the death screen is (nearly) silent";
    }
    std::printf("death sound, RMS of each second in dBFS:%s\n", figures.c_str());
}

TEST(ContentAudioMix, AmbienceSitsUnderTheBattleMusicWhichHasAQuietSection) {
    const auto battle = soxSamples(dataPath("music/FG2.wav"), 2);
    ASSERT_GT(battle[0].size(), 22050u);
    const double music = levelOf(battle);
    for (const char* path : {"sounds/ambient/WIND1.wav", "sounds/ambient/FIRE.wav"}) {
        SCOPED_TRACE(path);
        const auto ambience = soxSamples(dataPath(path), 1);
        ASSERT_GT(ambience[0].size(), 22050u);
        const double level = levelOf(ambience);
        const auto seconds = windowLevels(ambience, 22050, 1.0);
        const double loudest = *std::max_element(seconds.begin(), seconds.end());
        std::printf("%s: %.1f dB under the battle music, loudest second %.1f dB under\n", path, music - level,
                    music - loudest);
        EXPECT_GT(music - level, 7.5);
        EXPECT_LT(music - level, 11.0);
        // Not even the strongest gust or pop stands up to the music.
        EXPECT_GT(music - loudest, 4.0);
    }
    // Heard for a whole visit, the music rests now and then.
    const auto spans = windowLevels(battle, 22050, 6.0);
    const double loud = *std::max_element(spans.begin(), spans.end()),
                 quiet = *std::min_element(spans.begin(), spans.end());
    std::printf("battle music: loudest 6 s %.1f dBFS, quietest %.1f dBFS\n", loud, quiet);
    EXPECT_GT(loud - quiet, 6.0);
}

std::vector<char> bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TempDir {
public:
    TempDir() {
        char templ[] = "/tmp/vx_sound_XXXXXX";
        const char* made = mkdtemp(templ);
        path_ = made ? made : "";
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

TEST(ContentAudioGenerator, TwoRunsWriteTheSameBytes) {
    // Side by side, as the generator runs its groups in threads: hidden shared
    // state would show up as a difference too.
    TempDir a, b;
    ASSERT_FALSE(a.path().empty());
    ASSERT_FALSE(b.path().empty());
    bool okA = false, okB = false;
    std::thread ta([&] { okA = gen::generateSounds(a.path()); });
    std::thread tb([&] { okB = gen::generateSounds(b.path()); });
    ta.join();
    tb.join();
    ASSERT_TRUE(okA);
    ASSERT_TRUE(okB);
    for (const SoundCase& c : kSounds) {
        const auto x = bytesOf(fs::path(a.path()) / c.path);
        const auto y = bytesOf(fs::path(b.path()) / c.path);
        ASSERT_FALSE(x.empty()) << c.path;
        EXPECT_TRUE(x == y) << c.path << " differs between runs";
    }
}

TEST(ContentAudioGenerator, ReportsAFolderItCannotWrite) {
    // A path below a regular file can never become a folder.
    EXPECT_FALSE(gen::generateSounds("/dev/null/data"));
}

}  // namespace
