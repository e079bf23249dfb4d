// SPDX-License-Identifier: GPL-3.0-or-later
// The opening of an element world played with no input at all: the Game
// runs the flight, hands over, and the world's monsters come on their own.
#include <cstdio>

#include "game_fixture.h"

namespace gametest {
namespace {

using OpeningTest = GameTest;

// The first rock monster stands close to the earth start: the player must
// still have a moment after the flight before its first blow, at the frame
// rates of a fast machine and of software drawing alike.
TEST_F(OpeningTest, EarthsFirstBlowLandsWellAfterTheFlight) {
    for (float step : {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 15.0f}) {
        SCOPED_TRACE(step);
        Level::firstEntrySeen = false;
        game.reset(new Game("Vorthanix", false, kWidth, kHeight, 16));
        game->wizard->world = 1;
        game->wizard->mode = MODE_PLAY;
        float clock = 0.0f, flightEnd = -1.0f, firstBlow = -1.0f;
        bool entered = false;
        while (clock < 40.0f && firstBlow < 0.0f) {
            frames(1, step);
            if (!entered) {
                entered = game->getCurrentLevel()->isLoaded();
                continue;
            }
            clock += step;
            if (flightEnd < 0.0f && game->wizard->mode == MODE_PLAY) flightEnd = clock;
            if (game->wizard->health < game->wizard->maxHealth) firstBlow = clock;
        }
        std::printf("earth at %.0f frames a second: flight ends at %.2f s, first blow at %.2f s\n", 1.0f / step,
                    flightEnd, firstBlow);
        ASSERT_GT(flightEnd, 0.0f) << "the flight never ended";
        // It does come, but only after the player has had a moment.
        ASSERT_GT(firstBlow, 0.0f) << "the monster never arrived";
        EXPECT_GE(firstBlow - flightEnd, 3.0f);
    }
}

}  // namespace
}  // namespace gametest
