// SPDX-License-Identifier: GPL-3.0-or-later
// The Game object: what it builds, what each frame runs by the game mode,
// revival after death and the order of the teardown.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/startup_settings.h"
#include "app/win_main.h"
#include "game_fixture.h"
#include "scene/terrain.h"
#include "worlds/earth_level.h"
#include "worlds/layer_level.h"
#include "worlds/town_level.h"
#include "worlds/wind_level.h"

namespace gametest {
namespace {

TEST_F(GameTest, FirstFrameShowsTheTitleOnBlackWithNoLevelEntered) {
    Level* levels[5] = {game->townLevel, game->earthLevel, game->waterLevel, game->windLevel, game->fireLevel};
    for (Level* level : levels) {
        EXPECT_EQ(level->getWizard(), game->wizard);
        EXPECT_EQ(level->getCamera(), game->camera);
        EXPECT_EQ(level->soundSystem, game->soundSystem);
    }
    EXPECT_EQ(game->wizard->mode, MODE_TITLE);
    EXPECT_EQ(game->getCurrentLevel(), levels[0]);
    EXPECT_FALSE(game->paused);

    frames(1);
    EXPECT_EQ(game->menu->screen, MODE_TITLE);
    for (Level* level : levels) EXPECT_FALSE(level->isLoaded());
    EXPECT_EQ(game->camera->target.x, game->wizard->position.x);
    EXPECT_EQ(game->camera->target.y, game->wizard->position.y);
    EXPECT_EQ(game->camera->target.z, game->wizard->position.z);
    EXPECT_TRUE(allBlack());
    EXPECT_EQ(backend.swapCount, 1);
}

TEST_F(GameTest, CurrentLevelFollowsTheWorldNumber) {
    const struct {
        int world;
        Level* level;
    } cases[] = {
        {0, game->townLevel}, {1, game->earthLevel}, {2, game->waterLevel}, {3, game->windLevel},
        {4, game->fireLevel}, {5, nullptr},          {-1, nullptr},
    };
    for (const auto& c : cases) {
        game->wizard->world = c.world;
        EXPECT_EQ(game->getCurrentLevel(), c.level) << c.world;
    }
    // Outside 0 to 4 a playing frame runs no level and revives nobody.
    game->wizard->mode = MODE_PLAY;
    game->wizard->deathTimer = -1.0f;
    frames(2);
    EXPECT_EQ(game->wizard->deathTimer, -1.0f);
    EXPECT_EQ(backend.swapCount, 2);
}

TEST_F(GameTest, WorldShowsFromTheThirdPlayingFrameAndTheSkyFromTheFourth) {
    game->wizard->mode = MODE_PLAY;
    Level* town = game->getCurrentLevel();

    // The run's first entry only shows the loading picture: no world yet.
    frames(1);
    EXPECT_FALSE(town->isLoaded());
    EXPECT_EQ(game->wizard->mode, MODE_LOADING);
    EXPECT_EQ(pixel(5, kHeight / 2), (std::array<int, 3>{0, 0, 0}));  // left of the picture

    // The second builds the world and draws nothing of it: the frame is black.
    frames(1);
    EXPECT_TRUE(town->isLoaded());
    EXPECT_EQ(game->wizard->mode, MODE_CINEMATIC);
    EXPECT_TRUE(allBlack());

    // From here on the camera looks along the ground, so the sky shows at the top.
    game->camera->pitch = 5.0f;

    // The third draws the world under a black sky and ticks, which leaves
    // the fog colour for the next clear.
    frames(1);
    EXPECT_EQ(pixel(kWidth / 2, kHeight - 1), (std::array<int, 3>{0, 0, 0}));
    EXPECT_FALSE(allBlack());
    std::array<float, 4> fog = clearColour();
    EXPECT_NEAR(fog[0], 0.7f, 1e-6);
    EXPECT_NEAR(fog[1], 0.79f, 1e-6);
    EXPECT_NEAR(fog[2], 0.7f, 1e-6);

    // The fourth is cleared with it: the sky in the fog colour.
    frames(1);
    std::array<int, 3> sky = pixel(kWidth / 2, kHeight - 1);
    EXPECT_NEAR(sky[0], 178, 3);
    EXPECT_NEAR(sky[1], 201, 3);
    EXPECT_NEAR(sky[2], 178, 3);

    // A front-end frame sets black again.
    game->wizard->mode = MODE_TITLE;
    frames(1);
    EXPECT_EQ(clearColour(), (std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}));
}

TEST_F(GameTest, PauseStillTicksAndDrawsButUpdatesWithZeroSeconds) {
    playInWorld(1);
    Level* earth = game->getCurrentLevel();
    frames(1);
    EXPECT_FLOAT_EQ(earth->frameTime, kStep);

    game->wizard->mode = MODE_PAUSE;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    frames(1);
    EXPECT_TRUE(game->paused);
    EXPECT_EQ(earth->frameTime, 0.0f);
    std::array<float, 4> fog = clearColour();  // the tick ran
    EXPECT_NEAR(fog[0], 0.75f, 1e-6);
    EXPECT_NEAR(fog[2], 1.0f, 1e-6);
    std::array<int, 3> centre = pixel(kWidth / 2, kHeight / 2);  // the world under the fading pause screen
    EXPECT_GT(centre[0] + centre[1] + centre[2], 60);

    // Leaving the pause menu does not resume the world.
    game->wizard->mode = MODE_PLAY;
    frames(1);
    EXPECT_TRUE(game->paused);
    EXPECT_EQ(earth->frameTime, 0.0f);
}

TEST_F(GameTest, EachModeRunsItsPartOfTheLoadedLevel) {
    playInWorld(1);
    Level* earth = game->getCurrentLevel();
    const struct {
        int mode;
        bool ticks, updates;
    } cases[] = {
        {MODE_PLAY, true, true},   {MODE_CINEMATIC, true, true}, {MODE_LOADING, true, true},
        {MODE_DEATH, false, true}, {MODE_TITLE, false, false},   {MODE_CREDITS, false, false},
    };
    // The tick's collision walk stands a monster lifted off the ground back on it.
    Creature* monster = earth->monsters[0];
    for (const auto& c : cases) {
        game->wizard->mode = c.mode;
        earth->frameTime = -1.0f;
        const float standing = earth->terrain->heightAt(monster->position.x, monster->position.z) + monster->radius;
        monster->position.y = standing + 3.0f;
        frames(1);
        EXPECT_EQ(std::fabs(monster->position.y - standing) < 1e-3f, c.ticks) << c.mode;
        EXPECT_EQ(earth->frameTime == kStep, c.updates) << c.mode;
    }
}

TEST_F(GameTest, TheSkyKeepsTheFogColourWhileTheDeathScreenDarkens) {
    playInWorld(1);
    game->camera->pitch = 5.0f;  // looking along the ground: the sky at the top
    frames(2);
    const std::array<int, 3> sky = pixel(kWidth / 2, kHeight - 1);
    ASSERT_GT(sky[2], 200);  // the earth's fog is (0.75, 0.9, 1)
    game->wizard->health = 0;
    frames(1);
    ASSERT_EQ(game->wizard->mode, MODE_DEATH);
    // No tick runs in the death screen; before the veil begins at 1 s the
    // world shows as it was, its sky too, not a black one.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        const std::array<int, 3> now = pixel(kWidth / 2, kHeight - 1);
        ASSERT_NEAR(now[2], sky[2], 3) << "frame " << i << " of the death screen";
    }
}

