// SPDX-License-Identifier: GPL-3.0-or-later
// The new player's bot, which sees only the frames, gets from the title
// through the town onto each world's pad and into that world. The long runs
// through the worlds: scripts/new-player-bot.sh.
#include <gtest/gtest.h>

#include <string>

#include "actors/wizard.h"
#include "app/hi_res_timer.h"
#include "bot/new_player_bot.h"
#include "game/game.h"
#include "support/gl_test.h"
#include "worlds/level.h"

namespace {

// Game seconds from the start to the world's flight: the title, the town's
// flight and the walk to the farthest pad take about 40.
const float kEnterLimit = 90.0f;

const char* const kNames[] = {"", "earth", "water", "wind", "fire"};

// One world a case, each in a game of its own.
class NewPlayerBotTest : public vxtest::HeadlessTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        hiResTimerState::reset();
        Level::firstEntrySeen = false;
        backend.secondsPerSwap = 1.0 / 60.0;  // fixed steps
        ASSERT_TRUE(Engine::registerWindowClass(nullptr, nullptr, nullptr));
    }
};

TEST_P(NewPlayerBotTest, FromTheTitleIntoTheWorldThroughItsPad) {
    const int world = GetParam();
    {
        Game game("Vorthanix", false, 320, 240, 16);  // enough pixels to tell a pad at a distance
        NewPlayerBot bot(backend, game.window, {world});
        int entered = 0;
        float seconds = 0.0f;
        backend.onPump = [&] {
            bot.step();
            if (game.wizard->world != 0 && entered == 0) {
                entered = game.wizard->world;
                seconds = bot.gameTime;
                platform::postQuitMessage(0);
            }
            if (bot.gameTime > kEnterLimit && entered == 0) platform::postQuitMessage(0);
        };
        game.run();
        backend.onPump = nullptr;
        EXPECT_EQ(entered, world) << kNames[world] << ": no world after " << bot.gameTime << " s, " << bot.clicks
                                  << " clicks";
        EXPECT_EQ(bot.failure, "") << kNames[world];
        std::printf("%s entered after %.1f s of game time, %d clicks\n", kNames[world], seconds, bot.clicks);
    }
}

INSTANTIATE_TEST_SUITE_P(EachWorld, NewPlayerBotTest, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kNames[info.param]); });

}  // namespace
