// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer: everything the game needs of the operating system,
// window system, GL context creation, timer, input devices and files.
// Game code calls only these functions (and GL/GLU); the backend behind
// them (SDL2 for the real game on Linux, win32 for the Windows game,
// headless for tests and tools) is chosen by whoever builds the program,
// with setBackend(), before any other call of the layer (one without a
// backend stops the program with a message); the backend also hands the
// sound layer (audio_device.h) its output driver.
//
// Threads: every function of the layer, of its backends and of the sound
// output is called from the program's one main thread, the one that made
// the window; nothing here locks. Only the sound output runs threads of its
// own, which never call back into the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using Result = std::intptr_t;

struct Window;       // a top-level window; owned by the platform layer
struct GLContext;    // a GL rendering context
struct InputDevice;  // a keyboard or mouse device (input_device.h)
struct Image;        // a decoded resource picture, shared (image.h)

// Message kinds, numbered like the window messages they stand in for.
enum : unsigned {
    MSG_NULL = 0x0000,
    MSG_CREATE = 0x0001,
    MSG_DESTROY = 0x0002,
    MSG_SIZE = 0x0005,
    MSG_PAINT = 0x000F,
    MSG_CLOSE = 0x0010,
    MSG_QUIT = 0x0012,
    MSG_ACTIVATEAPP = 0x001C,
    MSG_KEYDOWN = 0x0100,
    MSG_KEYUP = 0x0101,
    MSG_INITDIALOG = 0x0110,
    MSG_COMMAND = 0x0111,
    MSG_MOUSEMOVE = 0x0200,
    MSG_LBUTTONDOWN = 0x0201,
    MSG_LBUTTONUP = 0x0202,
    MSG_RBUTTONDOWN = 0x0204,
    MSG_RBUTTONUP = 0x0205,
    MSG_QUERYNEWPALETTE = 0x030F,
    MSG_PALETTECHANGED = 0x0311,
};

// wParam of MSG_SIZE.
enum : WParam { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1 };

// Window styles.
enum : std::uint32_t {
    STYLE_POPUP = 0x1,
    STYLE_OVERLAPPEDWINDOW = 0x2,
    STYLE_CLIPSIBLINGS = 0x4,
    STYLE_CLIPCHILDREN = 0x8,
};
enum : std::uint32_t {
    EXSTYLE_APPWINDOW = 0x1,
    EXSTYLE_WINDOWEDGE = 0x2,
};

enum ShowCommand { SHOW_SHOW, SHOW_RESTORE, SHOW_MINIMIZE };

// Helpers for the packed parameters of size and mouse messages.
inline LParam makeLParam(int low, int high) {
    return static_cast<LParam>(static_cast<std::uint32_t>((static_cast<std::uint32_t>(high & 0xFFFF) << 16) |
                                                          static_cast<std::uint32_t>(low & 0xFFFF)));
}
inline unsigned loWord(LParam v) { return static_cast<unsigned>(v) & 0xFFFFu; }
inline unsigned hiWord(LParam v) { return (static_cast<unsigned>(v) >> 16) & 0xFFFFu; }
inline int signedLoWord(LParam v) { return static_cast<std::int16_t>(loWord(v)); }
inline int signedHiWord(LParam v) { return static_cast<std::int16_t>(hiWord(v)); }

struct Message {
    Window* window = nullptr;
    unsigned message = MSG_NULL;
    WParam wParam = 0;
    LParam lParam = 0;
};

using WindowProc = Result (*)(Window* window, unsigned message, WParam wParam, LParam lParam);

// lParam of MSG_CREATE points to one of these.
struct CreateStruct {
    void* createParam = nullptr;
};

// ---- process ---------------------------------------------------------------
bool startup();   // in place of CoInitialize
void shutdown();  // in place of CoUninitialize

// Shows a modal message box (or prints to standard error without a display).
void messageBox(Window* owner, const char* text, const char* caption);

// ---- windows ---------------------------------------------------------------
bool registerWindowClass(const char* className, WindowProc proc, const Image* icon);
// Outer size of a window whose client area is width x height.
void adjustWindowRect(int& width, int& height, std::uint32_t style, std::uint32_t exStyle);
// Creates a window; MSG_CREATE (with a CreateStruct) and the first MSG_SIZE are
// dispatched to the class's procedure inside this call. Null on failure.
Window* createWindow(std::uint32_t exStyle, const char* className, const char* title, std::uint32_t style, int x, int y,
                     int width, int height, void* createParam);
void destroyWindow(Window* window);  // MSG_DESTROY is dispatched inside
void showWindow(Window* window, ShowCommand command);
void updateWindow(Window* window);
// Sets the window's title on the window system at every call, also when
// the text is what our record holds (another program may have changed it).
void setWindowText(Window* window, const char* text);
std::string windowText(Window* window);
void setWindowUserData(Window* window, void* data);
void* windowUserData(Window* window);
void setForegroundWindow(Window* window);
void setFocus(Window* window);
void setCapture(Window* window);
void releaseCapture();
Window* capture();
int showCursor(bool show);  // display counter, as the system keeps it
Result defWindowProc(Window* window, unsigned message, WParam wParam, LParam lParam);

