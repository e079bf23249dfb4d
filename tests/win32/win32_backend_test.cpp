// SPDX-License-Identifier: GPL-3.0-or-later
// The win32 backend under Wine on a virtual display: a real window with its
// WGL context, native events arriving as the layer's messages, the counter,
// DirectInput devices, and the dialog resource matching the game's template.
#include <gtest/gtest.h>

#include "platform/win32/win32_backend.h"

#include <GL/gl.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/startup_settings.h"
#include "platform/dialog.h"
#include "platform/image.h"
#include "platform/input_device.h"
#include "platform/win32/native_window.h"

namespace {

using namespace platform;

// Shared by the whole file because the window procedure is a plain function and cannot reach the
// fixture; SetUp empties it for the next test.
std::vector<Message> received;

// Answers 0 to everything and never destroys the window, so MSG_CLOSE leaves it open.
Result recordingProc(Window* window, unsigned message, WParam wParam, LParam lParam) {
    received.push_back(Message{window, message, wParam, lParam});
    return 0;
}

// The backend must be installed before startup, and the "Engine" class registered before open()
// can use it. TearDown shuts the platform down while the backend is still installed.
class Win32BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        received.clear();
        setBackend(&backend);
        ASSERT_TRUE(startup());
        ASSERT_TRUE(registerWindowClass("Engine", recordingProc, loadIconResource(129)));
    }
    void TearDown() override {
        platform::shutdown();
        setBackend(nullptr);
    }
    Window* open(int width, int height) {
        return createWindow(0, "Engine", "test", STYLE_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr);
    }
    // Dispatches what is queued, as the game's loop does.
    void drain() {
        Message m;
        // Peeking first keeps getMessage from waiting on an empty queue, so the loop ends once
        // everything queued has been dispatched.
        while (peekMessage(&m)) {
            getMessage(&m);
            dispatchMessage(m);
        }
    }
    Win32Backend backend;
};

TEST_F(Win32BackendTest, WindowHasTheClientSizeAskedForAndAWglContextThatDraws) {
    Window* w = open(320, 240);
    ASSERT_NE(w, nullptr);
    // Nothing has been drained yet, so both messages must have reached the procedure during
    // createWindow itself.
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[0].message, MSG_CREATE);
    EXPECT_EQ(received[1].message, MSG_SIZE);
    EXPECT_EQ(loWord(received[1].lParam), 320u);
    EXPECT_EQ(hiWord(received[1].lParam), 240u);
    // The class's icon resource is the window's, large and small.
    EXPECT_NE(GetClassLongPtrA(hwndOf(w), GCLP_HICON), 0u);
    EXPECT_NE(SendMessageA(hwndOf(w), WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageA(hwndOf(w), WM_GETICON, ICON_SMALL, 0), 0);

    GLContext* context = createGLContext(w, 16, 16);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(makeCurrent(w, context));
    // The 16-bit request is only a request: at least that is what we get.
    GLint red = 0, depth = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    // Five bits is the share of red in a common 16-bit colour format.
    EXPECT_GE(red, 5);
    EXPECT_GE(depth, 16);
    EXPECT_NE(glProcAddress("glActiveTextureARB"), nullptr);
    EXPECT_NE(glProcAddress("glMultiTexCoord2fARB"), nullptr);
    EXPECT_NE(glProcAddress("glClear"), nullptr);  // GL 1.1 comes from opengl32 itself

    glViewport(0, 0, 320, 240);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    // Read before swapBuffers, since the back buffer's contents are undefined after a swap. The
    // point is the middle of the 320 x 240 area.
    glReadPixels(160, 120, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    swapBuffers(w);
    // Taken down in reverse order: the context is made non-current, then deleted, and its window
    // goes last.
    makeCurrent(w, nullptr);
    deleteGLContext(context);
    destroyWindow(w);
    EXPECT_EQ(received.back().message, MSG_DESTROY);
}

TEST_F(Win32BackendTest, NativeEventsArriveAsTheLayersMessages) {
    Window* w = open(200, 100);
    ASSERT_NE(w, nullptr);
    HWND hwnd = hwndOf(w);
    struct Case {
        UINT native;
        WPARAM wParam;
        LPARAM lParam;
        unsigned message;
        WParam expectedW;
        LParam expectedL;
    };
    // Key codes pass through unchanged, and F10, which Windows sends as a system key, must arrive
    // as a plain MSG_KEYDOWN. The MK_LBUTTON state is dropped, so that case expects 0. The -5
    // checks that a negative coordinate keeps its sign when packed.
    const Case cases[] = {
        {WM_KEYDOWN, VK_F12, 0, MSG_KEYDOWN, 0x7B, 0},
        {WM_KEYUP, VK_ESCAPE, 0, MSG_KEYUP, 0x1B, 0},
        {WM_SYSKEYDOWN, VK_F10, 0, MSG_KEYDOWN, 0x79, 0},
        {WM_MOUSEMOVE, 0, MAKELPARAM(10, 20), MSG_MOUSEMOVE, 0, makeLParam(10, 20)},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 40), MSG_LBUTTONDOWN, 0, makeLParam(30, 40)},
        {WM_RBUTTONUP, 0, MAKELPARAM(-5, 7), MSG_RBUTTONUP, 0, makeLParam(-5, 7)},  // left of the window, captured
        {WM_ACTIVATEAPP, FALSE, 0, MSG_ACTIVATEAPP, 0, 0},
        {WM_CLOSE, 0, 0, MSG_CLOSE, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.native);
        // Messages left from creating the window or from the previous case are dispatched first,
        // so that the clear removes them from the record.
        drain();
        received.clear();
        PostMessageA(hwnd, c.native, c.wParam, c.lParam);
        drain();
        bool found = false;
        // Searches the whole record because the system may add messages of its own. Every message
        // of the expected kind must carry the expected values.
        for (const Message& m : received)
            if (m.message == c.message) {
                found = true;
                EXPECT_EQ(m.window, w);
                EXPECT_EQ(m.wParam, c.expectedW);
                EXPECT_EQ(m.lParam, c.expectedL);
            }
        EXPECT_TRUE(found);
    }
    // Closing is the game's decision: the window is still there.
    EXPECT_TRUE(IsWindow(hwnd));
    destroyWindow(w);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(Win32BackendTest, AClassTheSystemRefusesIsNotRegistered) {
    // Class names are at most 256 characters long.
    EXPECT_FALSE(registerWindowClass(std::string(300, 'x').c_str(), recordingProc, nullptr));
    // The refused name must not be remembered by the layer either, so creating a window of that
    // class fails too.
    EXPECT_EQ(createWindow(0, std::string(300, 'x').c_str(), "test", STYLE_POPUP, 0, 0, 10, 10, nullptr), nullptr);
}

