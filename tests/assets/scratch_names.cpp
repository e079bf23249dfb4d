// SPDX-License-Identifier: GPL-3.0-or-later
// Each test writes its files into a folder of its own: the tests of this
// program run in parallel under CTest, and many use the same file names.
#include <gtest/gtest.h>

#include "support/asset_files.h"

namespace {

std::string currentTestName() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return "shared";
    std::string name = std::string(test->test_suite_name()) + "_" + test->name();
    for (char& c : name) {
        if (c == '.' || c == '/') c = '_';
    }
    return name;
}

const bool installed = (fx::scratchName = currentTestName, true);

}  // namespace