// ---- display modes ---------------------------------------------------------
void changeDisplayMode(int width, int height, int bitsPerPixel);  // full screen
void restoreDisplayMode();
int screenWidth();
int screenHeight();

// ---- GL --------------------------------------------------------------------
// The pixel-format request: colour and depth bits. The system may give more.
GLContext* createGLContext(Window* window, int colorBits, int depthBits);
bool makeCurrent(Window* window, GLContext* context);  // null context: none current
void deleteGLContext(GLContext* context);
bool pixelFormatNeedsPalette(Window* window);  // no palette displays exist here
void swapBuffers(Window* window);
void* glProcAddress(const char* name);

// ---- messages --------------------------------------------------------------
// Both pump the backend's events when the queue is empty. No backend waits
// in its pump (SDL and win32 poll, headless runs the test's script), so
// getMessage on an empty queue spins until a message comes: call it once
// peekMessage has found one, as the main loop does.
bool peekMessage(Message* message);  // leaves the message in the queue
bool getMessage(Message* message);   // false for the quit message
void postMessage(Window* window, unsigned message, WParam wParam, LParam lParam);
void postQuitMessage(int exitCode);
// A request from outside to end the program (Ctrl-C in its terminal,
// SIGTERM), which backends turn into this: the main window is asked to
// close, as a window manager would ask, so the game ends through its usual
// close path with code 0; without a window the quit message is posted.
void requestQuit();
void translateMessage(const Message& message);
Result dispatchMessage(const Message& message);
Result sendMessage(Window* window, unsigned message, WParam wParam, LParam lParam);

// ---- timer -----------------------------------------------------------------
bool queryPerformanceFrequency(std::int64_t* frequency);
bool queryPerformanceCounter(std::int64_t* count);

// ---- input devices (in place of DirectInput) -------------------------------
enum class DeviceKind { Keyboard, Mouse, Gamepad };

// 16 bytes, as the mouse snapshot is read.
struct MouseState {
    std::int32_t lX = 0;
    std::int32_t lY = 0;
    std::int32_t lZ = 0;
    std::uint8_t rgbButtons[4] = {0, 0, 0, 0};
};
static_assert(sizeof(MouseState) == 16, "mouse snapshot is 16 bytes");

// A game controller's snapshot: sticks from -32768 (left, up) to 32767
// (right, down), triggers from 0 to 32767, buttons with bit 0x80 while down.
// connected is 0 while no controller is plugged in (everything else reads 0).
enum GamepadButton {
    PAD_A,
    PAD_B,
    PAD_X,
    PAD_Y,
    PAD_BACK,
    PAD_GUIDE,
    PAD_START,
    PAD_LEFT_STICK,
    PAD_RIGHT_STICK,
    PAD_LEFT_SHOULDER,
    PAD_RIGHT_SHOULDER,
    PAD_UP,
    PAD_DOWN,
    PAD_LEFT,
    PAD_RIGHT,
    PAD_BUTTONS
};
struct GamepadState {
    std::int16_t leftX = 0, leftY = 0, rightX = 0, rightY = 0;
    std::int16_t leftTrigger = 0, rightTrigger = 0;
    std::uint8_t buttons[PAD_BUTTONS] = {};
    std::uint8_t connected = 0;
};

bool createInputSystem();  // false when no input device system exists
void releaseInputSystem();
InputDevice* createInputDevice(DeviceKind kind, Window* window, bool exclusive);
bool acquireDevice(InputDevice* device);
void unacquireDevice(InputDevice* device);
// Reads the snapshot: 256 key bytes (bit 0x80 = down, indexed by key number),
// a MouseState or a GamepadState. False when the device is lost. A gamepad
// device stands for whichever controller is plugged in: it is created where
// the system can read game controllers at all, and reads as not connected
// until one is there (plugged in or out while the game runs).
bool deviceState(InputDevice* device, void* data, std::size_t size);
void releaseInputDevice(InputDevice* device);

// ---- files -----------------------------------------------------------------
// Opens a path relative to the working directory; '\' separates directories.
std::FILE* openFile(const char* path, const char* mode);
std::string nativePath(const char* path);
// Whether the path names a regular file (links followed), and its size in
// bytes. False for a folder, a device or a pipe: reading those may block or
// never end, so the game's readers take them as unreadable.
bool regularFile(const char* path, std::uint64_t* size = nullptr);

// The folder that holds the running program, in UTF-8, ending in a
// separator; empty when the system cannot tell.
std::string executableFolder();
// Whether the path (UTF-8) names an existing folder.
bool folderExists(const std::string& path);
// Makes the folder the working directory; false when it cannot be entered.
bool setWorkingFolder(const std::string& path);
// The folder for the player's settings, in UTF-8, ending in a separator:
// $XDG_CONFIG_HOME/vorthanix/ (else ~/.config/vorthanix/) on Linux,
// %APPDATA%\Vorthanix\ on Windows. It need not exist yet. Empty when the
// system names none.
std::string settingsFolder();

}  // namespace platform