TEST_F(Win32BackendTest, PerformanceCounterCountsRealTime) {
    std::int64_t frequency = 0, before = 0, after = 0;
    ASSERT_TRUE(queryPerformanceFrequency(&frequency));
    ASSERT_GT(frequency, 0);
    ASSERT_TRUE(queryPerformanceCounter(&before));
    Sleep(100);
    ASSERT_TRUE(queryPerformanceCounter(&after));
    double seconds = static_cast<double>(after - before) / static_cast<double>(frequency);
    // The bounds lie loosely round the 0.1 s sleep to allow for timer rounding and a busy machine,
    // yet a frequency wrong by a factor of ten would give 0.01 s or 1 s and fail.
    EXPECT_GT(seconds, 0.09);
    EXPECT_LT(seconds, 0.5);
}

TEST_F(Win32BackendTest, DirectInputGivesAKeyboardAndAMouseWithTheirSnapshotSizes) {
    Window* w = open(200, 100);
    ASSERT_TRUE(createInputSystem());
    InputDevice* keyboard = createInputDevice(DeviceKind::Keyboard, w, false);
    InputDevice* mouse = createInputDevice(DeviceKind::Mouse, w, false);
    ASSERT_NE(keyboard, nullptr);
    ASSERT_NE(mouse, nullptr);
    unsigned char keys[256];
    MouseState state;
    // A snapshot of the wrong size is refused, never written past its end.
    EXPECT_FALSE(deviceState(keyboard, keys, 16));
    EXPECT_FALSE(deviceState(mouse, &state, 256));
    // Devices go before the input system that made them, and the window they were created for goes
    // last.
    releaseInputDevice(keyboard);
    releaseInputDevice(mouse);
    releaseInputSystem();
    destroyWindow(w);
}

// Plays the player on the running start-up dialog, from a timer that its
// modal loop dispatches: the pictures, the radio groups and the check box
// of the resource, the cancel command, and Launch.
struct DialogPlayer {
    static inline bool facesShown = false;
    static inline bool openAfterCancel = false;
    static inline RECT client = {}, launch = {};
    static void CALLBACK step(HWND, UINT, UINT_PTR timer, DWORD) {
        HWND dialog = FindWindowA(nullptr, "Vorthanix");
        if (!dialog) return;
        KillTimer(nullptr, timer);
        GetClientRect(dialog, &client);
        GetWindowRect(GetDlgItem(dialog, 1), &launch);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&launch), 2);
        facesShown = SendDlgItemMessageA(dialog, 1001, BM_GETIMAGE, IMAGE_BITMAP, 0) != 0 &&
                     SendDlgItemMessageA(dialog, 1, BM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
        SendDlgItemMessageA(dialog, 1002, BM_CLICK, 0, 0);  // 800 x 600
        SendDlgItemMessageA(dialog, 1005, BM_CLICK, 0, 0);  // 32 bits
        SendDlgItemMessageA(dialog, 1007, BM_CLICK, 0, 0);  // full screen off
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);      // Escape
        openAfterCancel = IsWindow(dialog) && IsWindowVisible(dialog);
        SendDlgItemMessageA(dialog, 1, BM_CLICK, 0, 0);  // Launch
    }
};

