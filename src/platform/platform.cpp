// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/image.h"

namespace platform {

namespace {

// Keeps the window classes, the open windows and one message queue in a single shared State, and
// hands native work to the Backend given to setBackend. A class must be registered before
// createWindow can use it. Posted messages wait in the queue until getMessage takes them out;
// dispatchMessage then passes them through sendMessage to the window's procedure, while
// sendMessage called directly skips the queue. Window pointers are mostly checked against the list
// of live windows before use, so a call for a destroyed window does nothing. Input, display, timer
// and GL calls are thin forwards, and the file helpers at the end work without the State.
struct WindowClass {
    WindowProc proc = nullptr;
    const Image* icon = nullptr;
};

struct State {
    Backend* backend = nullptr;
    std::map<std::string, WindowClass> classes;
    // Owns the windows, in order of creation. Being on this list is what makes a window live, and
    // the pointers handed out elsewhere end with the entry.
    std::vector<std::unique_ptr<Window>> windows;
    std::deque<Message> queue;
    Window* capture = nullptr;
    // Starts at 0, which shows the cursor; below 0 hides it.
    int cursorCount = 0;
};

State& state() {
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static State s;
    return s;
}

// Every call that reaches the backend needs one. A call before setBackend
// (or after setBackend(nullptr)) is a fault of the program: it is told and
// stopped here instead of failing later at a null pointer.
Backend& be() {
    Backend* b = state().backend;
    if (!b) {
        std::fputs("platform: a platform call came with no backend set (setBackend first)\n", stderr);
        std::abort();
    }
    return *b;
}

// Compares addresses only and never reads through the pointer, so null or a destroyed window may
// be passed.
bool isLiveWindow(Window* window) {
    for (auto& w : state().windows)
        if (w.get() == window) return true;
    return false;
}

}  // namespace

void setBackend(Backend* backend) { state().backend = backend; }
Backend* backend() { return state().backend; }

// The oldest window still open. When it is destroyed, the next oldest takes its place.
Window* mainWindow() { return state().windows.empty() ? nullptr : state().windows.front().get(); }

bool startup() { return be().startup(); }

void shutdown() {
    State& s = state();
    // Native windows go while the backend is still up. The procedures get no MSG_DESTROY here,
    // unlike in destroyWindow.
    for (auto& w : s.windows) be().destroyNativeWindow(w.get());
    be().shutdown();
    s.classes.clear();
    s.windows.clear();
    s.queue.clear();
    s.capture = nullptr;
    s.cursorCount = 0;
}

void messageBox(Window* owner, const char* text, const char* caption) {
    be().messageBox(owner, text ? text : "", caption ? caption : "");
}

// The icon is kept as a pointer and used again by each createWindow of the class, so the image
// must outlive those calls. A name can be registered once; a second try returns false and leaves
// the first entry as it was.
bool registerWindowClass(const char* className, WindowProc proc, const Image* icon) {
    if (!className || !proc) return false;
    State& s = state();
    if (s.classes.count(className)) return false;  // already registered
    // The backend comes first, so a class it refuses is not recorded and the name stays free for
    // another try.
    if (!be().registerWindowClass(className, icon)) return false;
    s.classes[className] = WindowClass{proc, icon};
    return true;
}

void adjustWindowRect(int& width, int& height, std::uint32_t, std::uint32_t) {
    // Window decorations belong to the window manager here: the window we
    // ask for is its client area.
    (void)width;
    (void)height;
}

Window* createWindow(std::uint32_t, const char* className, const char* title, std::uint32_t style, int, int, int width,
                     int height, void* createParam) {
    State& s = state();
    auto cls = s.classes.find(className ? className : "");
    if (cls == s.classes.end()) return nullptr;
    auto window = std::make_unique<Window>();
    window->className = cls->first;
    window->proc = cls->second.proc;
    window->title = title ? title : "";
    window->fullScreen = (style & STYLE_POPUP) != 0;
    if (!be().createNativeWindow(window.get(), window->fullScreen, width, height)) return nullptr;
    if (cls->second.icon) be().setWindowIcon(window.get(), cls->second.icon);
    Window* w = window.get();
    // Listed before MSG_CREATE goes out, because calls the procedure makes on its window would be
    // ignored if it were not live yet.
    s.windows.push_back(std::move(window));

    // cs lives on this stack frame, so the procedure has to take createParam out while it handles
    // MSG_CREATE and not keep the LParam.
    CreateStruct cs;
    cs.createParam = createParam;
    Result created = w->proc(w, MSG_CREATE, 0, reinterpret_cast<LParam>(&cs));
    if (created == -1) {  // the procedure refused the window
        destroyWindow(w);
        return nullptr;
    }
    int dw = 0, dh = 0;
    // The size comes from the drawable and not from the width and height asked for, as the two can
    // differ.
    be().drawableSize(w, dw, dh);
    w->clientWidth = dw;
    w->clientHeight = dh;
    sendMessage(w, MSG_SIZE, SIZE_RESTORED, makeLParam(dw, dh));
    return w;
}

void destroyWindow(Window* window) {
    State& s = state();
    // A window procedure may destroy its window while handling MSG_DESTROY:
    // the nested call does nothing, the outer one finishes the job.
    if (!isLiveWindow(window) || window->destroying) return;
    window->destroying = true;
    // The window is still live and its native side still exists here, so the procedure can use
    // both for its last work.
    window->proc(window, MSG_DESTROY, 0, 0);
    // Otherwise capture would go on returning a pointer to a deleted window.
    if (s.capture == window) s.capture = nullptr;
    be().destroyNativeWindow(window);
    // Messages still queued for it are dropped.
    s.queue.erase(std::remove_if(s.queue.begin(), s.queue.end(),
                                 [window](const Message& m) { return m.window == window; }),
                  s.queue.end());
    // Last, since this frees the Window: the steps above still use it, and the pointer is dead for
    // every caller from here on.
    s.windows.erase(std::remove_if(s.windows.begin(), s.windows.end(),
                                   [window](const std::unique_ptr<Window>& w) { return w.get() == window; }),
                    s.windows.end());
}

void showWindow(Window* window, ShowCommand command) {
    if (!isLiveWindow(window)) return;
    // Tells a window that comes into view from one already there. A first show or a return from
    // minimized sends the restored size; showing a visible window again sends no MSG_SIZE.
    bool wasShown = window->visible && !window->minimized;
    be().showWindow(window, command);
    window->visible = true;
    window->minimized = command == SHOW_MINIMIZE;
    if (command == SHOW_MINIMIZE) {
        // No size is measured, and sendMessage leaves the client size alone for SIZE_MINIMIZED, so
        // the last real size is kept.
        sendMessage(window, MSG_SIZE, SIZE_MINIMIZED, 0);
    } else if (!wasShown) {
        int dw = 0, dh = 0;
        be().drawableSize(window, dw, dh);
        window->clientWidth = dw;
        window->clientHeight = dh;
        sendMessage(window, MSG_SIZE, SIZE_RESTORED, makeLParam(dw, dh));
    }
}

void updateWindow(Window* window) {
    // Paints at once through the procedure, ahead of whatever waits in the queue.
    if (isLiveWindow(window)) sendMessage(window, MSG_PAINT, 0, 0);
}

void setWindowText(Window* window, const char* text) {
    if (!isLiveWindow(window)) return;
    // Set on the window every time, even when our record already holds the
    // text: another program may have changed the window's own title.
    window->title = text ? text : "";
    be().setWindowText(window, window->title.c_str());
}

std::string windowText(Window* window) { return isLiveWindow(window) ? window->title : std::string(); }

void setWindowUserData(Window* window, void* data) {
    if (isLiveWindow(window)) window->userData = data;
}

void* windowUserData(Window* window) { return isLiveWindow(window) ? window->userData : nullptr; }

void setForegroundWindow(Window* window) {
    if (isLiveWindow(window)) be().setForegroundWindow(window);
}

void setFocus(Window* window) {
    if (isLiveWindow(window)) be().setFocus(window);
}

void setCapture(Window* window) {
    if (!isLiveWindow(window)) return;
    state().capture = window;
    be().setCapture(window);
}

void releaseCapture() {
    if (!state().capture) return;
    state().capture = nullptr;
    be().releaseCapture();
}

Window* capture() { return state().capture; }

// Calls add up, so each hide needs its own show: from 0, two hides give -2, and one show gives -1,
// still hidden. The new count is returned.
int showCursor(bool show) {
    State& s = state();
    s.cursorCount += show ? 1 : -1;
    be().showCursor(s.cursorCount >= 0);
    return s.cursorCount;
}

Result defWindowProc(Window* window, unsigned message, WParam, LParam) {
    // Closing asks the window to go; everything else needs no default work.
    if (message == MSG_CLOSE) destroyWindow(window);
    return 0;
}

void changeDisplayMode(int width, int height, int bitsPerPixel) { be().changeDisplayMode(width, height, bitsPerPixel); }
void restoreDisplayMode() { be().restoreDisplayMode(); }
int screenWidth() { return be().screenWidth(); }
int screenHeight() { return be().screenHeight(); }

GLContext* createGLContext(Window* window, int colorBits, int depthBits) {
    return isLiveWindow(window) ? be().createGLContext(window, colorBits, depthBits) : nullptr;
}
bool makeCurrent(Window* window, GLContext* context) { return be().makeCurrent(window, context); }
void deleteGLContext(GLContext* context) {
    if (context) be().deleteGLContext(context);
}
bool pixelFormatNeedsPalette(Window*) { return false; }
void swapBuffers(Window* window) {
    if (isLiveWindow(window)) be().swapBuffers(window);
}
void* glProcAddress(const char* name) { return name ? be().glProcAddress(name) : nullptr; }

bool peekMessage(Message* message) {
    State& s = state();
    // Events are pumped only when nothing waits, so queued messages are used up first.
    if (s.queue.empty()) be().pumpEvents();
    if (s.queue.empty()) return false;
    // The message is copied but stays at the front. Until getMessage removes it, another peek
    // gives the same one.
    if (message) *message = s.queue.front();
    return true;
}

bool getMessage(Message* message) {
    State& s = state();
    while (s.queue.empty()) be().pumpEvents();  // pumpEvents never blocks: this spins until a message comes
    Message m = s.queue.front();
    s.queue.pop_front();
    if (message) *message = m;
    // False only for MSG_QUIT, which ends a loop of the form while (getMessage(&m)). The quit
    // message is still copied out, with the exit code in wParam.
    return m.message != MSG_QUIT;
}

// The window is not checked here, but dispatchMessage checks it on delivery. A message that names
// no window can be read from the queue but reaches no procedure.
void postMessage(Window* window, unsigned message, WParam wParam, LParam lParam) {
    state().queue.push_back(Message{window, message, wParam, lParam});
}

void postQuitMessage(int exitCode) {
    // Goes to the back, so messages posted earlier are handled before the loop ends. The cast
    // through intptr_t keeps the sign: -1 can be cast back to -1.
    state().queue.push_back(Message{nullptr, MSG_QUIT, static_cast<WParam>(static_cast<std::intptr_t>(exitCode)), 0});
}

void requestQuit() {
    // With a window open this is only a request: its procedure gets MSG_CLOSE and decides, and
    // defWindowProc would destroy the window. Without one, the quit message is posted directly.
    if (Window* w = mainWindow())
        postMessage(w, MSG_CLOSE, 0, 0);
    else
        postQuitMessage(0);
}

void translateMessage(const Message&) {}

Result dispatchMessage(const Message& message) {
    if (!message.window || !isLiveWindow(message.window)) return 0;
    return sendMessage(message.window, message.message, message.wParam, message.lParam);
}

Result sendMessage(Window* window, unsigned message, WParam wParam, LParam lParam) {
    if (!isLiveWindow(window) || !window->proc) return 0;
    // The new size is stored before the procedure runs, so it already finds clientWidth and
    // clientHeight up to date. Minimizing carries no size and must not overwrite them.
    if (message == MSG_SIZE && wParam != SIZE_MINIMIZED) {
        window->clientWidth = static_cast<int>(loWord(lParam));
        window->clientHeight = static_cast<int>(hiWord(lParam));
    }
    return window->proc(window, message, wParam, lParam);
}

// Queued, not sent, so the window's stored size changes only on dispatch. The size is measured
// now: two calls at different sizes deliver two messages, each with its own.
void postSizeMessage(Window* window, bool minimized) {
    if (!isLiveWindow(window)) return;
    if (minimized) {
        postMessage(window, MSG_SIZE, SIZE_MINIMIZED, 0);
        return;
    }
    int dw = 0, dh = 0;
    be().drawableSize(window, dw, dh);
    postMessage(window, MSG_SIZE, SIZE_RESTORED, makeLParam(dw, dh));
}

bool queryPerformanceFrequency(std::int64_t* frequency) { return be().queryPerformanceFrequency(frequency); }
bool queryPerformanceCounter(std::int64_t* count) { return be().queryPerformanceCounter(count); }

bool createInputSystem() { return be().createInputSystem(); }
void releaseInputSystem() { be().releaseInputSystem(); }
InputDevice* createInputDevice(DeviceKind kind, Window* window, bool exclusive) {
    return be().createInputDevice(kind, window, exclusive);
}
bool acquireDevice(InputDevice* device) { return device && be().acquireDevice(device); }
void unacquireDevice(InputDevice* device) {
    if (device) be().unacquireDevice(device);
}
bool deviceState(InputDevice* device, void* data, std::size_t size) {
    return device && data && be().deviceState(device, data, size);
}
void releaseInputDevice(InputDevice* device) {
    if (device) be().releaseInputDevice(device);
}

// Turns each backslash into a slash, so data\maps becomes data/maps. Null gives an empty string.
std::string nativePath(const char* path) {
    std::string p = path ? path : "";
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

std::FILE* openFile(const char* path, const char* mode) {
    if (!path || !mode) return nullptr;
    return std::fopen(nativePath(path).c_str(), mode);
}

// False for a null path, a folder, a missing file or a size that cannot be read. size may be null
// and is written only on success. The error_code overloads report failure without throwing.
bool regularFile(const char* path, std::uint64_t* size) {
    if (!path) return false;
    std::error_code ec;
    const std::filesystem::path file(nativePath(path));
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    if (ec) return false;
    if (size) *size = bytes;
    return true;
}

std::string executableFolder() { return be().executableFolder(); }

std::string settingsFolder() { return be().settingsFolder(); }

// Folder paths are UTF-8 (what executableFolder gives on every system).
bool folderExists(const std::string& path) {
    std::error_code ec;
    // An empty path is false, and so is a path that cannot be examined, since the error only lands
    // in ec.
    return !path.empty() && std::filesystem::is_directory(std::filesystem::u8path(path), ec);
}

// Changes the folder of the whole process, so relative paths given to openFile and regularFile
// resolve against it from then on.
bool setWorkingFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::u8path(path), ec);
    return !ec;
}

}  // namespace platform