TEST_F(GameTest, CameraTargetFollowsTheWizardExceptInAFlight) {
    game->wizard->position = Vector3(10.0f, 20.0f, 30.0f);
    const struct {
        int mode;
        bool follows;
    } cases[] = {{MODE_TITLE, true}, {MODE_PLAY, true}, {MODE_DEATH, true}, {MODE_CINEMATIC, false}};
    for (const auto& c : cases) {
        game->camera->target = Vector3(1.0f, 2.0f, 3.0f);
        game->wizard->mode = c.mode;
        game->prepareView();
        EXPECT_EQ(game->camera->target.x, c.follows ? 10.0f : 1.0f) << c.mode;
        // The eye is placed from the target either way.
        EXPECT_NEAR(game->camera->eye.y, game->camera->target.y + 10.0f, 1e-3) << c.mode;
    }
}

TEST_F(GameTest, RevivalWaitsForTheEndOfTheDeathScreen) {
    playInWorld(0);
    Level* town = game->getCurrentLevel();
    game->wizard->health = 0;
    frames(1);
    ASSERT_EQ(game->wizard->mode, MODE_DEATH);

    // The death timer runs out after 5 s; the screen still darkens until 9 s.
    const float step = 0.1f;
    int deathFrames = 0;
    bool timerRanOut = false;
    while (game->wizard->mode == MODE_DEATH && deathFrames < 200) {
        frames(1, step);
        ++deathFrames;
        if (game->wizard->mode != MODE_DEATH) break;
        EXPECT_TRUE(town->isLoaded());
        EXPECT_LE(game->wizard->health, 0);
        timerRanOut = timerRanOut || game->wizard->deathTimer < 0.0f;
    }
    EXPECT_TRUE(timerRanOut);
    EXPECT_NEAR(deathFrames * step, 9.0f, 0.15f);
    // The frame that ended the death screen left the level and revived the wizard.
    EXPECT_EQ(game->wizard->mode, MODE_PLAY);
    EXPECT_FALSE(town->isLoaded());
    EXPECT_EQ(game->wizard->health, game->wizard->maxHealth);
    EXPECT_EQ(game->wizard->deathTimer, 5.0f);

    frames(1);  // entered again from its start
    EXPECT_TRUE(town->isLoaded());
    EXPECT_NE(game->wizard->getState(), STATE_DEAD);
    EXPECT_EQ(game->wizard->mode, MODE_CINEMATIC);
}