TEST_F(Win32BackendTest, TheDialogResourceRunsTheGamesDialogProcedure) {
    const int faceIds[7] = {106, 107, 108, 104, 105, 109, 110};  // as the entry point loads them
    for (int i = 0; i < 7; ++i) dialogFaces[i] = loadBitmapResource(faceIds[i]);
    startupSettings = StartupSettings{};
    UINT_PTR timer = SetTimer(nullptr, 0, 50, DialogPlayer::step);
    Result result = dialogBox(settingsDialogTemplate(), settingsDialogProc, 0);
    KillTimer(nullptr, timer);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(DialogPlayer::facesShown);
    EXPECT_TRUE(DialogPlayer::openAfterCancel);
    EXPECT_EQ(startupSettings.width, 800);
    EXPECT_EQ(startupSettings.height, 600);
    EXPECT_EQ(startupSettings.bitsPerPixel, 32);
    EXPECT_FALSE(startupSettings.fullScreen);

    // The client area is the background picture's size, whatever the
    // system's dialog font, and Launch sits at its place on the picture.
    HBITMAP background = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(103));
    BITMAP picture = {};
    ASSERT_TRUE(background && GetObjectA(background, sizeof picture, &picture));
    DeleteObject(background);
    EXPECT_EQ(DialogPlayer::client.right, picture.bmWidth);
    EXPECT_EQ(DialogPlayer::client.bottom, picture.bmHeight);
    const DialogControl* ok = nullptr;
    for (const DialogControl& c : settingsDialogTemplate().controls)
        if (c.id == 1) ok = &c;
    ASSERT_NE(ok, nullptr);
    const int units = settingsDialogTemplate().height;
    EXPECT_EQ(DialogPlayer::launch.top, MulDiv(ok->y, picture.bmHeight, units));
    EXPECT_EQ(DialogPlayer::launch.bottom - DialogPlayer::launch.top, MulDiv(ok->height, picture.bmHeight, units));
}

// Answers the message box of the next test: reads its caption and text
// back as the system shows them, then presses its button.
struct MessageBoxReader {
    static inline std::wstring caption, text;
    static void CALLBACK step(HWND, UINT, UINT_PTR timer, DWORD) {
        HWND box = GetForegroundWindow();
        wchar_t buffer[256] = {};
        if (!box || !GetDlgItemTextW(box, 0xFFFF, buffer, 256)) return;  // the text control of a message box
        KillTimer(nullptr, timer);
        text = buffer;
        GetWindowTextW(box, buffer, 256);
        caption = buffer;
        SendMessageW(box, WM_COMMAND, IDOK, 0);
    }
};

TEST_F(Win32BackendTest, AMessageBoxShowsUtf8TextAsTheSystemsOwnCharacters) {
    // A data folder below "Spiele äöß 魔法", as data_folder.cpp names it.
    const char* text = "Looked for C:\\Spiele \xc3\xa4\xc3\xb6\xc3\x9f \xe9\xad\x94\xe6\xb3\x95\\data";
    const wchar_t* shown = L"Looked for C:\\Spiele \u00e4\u00f6\u00df \u9b54\u6cd5\\data";
    EXPECT_EQ(utf16(text), shown);
    EXPECT_EQ(utf16(""), L"");
    EXPECT_EQ(utf16(nullptr), L"");

    UINT_PTR timer = SetTimer(nullptr, 0, 50, MessageBoxReader::step);
    messageBox(nullptr, text, "Fehler \xc3\xbc");
    KillTimer(nullptr, timer);
    EXPECT_EQ(MessageBoxReader::text, shown);
    EXPECT_EQ(MessageBoxReader::caption, L"Fehler \u00fc");
}

// What the dialog resource in the program holds, read from its DLGTEMPLATEEX.
struct ResourceControl {
    int id;
    std::string className;
    DWORD style;
    int x, y, width, height;
};

// Returns the word after the field. A number takes two words, an empty text just its zero word,
// and "OK" three.
const WORD* skipText(const WORD* p) {  // a 0xFFFF-prefixed number or a zero-ended UTF-16 text
    if (*p == 0xFFFF) return p + 2;
    while (*p) ++p;
    return p + 1;
}

