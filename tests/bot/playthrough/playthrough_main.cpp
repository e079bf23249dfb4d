// SPDX-License-Identifier: GPL-3.0-or-later
// The bot's whole play-through: the title, the four element worlds one after
// the other from the hub, then the pause menu's "Quit" and the credits. Runs
// on the headless backend at fixed 1/60 s steps from the folder that holds
// data/, and prints the game time, clicks and deaths of each world.
// With --soak the bot lets the wizard fall in each world until the run has
// lasted that many minutes of game time (see Bot::soakSeconds), and the
// resident memory and the heap in use are printed after each world, each
// death and each minute of game time ("rss: ..." lines).
// --first-world plays only that world (1 earth, 2 water, 3 wind, 4 fire)
// and then quits, for the damaged-data runs (scripts/damaged-data-bot.sh).
// Usage: vx_bot_playthrough [--trace] [--soak MINUTES | --first-world WORLD] [WIDTH HEIGHT]
// Exit code 0 when every world was won, the game ended with code 0 and a
// soak lasted its minutes (--first-world: see playFirstWorld).
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "actors/wizard.h"
#include "app/hi_res_timer.h"
#include "audio/sound_failure.h"
#include "bot/bot.h"
#include "game/game.h"
#include "platform/headless/headless_backend.h"
#include "support/process_memory.h"

namespace {

// Game seconds after which a first-world run that has not ended is given up
// (beyond the bot's own limits for the world and for the walk in the hub).
const float kFirstWorldRunLimit = 1500.0f;

// One world and the quit. The Game starts and fails as the program's entry
// starts it after the dialog: a thrown text is shown as its "ERROR!" box, a
// sound failure has shown its own, and either ends the run with code 1.
// Prints "message: CAPTION: TEXT" for every box shown, the world's report,
// the bot's reason when it gave up and the exit code. Exit code 0 when the
// world was won and the game quit through the credits with code 0, 1 when
// the game ended on its message, 3 when the bot gave up.
int playFirstWorld(int world, int width, int height, bool trace) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // lines show as they come, also into a log file
    platform::HeadlessBackend backend;
    platform::setBackend(&backend);
    backend.secondsPerSwap = 1.0 / 60.0;
    Engine::registerWindowClass(nullptr, nullptr, nullptr);
    std::unique_ptr<Game> game;
    std::unique_ptr<Bot> bot;
    int code = 1;
    try {
        game = std::make_unique<Game>("Vorthanix", false, width, height, 16);
        bot = std::make_unique<Bot>(backend, *game, std::vector<int>{world});
        bot->trace = trace;
        backend.onPump = [&] {
            if (bot->gameTime > kFirstWorldRunLimit) bot->failure = "the run took longer than the limit";
            bot->step();
        };
        code = game->run();
    } catch (const char* text) {
        platform::messageBox(nullptr, text, "ERROR!");
    } catch (const SoundFailure&) {
    }
    backend.onPump = nullptr;
    game.reset();
    platform::shutdown();

    for (const auto& box : backend.messageBoxes)
        std::printf("message: %s: %s\n", box.caption.c_str(), box.text.c_str());
    if (!bot) return code;
    for (const Bot::WorldReport& r : bot->reports)
        std::printf("played: world %d in %.1f s of game time, %d clicks, %d deaths\n", r.world, r.gameSeconds, r.clicks,
                    r.deaths);
    if (!bot->failure.empty()) std::printf("the bot gave up: %s\n", bot->failure.c_str());
    std::printf("whole run: %.1f s of game time; quit %s; exit code %d\n", bot->gameTime,
                bot->quitClicked ? "through the credits" : "not clicked", code);
    if (!bot->failure.empty()) return 3;
    return code == 0 && bot->reports.size() == 1 && bot->quitClicked ? 0 : (code != 0 ? code : 1);
}


const char* const kWorldNames[] = {"hub", "earth", "water", "wind", "fire"};

struct Options {
    bool trace = false;
    float soakMinutes = 0.0f;
    int firstWorld = 0;
    int width = 160;
    int height = 120;
};

