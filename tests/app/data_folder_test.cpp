// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the data folder from the program's own place, in the build folder
// and in an installed tree, and saying so when there is none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "app/startup_settings.h"
#include "app/win_main.h"
#include "support/gl_test.h"

namespace {

namespace fs = std::filesystem;

// A scratch tree of its own per test, and the working directory given back.
class DataFolderTest : public vxtest::HeadlessTest {
protected:
    // The starting directory is saved before a test can change it. Naming the scratch tree after
    // the running test keeps the tests of this fixture out of each other's folders.
    void SetUp() override {
        HeadlessTest::SetUp();
        startDir_ = fs::current_path();
        root_ = fs::temp_directory_path() /
                (std::string("vx-datafolder-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that broke off before TearDown may have left.
        fs::remove_all(root_);
        fs::create_directories(root_);
        // Resolves links in the temporary path, since current_path() reports the resolved name and
        // the tests compare the two. The folder must exist by now, or canonical() throws.
        root_ = fs::canonical(root_);
    }
    void TearDown() override {
        // Leaves the scratch tree before deleting it, as a test may have ended inside it and some
        // systems refuse to remove a working directory.
        fs::current_path(startDir_);
        fs::remove_all(root_);
        HeadlessTest::TearDown();
    }
    fs::path root_;
    fs::path startDir_;
};

// Both must be relative: joining an absolute path with / drops the left side, and the cases would
// then leave the scratch tree.
const fs::path kGames = VX_INSTALL_GAMESDIR;
const fs::path kData = VX_INSTALL_DATADIR;

TEST_F(DataFolderTest, EntersTheFolderThatHoldsData) {
    // Folders are made before files, so a file's parent has to be listed or implied there. The
    // expected folder is read only when found is true.
    struct Case {
        const char* name;
        std::vector<fs::path> folders;  // made below the root
        std::vector<fs::path> files;
        fs::path program;  // the program's folder below the root
        bool found;
        fs::path expected;  // the working directory then
    } cases[] = {
        {"build folder", {"build/data"}, {}, "build", true, "build"},
        {"installed below a prefix", {"usr" / kData / "data", "usr" / kGames}, {}, "usr" / kGames, true, "usr" / kData},
        {"data next to the program wins",
         {"usr" / kData / "data", "usr" / kGames / "data"},
         {},
         "usr" / kGames,
         true,
         "usr" / kGames},
        {"nothing there", {"usr" / kGames}, {}, "usr" / kGames, false, ""},
        {"a file named data is no folder",
         {"usr" / kGames, "usr" / kData},
         {"usr" / kGames / "data", "usr" / kData / "data"},
         "usr" / kGames,
         false,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root_);
        for (const fs::path& f : c.folders) fs::create_directories(root_ / f);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the search.
        for (const fs::path& f : c.files) std::ofstream(root_ / f) << "x";
        fs::current_path(startDir_);
        // Joining an empty part adds a trailing separator, so the program folder "build" is passed
        // as "<root>/build/".
        backend.programFolder = (root_ / c.program / "").string();
        // Drops the boxes of earlier cases, as a failing case expects exactly one.
        backend.messageBoxes.clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(enterDataFolder(), c.found);
        std::string err = testing::internal::GetCapturedStderr();
        if (c.found) {
            EXPECT_EQ(fs::current_path(), root_ / c.expected);
            EXPECT_TRUE(backend.messageBoxes.empty());
            EXPECT_TRUE(err.empty());
        } else {
            // A failed search must leave the working directory as it was.
            EXPECT_EQ(fs::current_path(), startDir_);
            ASSERT_EQ(backend.messageBoxes.size(), 1u);
            EXPECT_EQ(backend.messageBoxes[0].caption, "ERROR!");
            // Both places looked at are named, tidied, on standard error and in the box.
            for (const fs::path& place : {root_ / c.program / "data", root_ / "usr" / kData / "data"}) {
                EXPECT_NE(err.find(place.string()), std::string::npos) << err;
                EXPECT_NE(backend.messageBoxes[0].text.find(place.string()), std::string::npos);
            }
        }
    }
}

// With no program folder to search from, the failure is still reported both on standard error and
// in one box.
TEST_F(DataFolderTest, UnknownProgramFolderIsSaid) {
    backend.programFolder = "";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(enterDataFolder());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("data folder"), std::string::npos);
    ASSERT_EQ(backend.messageBoxes.size(), 1u);
    EXPECT_EQ(fs::current_path(), startDir_);
}

TEST_F(DataFolderTest, WithoutDataTheProgramEndsBeforeTheDialog) {
    // SetUp left the root empty, so there is no data folder beside the program.
    backend.programFolder = (root_ / "").string();
    // A dialog opened by mistake would get its Launch click and be caught by dialogRan below.
    backend.dialogClicks = {IDC_LAUNCH};
    testing::internal::CaptureStderr();
    EXPECT_EQ(winMain(), 1);
    // The text is not needed, but the capture must be ended, because GoogleTest allows only one on
    // standard error at a time.
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(backend.dialogRan);
    ASSERT_EQ(backend.messageBoxes.size(), 1u);
    EXPECT_EQ(backend.messageBoxes[0].caption, "ERROR!");
}

}  // namespace
