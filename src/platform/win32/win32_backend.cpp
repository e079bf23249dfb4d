// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/win32_backend.h"

#include "platform/image.h"
#include "platform/win32/native_window.h"

#include <objbase.h>
#include <cstdlib>
#include <windowsx.h>

#include <GL/gl.h>

namespace platform {

// Carries the platform layer's windows, GL contexts, message boxes, display modes, clock and
// folders over to Win32 and WGL. Native messages come in through pumpEvents, which hands them to
// the window procedure; that finds the layer's window in the handle's user data and posts a layer
// message instead of calling the game. A window class has to be registered before a window is
// created, and a window before its GL context. The handle and device context sit in a NativeWindow
// that hangs from the layer's window between creation and destruction.
struct GLContext {
    // Borrowed from the window, which releases it; deleteGLContext frees only rc.
    HDC dc = nullptr;
    HGLRC rc = nullptr;
    bool intervalSet = false;  // the swap interval is set the first time it is current
};

namespace {

// Null until WM_NCCREATE has stored the pointer, and again once destroyNativeWindow has cleared
// it, so callers test the result.
Window* windowOfHandle(HWND hwnd) { return reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)); }

// Posts a message of the layer for the window; the common code drops the
// ones of windows it does not know yet or any more.
void post(HWND hwnd, unsigned message, WParam wParam, LParam lParam) {
    if (Window* w = windowOfHandle(hwnd)) postMessage(w, message, wParam, lParam);
}

bool isMouseMessage(UINT message) {
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
           message == WM_RBUTTONDOWN || message == WM_RBUTTONUP;
}

// The default stands for the key-up messages, so callers pass only messages they have already
// sorted out as mouse or key ones.
unsigned layerMessageOf(UINT message) {
    switch (message) {
    case WM_MOUSEMOVE:
        return MSG_MOUSEMOVE;
    case WM_LBUTTONDOWN:
        return MSG_LBUTTONDOWN;
    case WM_LBUTTONUP:
        return MSG_LBUTTONUP;
    case WM_RBUTTONDOWN:
        return MSG_RBUTTONDOWN;
    case WM_RBUTTONUP:
        return MSG_RBUTTONUP;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return MSG_KEYDOWN;
    default:
        return MSG_KEYUP;
    }
}