Options parse(int argc, char** argv) {
    Options o;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0) o.trace = true;
        if (std::strcmp(argv[i], "--soak") == 0 && i + 1 < argc) o.soakMinutes = std::strtof(argv[++i], nullptr);
        if (std::strcmp(argv[i], "--first-world") == 0 && i + 1 < argc) o.firstWorld = std::atoi(argv[++i]);
    }
    if (i + 1 < argc) {
        o.width = std::atoi(argv[i]);
        o.height = std::atoi(argv[i + 1]);
    }
    return o;
}

long residentMegabytes() { return static_cast<long>(testsupport::residentBytes() / (1024 * 1024)); }

#ifdef __SANITIZE_ADDRESS__
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// The bytes the program holds from the heap (Mesa's included): unlike the
// resident memory it leaves out what the allocator keeps after a free, and
// under AddressSanitizer its quarantine.
long heapMegabytes() {
#ifdef __SANITIZE_ADDRESS__
    const size_t bytes = __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    const size_t bytes = info.uordblks + info.hblkhd;
#endif
    return static_cast<long>(bytes / (1024 * 1024));
}

// Prints the resident memory at the moments a soak watches: each minute of
// game time, each world won and each death.
class MemoryWatch {
public:
    explicit MemoryWatch(const Bot& bot) : bot_(bot) {}

    void check(int world) {
        if (bot_.gameTime >= 60.0f * static_cast<float>(minute_ + 1))
            print("minute " + std::to_string(++minute_), world);
        if (bot_.reports.size() > worlds_) {
            print(std::string("won ") + kWorldNames[bot_.reports[worlds_].world], world);
            ++worlds_;
        }
        if (bot_.deaths > deaths_) print("death " + std::to_string(++deaths_), world);
    }

    void print(const std::string& moment, int world) const {
        std::printf("rss: %-10s %7.1f s of game time  in %-5s  heap %4ld MB  resident %5ld MB\n", moment.c_str(),
                    bot_.gameTime, kWorldNames[world >= 0 && world <= 4 ? world : 0], heapMegabytes(),
                    residentMegabytes());
        std::fflush(stdout);
    }

private:
    const Bot& bot_;
    int minute_ = 0;
    size_t worlds_ = 0;
    int deaths_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    if (options.firstWorld != 0)
        return playFirstWorld(options.firstWorld, options.width, options.height, options.trace);
    platform::HeadlessBackend backend;
    platform::setBackend(&backend);
    backend.secondsPerSwap = 1.0 / 60.0;
    Engine::registerWindowClass(nullptr, nullptr, nullptr);
    const auto start = std::chrono::steady_clock::now();
    int code = -1;
    std::vector<Bot::WorldReport> reports;
    float gameTime = 0.0f;
    int clicks = 0, deaths = 0;
    std::string failure;
    bool quitClicked = false;
    {
        Game game("Vorthanix", false, options.width, options.height, 16);
        Bot bot(backend, game, {1, 2, 3, 4});
        bot.trace = options.trace;
        bot.soakSeconds = options.soakMinutes * 60.0f;
        bot.worldTimeLimit += bot.soakSeconds / 4.0f;  // a careless spell, then the win
        MemoryWatch watch(bot);
        backend.onPump = [&] {
            bot.step();
            if (options.soakMinutes > 0.0f) watch.check(game.wizard->world);
        };
        code = game.run();
        backend.onPump = nullptr;
        if (options.soakMinutes > 0.0f) watch.print("end", 0);
        reports = bot.reports;
        gameTime = bot.gameTime;
        clicks = bot.clicks;
        deaths = bot.deaths;
        failure = bot.failure;
        quitClicked = bot.quitClicked;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    platform::shutdown();

    for (const Bot::WorldReport& r : reports)
        std::printf("%-6s %7.1f s of game time  %4d clicks  %d deaths\n", kWorldNames[r.world], r.gameSeconds, r.clicks,
                    r.deaths);
    std::printf("whole run: %.1f s of game time, %d clicks, %d deaths, %.1f s on the clock at %d x %d; quit code %d\n",
                gameTime, clicks, deaths, wall, options.width, options.height, code);
    bool ok = code == 0 && failure.empty() && reports.size() == 4 && quitClicked;
    if (!failure.empty()) std::printf("the bot gave up: %s\n", failure.c_str());
    if (gameTime < options.soakMinutes * 60.0f) {
        std::printf("the soak ended short of its %.0f minutes\n", options.soakMinutes);
        ok = false;
    }
    return ok ? 0 : 1;
}
