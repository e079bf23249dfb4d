// The bot's whole play-through: the title, the four element worlds one after
// the other from the hub, then the pause menu's "Quit" and the credits. Runs
// on the headless backend at fixed 1/60 s steps from the folder that holds
// data/, and prints the game time, clicks and deaths of each world.
// Usage: vx_bot_playthrough [--trace] [WIDTH HEIGHT]
// Exit code 0 when every world was won and the game ended with code 0.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/hi_res_timer.h"
#include "bot/bot.h"
#include "game/game.h"
#include "platform/headless/headless_backend.h"

int main(int argc, char** argv) {
    bool trace = argc > 1 && std::strcmp(argv[1], "--trace") == 0;
    int first = trace ? 2 : 1;
    int width = argc > first + 1 ? std::atoi(argv[first]) : 160;
    int height = argc > first + 1 ? std::atoi(argv[first + 1]) : 120;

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