std::string classOf(const WORD* p) {
    // 0x0080 and 0x0082 are the system's numbers for the button and static classes. Any other
    // number becomes "?", which matches no expected name.
    if (*p == 0xFFFF) return p[1] == 0x0080 ? "BUTTON" : p[1] == 0x0082 ? "STATIC" : "?";
    std::string s;
    for (; *p; ++p) s += static_cast<char>(*p);
    return s;
}

std::vector<ResourceControl> dialogResource(int id, int& width, int& height) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_DIALOG));
    if (!found) return {};
    const auto* base = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    auto word = [](const BYTE* b) { return static_cast<WORD>(b[0] | (b[1] << 8)); };
    auto dword = [](const BYTE* b) { return static_cast<DWORD>(b[0] | (b[1] << 8) | (b[2] << 16) | (b[3] << 24)); };
    int count = word(base + 16);
    width = static_cast<short>(word(base + 22));
    height = static_cast<short>(word(base + 24));
    const WORD* p = reinterpret_cast<const WORD*>(base + 26);
    p = skipText(skipText(skipText(p)));  // menu, class, title
    p += 3;                               // point size, weight, italic and charset
    p = skipText(p);                      // typeface
    std::vector<ResourceControl> controls;
    for (int i = 0; i < count; ++i) {
        const BYTE* item =
            reinterpret_cast<const BYTE*>((reinterpret_cast<std::uintptr_t>(p) + 3) & ~std::uintptr_t(3));
        ResourceControl c;
        c.style = dword(item + 8);
        c.x = static_cast<short>(word(item + 12));
        c.y = static_cast<short>(word(item + 14));
        c.width = static_cast<short>(word(item + 16));
        c.height = static_cast<short>(word(item + 18));
        c.id = static_cast<int>(dword(item + 20));
        const WORD* q = reinterpret_cast<const WORD*>(item + 24);
        c.className = classOf(q);
        q = skipText(skipText(q));  // class, text
        p = q + 1 + *q / 2;         // creation data
        controls.push_back(c);
    }
    return controls;
}

TEST(Win32DialogResource, HoldsTheGamesTemplateControlForControl) {
    int width = 0, height = 0;
    std::vector<ResourceControl> resource = dialogResource(103, width, height);
    DialogTemplate t = settingsDialogTemplate();
    ASSERT_EQ(t.resourceId, 103);
    EXPECT_EQ(width, t.width);
    EXPECT_EQ(height, t.height);
    // Must stop the test on a mismatch, because the loop uses one index for both lists. Comparing
    // by position also checks the controls' order, on which tabbing and radio groups depend.
    ASSERT_EQ(resource.size(), t.controls.size());
    for (std::size_t i = 0; i < resource.size(); ++i) {
        const ResourceControl& r = resource[i];
        const DialogControl& c = t.controls[i];
        SCOPED_TRACE(c.id);
        EXPECT_EQ(r.id, c.id);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
        // WS_GROUP marks the first control of a group, which sets the bounds within which radio
        // buttons exclude each other.
        EXPECT_EQ((r.style & WS_GROUP) != 0, c.groupStart);
        // The button type is a number in the low bits of the style, so it is masked out and
        // compared whole, not tested bit by bit.
        DWORD type = r.style & BS_TYPEMASK;
        switch (c.kind) {
        case ControlKind::Picture:
            EXPECT_EQ(r.className, "STATIC");
            EXPECT_EQ(r.style & SS_TYPEMASK, static_cast<DWORD>(SS_BITMAP));
            break;
        case ControlKind::PushButton:
            EXPECT_EQ(r.className, "BUTTON");
            EXPECT_EQ(type, static_cast<DWORD>(BS_PUSHBUTTON));
            break;
        case ControlKind::AutoRadioButton:
            EXPECT_EQ(type, static_cast<DWORD>(BS_AUTORADIOBUTTON));
            break;
        case ControlKind::AutoCheckBox:
            EXPECT_EQ(type, static_cast<DWORD>(BS_AUTOCHECKBOX));
            break;
        }
        // Pictures are left out because static controls give the low style bits other meanings;
        // theirs was checked through SS_TYPEMASK.
        if (c.kind != ControlKind::Picture) {
            EXPECT_TRUE(r.style & BS_BITMAP);
        }
    }
    // Every face and the icon are real resources of the program too.
    for (int id = 103; id <= 110; ++id) {
        // Resource ids are separate for each type, so 103 can name both the dialog and a bitmap.
        HBITMAP b = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
        EXPECT_NE(b, nullptr) << id;
        if (b) DeleteObject(b);
    }
    // Zero sizes with LR_DEFAULTSIZE ask for the system's standard icon size.
    EXPECT_NE(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(129), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE), nullptr);
}

}  // namespace