// Records when the Game leaves and destroys it.
std::vector<std::string> levelLog;
class RecordingEarthLevel : public EarthLevel {
public:
    ~RecordingEarthLevel() override { levelLog.push_back("destroyed"); }
    void unloadWorld() override {
        levelLog.push_back(wizard && wizard->hasParent() ? "left with the wizard below it" : "left");
        EarthLevel::unloadWorld();
    }
};

TEST_F(GameTest, DestroyingTheGameLeavesALoadedLevelBeforeDestroyingIt) {
    delete game->earthLevel;
    auto* earth = new RecordingEarthLevel;
    earth->setWizard(game->wizard);
    earth->setSoundSystem(game->soundSystem);
    earth->setCamera(game->camera);
    game->earthLevel = earth;
    playInWorld(1);
    levelLog.clear();
    game.reset();
    EXPECT_EQ(levelLog, (std::vector<std::string>{"left with the wizard below it", "destroyed"}));
}

// The whole program from its entry point; nothing may open the sound output
// before the test does.
using ProgramTest = vxtest::HeadlessTest;

TEST_F(ProgramTest, AMissingSoundFileEndsTheProgramAfterItsOneMessage) {
    // Started from a folder whose data/ is empty: the menu's first sound is missing.
    const std::filesystem::path home = std::filesystem::current_path();
    const std::filesystem::path empty = home / "game_test_empty_folder";
    std::filesystem::create_directories(empty / "data");
    std::filesystem::current_path(empty);
    backend.programFolder = (empty / "").string();
    backend.dialogClicks = {IDC_800X600, IDC_FULLSCREEN, IDC_LAUNCH};
    const int code = winMain();
    std::filesystem::current_path(home);
    std::filesystem::remove_all(empty);
    EXPECT_NE(code, 0);
    ASSERT_EQ(backend.messageBoxes.size(), 1u);
    EXPECT_EQ(backend.messageBoxes[0].caption, "ERROR!");
    EXPECT_EQ(backend.messageBoxes[0].text, "Audio file not found! Press OK to exit");
    EXPECT_EQ(backend.swapCount, 0);  // the main loop never ran
    EXPECT_EQ(platform::mainWindow(), nullptr);
    EXPECT_TRUE(backend.cursorVisible);
}


// The child: the program with OpenAL Soft set up without a usable driver;
// prints what it showed and how far it went.
void playWithoutSound(platform::HeadlessBackend& backend) {
    const char* conf = "game_test_no_sound.conf";
    std::ofstream(conf) << "[general]\ndrivers = no-such-driver\n";
    setenv("ALSOFT_CONF", conf, 1);
    backend.dialogClicks = {IDC_800X600, IDC_FULLSCREEN, IDC_LAUNCH};
    int code = winMain();
    std::remove(conf);
    std::string boxes;
    for (const auto& box : backend.messageBoxes) boxes += "[" + box.caption + ": " + box.text + "]";
    for (char& c : boxes)
        if (c == '\n') c = '/';
    std::fprintf(stderr, "code=%d swaps=%d window=%d %s\n", code, backend.swapCount, platform::mainWindow() != nullptr,
                 boxes.c_str());
    std::exit(0);
}

TEST_F(ProgramTest, WithoutASoundDeviceTheGameEndsAfterTheSoundSystemsMessage) {
    // In a child process: OpenAL Soft reads its configuration once.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(playWithoutSound(backend), ::testing::ExitedWithCode(0),
                "code=1 swaps=0 window=0 \\[ERROR!: Unable to create the IDirectMusicLoader8 object!/Press OK to "
                "exit\\]\n");
}

}  // namespace
}  // namespace gametest