// The native window procedure: what the game's window procedure needs
// becomes a posted message of the layer, dispatched by the game's loop.
LRESULT CALLBACK nativeWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: {
        // The last argument of CreateWindowExA arrives here; storing it now lets the messages that
        // follow during creation find their window.
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        // DefWindowProcA has to answer this one: it stores the title, and a result of FALSE would
        // abort the creation.
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    case WM_CLOSE:
        post(hwnd, MSG_CLOSE, 0, 0);  // the game decides; the window stays until it is destroyed
        return 0;
    case WM_SIZE:
        // Passes on only whether the window is minimised; the client size itself is read through
        // drawableSize.
        if (Window* w = windowOfHandle(hwnd)) postSizeMessage(w, wParam == SIZE_MINIMIZED);
        return 0;
    case WM_PAINT: {
        // This pair marks the window as painted; without it Windows would keep sending WM_PAINT.
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        post(hwnd, MSG_PAINT, 0, 0);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;  // GL draws every pixel
    case WM_ACTIVATEAPP:
        post(hwnd, MSG_ACTIVATEAPP, wParam ? 1 : 0, 0);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // The virtual key code goes on as it is, while the repeat flags in lParam are dropped, so
        // a held key arrives as a row of MSG_KEYDOWN.
        post(hwnd, layerMessageOf(message), static_cast<WParam>(wParam), 0);
        // Alt+F4 still closes; F10 and Alt alone would open the absent window menu.
        if ((message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) && wParam != VK_F10 && wParam != VK_MENU)
            return DefWindowProcA(hwnd, message, wParam, lParam);
        return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits itself, so they are masked off before comparing: 0xF102
        // still matches SC_KEYMENU, 0xF100. Answering 0 keeps the menu loop and the screen saver
        // from starting.
        if ((wParam & 0xFFF0) == SC_KEYMENU || (wParam & 0xFFF0) == SC_SCREENSAVE) return 0;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    default:
        if (isMouseMessage(message)) {
            // These macros keep the sign: a captured pointer 5 pixels left of the client area
            // gives -5 and not 65531.
            post(hwnd, layerMessageOf(message), 0, makeLParam(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// Needs a current context, since wglGetProcAddress finds nothing without one; makeCurrent calls it
// after its first success with a context.
void setSwapInterval() {
    using SwapInterval = BOOL(WINAPI*)(int);
    auto swapInterval =
        reinterpret_cast<SwapInterval>(reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT")));
    if (!swapInterval) return;  // the system has no say: not an error
    // Adaptive where offered, else every refresh: the controls act once a frame.
    if (!swapInterval(-1)) swapInterval(1);
}

}  // namespace

// Converts in two passes, one to measure and one to fill. Null or empty text and a failed
// measurement give an empty string.
std::wstring utf16(const char* utf8) {
    if (!utf8 || !*utf8) return {};
    // The length -1 means up to and including the terminating null, so "abc" gives n = 4 and the
    // resize at the end leaves 3.
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (n <= 0) return {};
    std::wstring text(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &text[0], n);
    text.resize(static_cast<std::size_t>(n - 1));  // without the terminating null
    return text;
}

Win32Backend::Win32Backend() = default;

// shutdown may have run before; it leaves the class list empty and comStarted_ false, so a second
// run does nothing.
Win32Backend::~Win32Backend() { shutdown(); }

bool Win32Backend::startup() {
    // A thread that already has COM gets S_FALSE, which counts as success and needs its own
    // CoUninitialize too.
    comStarted_ = SUCCEEDED(CoInitialize(nullptr));
    return comStarted_;
}

void Win32Backend::shutdown() {
    // Windows keeps a class that still has a window, so the windows have to be destroyed before
    // this.
    for (const std::string& name : classes_) UnregisterClassA(name.c_str(), programInstance());
    classes_.clear();
    // COM is started per thread, so this belongs on the thread that called startup.
    if (comStarted_) CoUninitialize();
    comStarted_ = false;
}

void Win32Backend::messageBox(Window* owner, const char* text, const char* caption) {
    // The player needs the pointer to answer the box: the exclusive mouse
    // would keep every click.
    for (InputDevice* d : devices_) unacquireDevice(d);
    // ShowCursor moves a counter; the step up here is matched by the step down after the box, so
    // cursorShown_ stays true to it.
    if (!cursorShown_) ShowCursor(TRUE);
    // Neither the capture nor the devices are taken back here once the box closes.
    ReleaseCapture();
    MessageBoxW(hwndOf(owner), utf16(text).c_str(), utf16(caption).c_str(), MB_OK);
    if (!cursorShown_) ShowCursor(FALSE);
}

bool Win32Backend::registerWindowClass(const char* className, const Image* icon) {
    WNDCLASSA wc = {};
    wc.style = CS_OWNDC;  // the GL context keeps the window's device context
    wc.lpfnWndProc = nativeWindowProc;
    wc.hInstance = programInstance();
    // Without an icon or a resource id, hIcon stays null and Windows shows its default icon.
    if (icon && icon->resourceId)
        wc.hIcon = static_cast<HICON>(
            LoadImageA(wc.hInstance, MAKEINTRESOURCEA(icon->resourceId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = className;
    // A name the program has already registered fails here too, and is not listed a second time.
    if (!RegisterClassA(&wc)) return false;
    classes_.push_back(className);
    return true;
}

bool Win32Backend::createNativeWindow(Window* window, bool fullScreen, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    DWORD exStyle = fullScreen ? WS_EX_APPWINDOW : WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    DWORD style = (fullScreen ? WS_POPUP : WS_OVERLAPPEDWINDOW) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // The frame grows this rectangle outwards, so left and top can go negative and the size is
    // taken as a difference: {-8, -31, 648, 488} around a 640 by 480 client area makes a window of
    // 656 by 519.
    RECT outer = {0, 0, width, height};
    if (!fullScreen) AdjustWindowRectEx(&outer, style, FALSE, exStyle);  // the size asked for is the client area
    auto* native = new NativeWindow;
    // Set before CreateWindowExA, because that call already runs nativeWindowProc; hwnd stays null
    // until it returns.
    window->native = native;
    native->hwnd = CreateWindowExA(exStyle, window->className.c_str(), window->title.c_str(), style, 0, 0,
                                   outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                                   programInstance(), window);
    if (!native->hwnd) {
        delete native;
        window->native = nullptr;
        return false;
    }
    native->dc = GetDC(native->hwnd);
    return true;
}

void Win32Backend::destroyNativeWindow(Window* window) {
    NativeWindow* native = nativeOf(window);
    // A window never created or already destroyed has no native part, so a repeated call does
    // nothing.
    if (!native) return;
    if (native->hwnd) {
        SetWindowLongPtrA(native->hwnd, GWLP_USERDATA, 0);  // nothing more reaches the layer
        ReleaseDC(native->hwnd, native->dc);
        // Works only on the thread that created the window.
        DestroyWindow(native->hwnd);
    }
    delete native;
    window->native = nullptr;
}

void Win32Backend::showWindow(Window* window, ShowCommand command) {
    HWND hwnd = hwndOf(window);
    if (!hwnd) return;
    // Whatever is neither show nor restore minimises the window.
    ShowWindow(hwnd, command == SHOW_SHOW ? SW_SHOW : command == SHOW_RESTORE ? SW_RESTORE : SW_MINIMIZE);
}

void Win32Backend::setWindowText(Window* window, const char* text) {
    if (HWND hwnd = hwndOf(window)) SetWindowTextA(hwnd, text);
}

void Win32Backend::setWindowIcon(Window* window, const Image* icon) {
    HWND hwnd = hwndOf(window);
    if (!hwnd || !icon || !icon->resourceId) return;
    // Pass 0 sets the small icon and pass 1 the big one, each loaded at the system's own size. If
    // a load fails, the window keeps the icon it had.
    for (int big = 0; big < 2; ++big) {
        int size = GetSystemMetrics(big ? SM_CXICON : SM_CXSMICON);
        HANDLE h = LoadImageA(programInstance(), MAKEINTRESOURCEA(icon->resourceId), IMAGE_ICON, size, size, 0);
        if (h) SendMessageA(hwnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(h));
    }
}

void Win32Backend::setForegroundWindow(Window* window) {
    if (HWND hwnd = hwndOf(window)) SetForegroundWindow(hwnd);
}

void Win32Backend::setFocus(Window* window) {
    if (HWND hwnd = hwndOf(window)) SetFocus(hwnd);
}

void Win32Backend::setCapture(Window* window) {
    if (HWND hwnd = hwndOf(window)) SetCapture(hwnd);
}

void Win32Backend::releaseCapture() { ReleaseCapture(); }

void Win32Backend::showCursor(bool show) {
    // The layer keeps the display counter; the system's moves by one step.
    if (show == cursorShown_) return;
    // The pointer shows while the system's counter is at least 0; repeated calls would push it
    // further away, and one opposite call would no longer bring it back.
    ShowCursor(show ? TRUE : FALSE);
    cursorShown_ = show;
}

void Win32Backend::drawableSize(Window* window, int& width, int& height) {
    // The answer stays 0 by 0 when there is no native window or the query fails.
    width = height = 0;
    RECT r;
    if (HWND hwnd = hwndOf(window); hwnd && GetClientRect(hwnd, &r)) {
        width = r.right - r.left;
        height = r.bottom - r.top;
    }
}

void Win32Backend::changeDisplayMode(int width, int height, int bitsPerPixel) {
    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    // Only the fields flagged here count, so the refresh rate is left to Windows.
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmBitsPerPel = static_cast<DWORD>(bitsPerPixel);
    // CDS_FULLSCREEN makes the change temporary: the mode stored in the registry stays as it was.
    ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
}

// A null mode returns to the one stored in the registry.
void Win32Backend::restoreDisplayMode() { ChangeDisplaySettingsA(nullptr, 0); }

int Win32Backend::screenWidth() { return GetSystemMetrics(SM_CXSCREEN); }

int Win32Backend::screenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

GLContext* Win32Backend::createGLContext(Window* window, int colorBits, int depthBits) {
    NativeWindow* native = nativeOf(window);
    if (!native || !native->dc) return nullptr;
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = static_cast<BYTE>(colorBits);
    pfd.cDepthBits = static_cast<BYTE>(depthBits);
    pfd.iLayerType = PFD_MAIN_PLANE;
    // A window's pixel format is set once; a second context reuses it.
    if (GetPixelFormat(native->dc) == 0) {
        // Picks the nearest format the device has, so the context can end up with other color or
        // depth bits than asked for.
        int format = ChoosePixelFormat(native->dc, &pfd);
        if (!format || !SetPixelFormat(native->dc, format, &pfd)) return nullptr;
    }
    // The new context is not current yet; makeCurrent has to follow before any GL call.
    HGLRC rc = wglCreateContext(native->dc);
    if (!rc) return nullptr;
    auto* context = new GLContext;
    context->dc = native->dc;
    context->rc = rc;
    return context;
}

// The context carries its own device context, so the window is not needed. A null context detaches
// the thread's current one.
bool Win32Backend::makeCurrent(Window*, GLContext* context) {
    if (!context) return wglMakeCurrent(nullptr, nullptr) != FALSE;
    if (!wglMakeCurrent(context->dc, context->rc)) return false;
    if (!context->intervalSet) setSwapInterval();
    // Set even where the system offers no swap control, so the lookup is not repeated at each
    // switch.
    context->intervalSet = true;
    return true;
}

void Win32Backend::deleteGLContext(GLContext* context) {
    // The context must not be null. Only this thread's current context is seen here; one that is
    // current on another thread cannot be deleted.
    if (wglGetCurrentContext() == context->rc) wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context->rc);
    delete context;
}

void Win32Backend::swapBuffers(Window* window) {
    if (NativeWindow* native = nativeOf(window)) SwapBuffers(native->dc);
}

void* Win32Backend::glProcAddress(const char* name) {
    // Finds extensions and functions newer than GL 1.1, and only while a context is current.
    PROC p = wglGetProcAddress(name);
    auto value = reinterpret_cast<std::intptr_t>(p);
    // Some drivers answer small numbers for "none"; the GL 1.1 entry points
    // come from opengl32.dll itself.
    if (value == 0 || value == 1 || value == 2 || value == 3 || value == -1)
        p = GetProcAddress(GetModuleHandleA("opengl32.dll"), name);
    return reinterpret_cast<void*>(p);
}

void Win32Backend::pumpEvents() {
    MSG msg;
    // Takes what is waiting for any window of this thread and returns without blocking once the
    // queue is empty. WM_QUIT gets no special treatment, as closing travels as MSG_CLOSE.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool Win32Backend::queryPerformanceFrequency(std::int64_t* frequency) {
    LARGE_INTEGER f;
    // Callers divide by the frequency, so 0 or less counts as a failure and leaves the output
    // untouched.
    if (!QueryPerformanceFrequency(&f) || f.QuadPart <= 0) return false;
    *frequency = f.QuadPart;
    return true;
}

// Gives raw ticks: a difference of 25,000,000 at a frequency of 10,000,000 is 2.5 seconds.
bool Win32Backend::queryPerformanceCounter(std::int64_t* count) {
    LARGE_INTEGER c;
    if (!QueryPerformanceCounter(&c)) return false;
    *count = c.QuadPart;
    return true;
}

// Only builds the path, in UTF-8 with a closing backslash, and does not create the folder. Empty
// when APPDATA is unset or empty.
std::string Win32Backend::settingsFolder() {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (!appData || !*appData) return {};
    std::wstring path = std::wstring(appData) + L"\\Vorthanix\\";
    // Passing the length instead of -1 leaves the terminating null out of the count, so nothing
    // has to be trimmed as in utf16.
    int bytes =
        WideCharToMultiByte(CP_UTF8, 0, path.c_str(), static_cast<int>(path.size()), nullptr, 0, nullptr, nullptr);
    std::string folder(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path.c_str(), static_cast<int>(path.size()), &folder[0], bytes, nullptr, nullptr);
    return folder;
}

std::string Win32Backend::executableFolder() {
    // The module's path in UTF-8, up to and with its last backslash.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A result equal to the buffer size means the path was cut off; a smaller one is its
        // length without the null. A path of 300 characters fills the first 260, the buffer
        // doubles to 520 and the next try returns 300.
        DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);  // truncated: try a longer buffer
    }
    std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return {};
    // In C:\Games\app.exe the last backslash is at index 8, so 9 characters stay and the folder
    // ends with it.
    path.resize(slash + 1);
    int bytes =
        WideCharToMultiByte(CP_UTF8, 0, path.c_str(), static_cast<int>(path.size()), nullptr, 0, nullptr, nullptr);
    std::string folder(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path.c_str(), static_cast<int>(path.size()), &folder[0], bytes, nullptr, nullptr);
    return folder;
}

}  // namespace platform
