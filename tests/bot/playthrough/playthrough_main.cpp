// The bot's whole play-through: the title, the four element worlds one after
// the other from the hub, then the pause menu's "Quit" and the credits. Runs
// on the headless backend at fixed 1/60 s steps from the folder that holds
// data/, and prints the game time, clicks and deaths of each world.
// Usage: vx_bot_playthrough [--trace] [--first-world WORLD] [WIDTH HEIGHT]
// Exit code 0 when every world was won and the game ended with code 0.
// --first-world plays only that world (1 earth, 2 water, 3 wind, 4 fire)
// and then quits, for the damaged-data runs (scripts/damaged-data-bot.sh).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/hi_res_timer.h"
#include "audio/sound_failure.h"
#include "bot/bot.h"
#include "game/game.h"
#include "platform/headless/headless_backend.h"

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

    for (const auto& box : backend.messageBoxes) std::printf("message: %s: %s\n", box.caption.c_str(), box.text.c_str());
    if (!bot) return code;
    for (const Bot::WorldReport& r : bot->reports)
        std::printf("played: world %d in %.1f s of game time, %d clicks, %d deaths\n", r.world, r.gameSeconds,
                    r.clicks, r.deaths);
    if (!bot->failure.empty()) std::printf("the bot gave up: %s\n", bot->failure.c_str());
    std::printf("whole run: %.1f s of game time; quit %s; exit code %d\n", bot->gameTime,
                bot->quitClicked ? "through the credits" : "not clicked", code);
    if (!bot->failure.empty()) return 3;
    return code == 0 && bot->reports.size() == 1 && bot->quitClicked ? 0 : (code != 0 ? code : 1);
}

}  // namespace

int main(int argc, char** argv) {
    bool trace = argc > 1 && std::strcmp(argv[1], "--trace") == 0;
    int first = trace ? 2 : 1;
    int firstWorld = 0;
    if (argc > first + 1 && std::strcmp(argv[first], "--first-world") == 0) {
        firstWorld = std::atoi(argv[first + 1]);
        first += 2;
    }
    int width = argc > first + 1 ? std::atoi(argv[first]) : 160;
    int height = argc > first + 1 ? std::atoi(argv[first + 1]) : 120;
    if (firstWorld != 0) return playFirstWorld(firstWorld, width, height, trace);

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
        Game game("Vorthanix", false, width, height, 16);
        Bot bot(backend, game, {1, 2, 3, 4});
        bot.trace = trace;
        backend.onPump = [&] { bot.step(); };
        code = game.run();
        backend.onPump = nullptr;
        reports = bot.reports;
        gameTime = bot.gameTime;
        clicks = bot.clicks;
        deaths = bot.deaths;
        failure = bot.failure;
        quitClicked = bot.quitClicked;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    platform::shutdown();

    static const char* const names[] = {"", "earth", "water", "wind", "fire"};
    for (const Bot::WorldReport& r : reports)
        std::printf("%-6s %7.1f s of game time  %4d clicks  %d deaths\n", names[r.world], r.gameSeconds, r.clicks,
                    r.deaths);
    std::printf("whole run: %.1f s of game time, %d clicks, %d deaths, %.1f s on the clock at %d x %d; quit code %d\n",
                gameTime, clicks, deaths, wall, width, height, code);
    bool ok = code == 0 && failure.empty() && reports.size() == 4 && quitClicked;
    if (!failure.empty()) std::printf("the bot gave up: %s\n", failure.c_str());
    return ok ? 0 : 1;
}
