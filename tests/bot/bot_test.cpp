// SPDX-License-Identifier: GPL-3.0-or-later
// The bot plays the game from the title through the wind world (whose sand
// storms come to the wizard, the shortest of the four) and back to the hub,
// then quits through the pause menu and the credits. The four worlds one
// after the other: scripts/bot-playthrough.sh; the long soak: scripts/soak.sh.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "app/hi_res_timer.h"
#include "bot/bot.h"
#include "game/game.h"
#include "support/gl_test.h"
#include "worlds/level.h"

namespace {

class BotTest : public vxtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        hiResTimerState::reset();
        Level::firstEntrySeen = false;
        backend.secondsPerSwap = 1.0 / 60.0;  // fixed steps
        ASSERT_TRUE(Engine::registerWindowClass(nullptr, nullptr, nullptr));
    }
};

TEST_F(BotTest, WinsTheWindWorldThenQuitsThroughTheCredits) {
    Game game("Vorthanix", false, 160, 120, 16);  // small: the software renderer fills few pixels
    Bot bot(backend, game, {3});
    bot.trace = std::getenv("VX_BOT_TRACE") != nullptr;
    backend.onPump = [&] { bot.step(); };
    EXPECT_EQ(game.run(), 0);
    EXPECT_EQ(bot.failure, "");
    EXPECT_TRUE(bot.quitClicked);
    ASSERT_EQ(bot.reports.size(), 1u);
    EXPECT_EQ(bot.reports[0].world, 3);
    for (const Bot::WorldReport& r : bot.reports)
        std::printf("world %d: %.1f s of game time, %d clicks, %d deaths\n", r.world, r.gameSeconds, r.clicks,
                    r.deaths);
    std::printf("whole run: %.1f s of game time, %d clicks, %d deaths\n", bot.gameTime, bot.clicks, bot.deaths);
}

// The soak's play: the wizard stands among the storms until it falls, the
// world starts again, and the bot then wins it and quits as before.
TEST_F(BotTest, InASoakFallsOnceInTheWindWorldThenWinsIt) {
    Game game("Vorthanix", false, 160, 120, 16);
    Bot bot(backend, game, {3});
    bot.soakSeconds = 1.0f;  // past the world's share at once: the one fall only
    backend.onPump = [&] { bot.step(); };
    EXPECT_EQ(game.run(), 0);
    EXPECT_EQ(bot.failure, "");
    EXPECT_TRUE(bot.quitClicked);
    ASSERT_EQ(bot.reports.size(), 1u);
    EXPECT_EQ(bot.reports[0].world, 3);
    EXPECT_EQ(bot.reports[0].deaths, 1);
    EXPECT_EQ(bot.deaths, 1);
}

}  // namespace
