// SPDX-License-Identifier: GPL-3.0-or-later
// The input system over the headless backend's scripted devices.
#include <gtest/gtest.h>

#include "input/input_system.h"
#include "platform/keys.h"
#include "support/gl_test.h"

namespace {

// Checks how scripted keyboard and mouse changes turn into the key, button and motion answers of
// InputSystem. A test changes the backend, calls update() to read the devices into the input
// system's snapshot, and then queries that snapshot, so a change shows only after the next
// update(). The fixture's own InputSystem is brought up by start(); the missing-device test builds
// a new one for each case instead. Shutdown has to come before the base class's teardown.
class InputSystemTest : public vxtest::HeadlessTest {
protected:
    // Leaves the input system initialised, acquired and read once, so a test's later changes are
    // measured against a first snapshot. A failed ASSERT returns from this helper only; the
    // calling test carries on.
    void start(int flags = INPUT_KEYBOARD | INPUT_MOUSE) {
        ASSERT_TRUE(input.init(nullptr, nullptr, flags));
        input.acquireAll();
        input.update();
    }
    void TearDown() override {
        input.shutdown();  // while the backend is still installed
        HeadlessTest::TearDown();
    }
    InputSystem input;
};

// Every key the controls read, by name and by the number the controls use.
struct KeyCase {
    unsigned code;
    unsigned number;
};
// The numbers are written out so that a changed DIK_ constant fails the test: DIK_UP has to stay
// 200.
const KeyCase kControlKeys[] = {
    {DIK_F1, 59},  {DIK_F2, 60},           {DIK_F3, 61},        {DIK_F4, 62},       {DIK_F5, 63},    {DIK_F6, 64},
    {DIK_F7, 65},  {DIK_F8, 66},           {DIK_F12, 88},       {DIK_W, 17},        {DIK_S, 31},     {DIK_A, 30},
    {DIK_D, 32},   {DIK_RETURN, 28},       {DIK_ADD, 78},       {DIK_SUBTRACT, 74}, {DIK_SPACE, 57}, {DIK_ESCAPE, 1},
    {DIK_UP, 200}, {DIK_NUMPADENTER, 156}, {DIK_RCONTROL, 157}, {DIK_DELETE, 211},
};

TEST_F(InputSystemTest, HeldKeyReadsDownOnlyAtItsOwnNumber) {
    start();
    for (const KeyCase& k : kControlKeys) {
        SCOPED_TRACE(k.number);
        EXPECT_EQ(k.code, k.number);
        // Releases the previous case's key; otherwise the count of held keys below would pass 1
        // from the second case on.
        backend.keys.fill(0);
        backend.pressKey(static_cast<int>(k.number), true);
        input.update();
        EXPECT_TRUE(input.isKeyDown(k.number));
        EXPECT_FALSE(input.isKeyUp(k.number));
        int down = 0;
        // Asking for all 256 numbers catches a key that also shows up under another key's number.
        for (unsigned c = 0; c < 256; ++c) down += input.isKeyDown(c) ? 1 : 0;
        EXPECT_EQ(down, 1);
        EXPECT_EQ(input.keyboard->keys[k.number], 0x80);
    }
    // Numbers beyond the snapshot are neither down nor up, never an over-read.
    backend.keys.fill(0x80);
    input.update();
    // With every key held, a number cut to eight bits would show: 256 would become 0 and read as
    // down.
    EXPECT_FALSE(input.isKeyDown(256));
    EXPECT_FALSE(input.isKeyUp(256 + DIK_UP));
}

TEST_F(InputSystemTest, AcquireAndUnacquireClearTheSnapshot) {
    start();
    backend.pressKey(DIK_UP, true);
    backend.pressKey(DIK_SPACE, true);
    input.update();
    ASSERT_TRUE(input.isKeyDown(DIK_UP));

    input.acquireAll();  // the keys are still held, but nothing is read yet
    for (unsigned c = 0; c < 256; ++c) EXPECT_TRUE(input.isKeyUp(c)) << c;
    input.update();
    EXPECT_TRUE(input.isKeyDown(DIK_SPACE));

    // No update() follows, so the keys read up because the call itself cleared the snapshot,
    // though the backend still holds them.
    input.unacquireAll();
    EXPECT_TRUE(input.isKeyUp(DIK_SPACE));
    EXPECT_TRUE(input.isKeyUp(DIK_UP));
}

TEST_F(InputSystemTest, MissingDevicesAnswerNeitherUpNorDown) {
    struct Case {
        bool inputSystem, keyboard, mouse;
        int flags;
        bool initResult, hasKeyboard, hasMouse;
    };
    // Only a missing input system makes init() fail; an absent device, or flags of 0, still gives
    // true and leaves that device's pointer null.
    const Case cases[] = {
        {true, true, true, INPUT_KEYBOARD | INPUT_MOUSE, true, true, true},
        {true, false, true, INPUT_KEYBOARD | INPUT_MOUSE, true, false, true},
        {true, true, false, INPUT_KEYBOARD | INPUT_MOUSE, true, true, false},
        {true, true, true, INPUT_KEYBOARD, true, true, false},
        {true, true, true, INPUT_MOUSE, true, false, true},
        {true, true, true, 0, true, false, false},
        {false, true, true, INPUT_KEYBOARD | INPUT_MOUSE, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inputSystem << c.keyboard << c.mouse << " flags " << c.flags);
        backend.hasInputSystem = c.inputSystem;
        backend.hasKeyboard = c.keyboard;
        backend.hasMouse = c.mouse;
        backend.keys.fill(0);
        backend.pressKey(DIK_A, true);
        backend.mouseButtons = {0x80, 0, 0, 0};

        // Hides the fixture's member, so each case starts without devices from the one before.
        InputSystem input;
        EXPECT_EQ(input.init(nullptr, nullptr, c.flags), c.initResult);
        input.acquireAll();
        backend.moveMouse(5, -7);
        input.update();
        EXPECT_EQ(input.keyboard != nullptr, c.hasKeyboard);
        EXPECT_EQ(input.mouse != nullptr, c.hasMouse);
        EXPECT_EQ(input.isKeyDown(DIK_A), c.hasKeyboard);
        // Without a keyboard even the untouched B is not up, which tells a missing device from a
        // released key.
        EXPECT_EQ(input.isKeyUp(DIK_B), c.hasKeyboard);
        EXPECT_FALSE(input.isKeyUp(DIK_A));
        EXPECT_EQ(input.isButtonDown(0), c.hasMouse);
        EXPECT_EQ(input.isButtonUp(1), c.hasMouse);
        EXPECT_FALSE(input.isButtonUp(0));
        // Starting at 99 proves that both values are written, as 0, even when there is no mouse.
        int dx = 99, dy = 99;
        input.getMouseMovement(dx, dy);
        EXPECT_EQ(dx, c.hasMouse ? 5 : 0);
        EXPECT_EQ(dy, c.hasMouse ? -7 : 0);
        // Cases without a mouse leave their motion unread; cleared here, it cannot add to the next
        // case's 5 and -7.
        backend.mouseDX = backend.mouseDY = 0;
        input.shutdown();
        EXPECT_FALSE(input.isKeyDown(DIK_A));
        EXPECT_FALSE(input.isButtonDown(0));
    }
}

// Motion between two reads adds up: 3 - 10 gives -7 and 4 + 2 gives 6.
TEST_F(InputSystemTest, MotionIsRelativeToThePreviousRead) {
    start();
    int dx = 0, dy = 0;
    backend.moveMouse(3, 4);
    backend.moveMouse(-10, 2);
    input.update();
    input.getMouseMovement(dx, dy);
    EXPECT_EQ(dx, -7);
    EXPECT_EQ(dy, 6);
    input.update();  // no motion in between
    input.getMouseMovement(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    // Buttons beyond the four are neither down nor up.
    backend.mouseButtons = {0, 0x80, 0, 0x80};
    input.update();
    EXPECT_TRUE(input.isButtonUp(0));
    EXPECT_TRUE(input.isButtonDown(1));
    EXPECT_TRUE(input.isButtonDown(3));
    EXPECT_FALSE(input.isButtonDown(4));
    EXPECT_FALSE(input.isButtonUp(4));
}

TEST_F(InputSystemTest, LostDeviceKeepsItsLastSnapshotUntilAReadSucceeds) {
    start();
    backend.pressKey(DIK_W, true);
    backend.mouseButtons = {0x80, 0, 0, 0};
    backend.moveMouse(12, 0);
    input.update();

    // The window loses the foreground while W and the left button are held;
    // the one re-acquire of each update fails.
    backend.devicesLost = true;
    backend.reacquireFails = true;
    // Both are released while the device is lost, so the snapshot and the backend now disagree and
    // a kept snapshot can be told from a fresh read.
    backend.pressKey(DIK_W, false);
    backend.mouseButtons = {0, 0, 0, 0};
    for (int frame = 0; frame < 3; ++frame) {
        input.update();
        EXPECT_TRUE(input.isKeyDown(DIK_W));
        EXPECT_TRUE(input.isButtonDown(0));
        int dx = -1, dy = -1;
        input.getMouseMovement(dx, dy);  // no read, so no motion: the cursor must not drift
        EXPECT_EQ(dx, 0);
        EXPECT_EQ(dy, 0);
    }

    // Back in the foreground: the first read fails (the device was lost), the
    // one acquire succeeds and the repeated read gives the fresh snapshot.
    backend.devicesLost = false;
    backend.reacquireFails = false;
    backend.pressKey(DIK_S, true);
    input.update();
    EXPECT_TRUE(input.isKeyUp(DIK_W));
    EXPECT_TRUE(input.isKeyDown(DIK_S));
    EXPECT_TRUE(input.isButtonUp(0));
}

TEST_F(InputSystemTest, ShutdownReleasesEverythingAndInitWorksAgain) {
    start();
    input.shutdown();
    // A second shutdown in a row has to be harmless, since TearDown also calls it after tests that
    // have already shut down.
    input.shutdown();
    EXPECT_EQ(input.keyboard, nullptr);
    EXPECT_EQ(input.mouse, nullptr);
    EXPECT_FALSE(input.directInput);
    backend.pressKey(DIK_F12, true);
    // F12 is already held here, so the update() inside start() is enough to read it.
    start();
    EXPECT_TRUE(input.isKeyDown(DIK_F12));
}

}  // namespace
