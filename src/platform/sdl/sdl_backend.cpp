// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/keys.h"

namespace platform {

namespace {

// Time a frame of a minimised or hidden window waits after its swap.
constexpr Uint32 kHiddenFrameMilliseconds = 100;

bool hasValue(const char* variable) { return variable && *variable; }

SDL_Window* sdlOf(Window* w) { return w ? static_cast<SDL_Window*>(w->native) : nullptr; }

Window* windowOfId(Uint32 id) {
    Window* w = mainWindow();
    return (w && sdlOf(w) && SDL_GetWindowID(sdlOf(w)) == id) ? w : nullptr;
}

// Client coordinates of a window-space position in drawable pixels (they differ on HiDPI displays).
void toDrawable(Window* w, int x, int y, int& px, int& py) {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(sdlOf(w), &ww, &wh);
    SDL_GL_GetDrawableSize(sdlOf(w), &dw, &dh);
    px = ww > 0 ? x * dw / ww : x;
    py = wh > 0 ? y * dh / wh : y;
}

SDL_Surface* surfaceOf(const Image* image) {
    if (!image || image->width <= 0) return nullptr;
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image->rgba.data()), image->width,
                                              image->height, 32, image->width * 4, SDL_PIXELFORMAT_RGBA32);
}

// The window system's GL loads a driver module for each display it opens
// (Mesa's <name>_dri.so) and unloads it when the display closes. Mesa keeps
// a few allocations for as long as the module lives (on AMD processors, the
// CPU's L3 cache masks, 128 bytes each) and never frees them: each unload
// turns them into a leak that the leak checker reports from a module no
// longer there. Kept loaded until the process ends, the driver is set up
// once and what it holds stays reachable.
int findDriver(dl_phdr_info* info, std::size_t, void* found) {
    const char* name = info->dlpi_name;
    std::size_t n = name ? std::strlen(name) : 0;
    if (n > 7 && std::strstr(name, "/dri/") && std::strcmp(name + n - 7, "_dri.so") == 0)
        static_cast<std::vector<std::string>*>(found)->push_back(name);
    return 0;
}

void keepGLDriverLoaded() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(findDriver, &drivers);  // the loader's lock is held in here: open them after
    for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() { shutdown(); }

bool SdlBackend::startup() {
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");  // the engine minimises itself
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SDL turns Ctrl-C and SIGTERM into its quit event; closing a window
    // must not look like one (the dialog ignores its close request).
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    return SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) == 0;
}

void SdlBackend::shutdown() {
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_ = false;
    SDL_Quit();
}

bool SdlBackend::videoReady() {
    if (video_ || noDisplay_) return video_;
    // Without a window system SDL would try each driver in turn and end on
    // one that draws into memory, where the dialog waits unseen for ever.
    // A driver named in SDL_VIDEODRIVER is tried, but never one of those.
    const char* named = std::getenv("SDL_VIDEODRIVER");
    bool windowSystem = hasValue(std::getenv("DISPLAY")) || hasValue(std::getenv("WAYLAND_DISPLAY"));
    if ((windowSystem || hasValue(named)) && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return video_ = true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    noDisplay_ = true;
    std::fprintf(stderr, "Vorthanix: no display: set DISPLAY or WAYLAND_DISPLAY\n");
    return false;
}

void SdlBackend::messageBox(Window* owner, const char* text, const char* caption) {
    // The player needs the pointer to answer the box.
    if (video_) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        SDL_ShowCursor(SDL_ENABLE);
    }
    if (videoReady() &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, owner ? sdlOf(owner) : nullptr) == 0)
        return;
    std::fprintf(stderr, "%s: %s\n", caption, text);
}

bool SdlBackend::createNativeWindow(Window* window, bool fullScreen, int width, int height) {
    if (!videoReady() || width <= 0 || height <= 0) return false;
    // The pixel-format request; the system may give more.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Full screen covers the desktop in its own mode: today's flat panels
    // show any other mode blurred or with a long blank while they switch.
    // The game draws the chosen shape as large as the screen holds.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE;
    SDL_Window* w = SDL_CreateWindow(window->title.c_str(), 0, 0, width, height, flags);
    if (!w) return false;
    keepGLDriverLoaded();  // choosing the window's GL visual loaded it
    if (!fullScreen) SDL_SetWindowMinimumSize(w, 160, 120);
    window->native = w;
    return true;
}

void SdlBackend::destroyNativeWindow(Window* window) {
    if (SDL_Window* w = sdlOf(window)) SDL_DestroyWindow(w);
    window->native = nullptr;
}

void SdlBackend::showWindow(Window* window, ShowCommand command) {
    SDL_Window* w = sdlOf(window);
    if (!w) return;
    switch (command) {
    case SHOW_SHOW:
        SDL_ShowWindow(w);
        break;
    case SHOW_RESTORE:
        SDL_ShowWindow(w);
        SDL_RestoreWindow(w);
        break;
    case SHOW_MINIMIZE:
        SDL_MinimizeWindow(w);
        break;
    }
}

void SdlBackend::setWindowText(Window* window, const char* text) {
    if (SDL_Window* w = sdlOf(window)) SDL_SetWindowTitle(w, text);
}

void SdlBackend::setWindowIcon(Window* window, const Image* icon) {
    SDL_Surface* s = surfaceOf(icon);
    if (!s) return;
    SDL_SetWindowIcon(sdlOf(window), s);
    SDL_FreeSurface(s);
}

void SdlBackend::setForegroundWindow(Window* window) {
    if (SDL_Window* w = sdlOf(window)) SDL_RaiseWindow(w);
}

void SdlBackend::setFocus(Window* window) {
    if (SDL_Window* w = sdlOf(window)) SDL_SetWindowInputFocus(w);
}

// SDL captures the mouse by itself while a button is held over the window,
// which is what the game's capture asks for; an explicit capture would grab
// the pointer from the whole desktop on X11, so none is taken here.
void SdlBackend::setCapture(Window*) {}

void SdlBackend::releaseCapture() {}

void SdlBackend::showCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void SdlBackend::drawableSize(Window* window, int& width, int& height) {
    width = height = 0;
    if (SDL_Window* w = sdlOf(window)) SDL_GL_GetDrawableSize(w, &width, &height);
}

// Full screen keeps the desktop's mode (createNativeWindow): the requested
// mode is only recorded, and a full-screen window that exists covers the
// desktop again (on activation).
void SdlBackend::changeDisplayMode(int width, int height, int bitsPerPixel) {
    modeSet_ = true;
    modeWidth_ = width;
    modeHeight_ = height;
    modeBits_ = bitsPerPixel;
    Window* window = mainWindow();
    if (window && window->fullScreen && sdlOf(window))
        SDL_SetWindowFullscreen(sdlOf(window), SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// No mode was switched: there is nothing to give back. A full-screen window
// stays so while it is minimised.
void SdlBackend::restoreDisplayMode() { modeSet_ = false; }

// The screen's size: the desktop's, which full screen keeps.
static void screenSize(bool, int, int, int& outWidth, int& outHeight) {
    outWidth = outHeight = 0;
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        outWidth = desktop.w;
        outHeight = desktop.h;
    }
}

int SdlBackend::screenWidth() {
    int w = 0, h = 0;
    if (videoReady()) screenSize(modeSet_, modeWidth_, modeHeight_, w, h);
    return w;
}

int SdlBackend::screenHeight() {
    int w = 0, h = 0;
    if (videoReady()) screenSize(modeSet_, modeWidth_, modeHeight_, w, h);
    return h;
}

GLContext* SdlBackend::createGLContext(Window* window, int, int) {
    SDL_GLContext c = SDL_GL_CreateContext(sdlOf(window));
    if (!c) return nullptr;
    // Wait for the display's refresh where the system offers it: the controls
    // act once a frame and keep their speed at the display's rate.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    return static_cast<GLContext*>(c);
}

bool SdlBackend::makeCurrent(Window* window, GLContext* context) {
    return SDL_GL_MakeCurrent(context ? sdlOf(window) : nullptr, static_cast<SDL_GLContext>(context)) == 0;
}

void SdlBackend::deleteGLContext(GLContext* context) { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context)); }

void SdlBackend::swapBuffers(Window* window) {
    SDL_Window* w = sdlOf(window);
    if (!w) return;
    SDL_GL_SwapWindow(w);
    // A minimised or hidden window has no refresh to wait for: the swap
    // returns at once and the loop, which never waits, would spin a core.
    // The game goes on at a few frames a second until it is shown again.
    if (SDL_GetWindowFlags(w) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) SDL_Delay(kHiddenFrameMilliseconds);
}

void* SdlBackend::glProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

void SdlBackend::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_WINDOWEVENT: {
            Window* w = windowOfId(e.window.windowID);
            if (!w) break;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                postMessage(w, MSG_CLOSE, 0, 0);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                postSizeMessage(w, false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                postSizeMessage(w, true);
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                postMessage(w, MSG_PAINT, 0, 0);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                postMessage(w, MSG_ACTIVATEAPP, 1, 0);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                postMessage(w, MSG_ACTIVATEAPP, 0, 0);
                break;
            default:
                break;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Window* w = windowOfId(e.key.windowID);
            unsigned vk = virtualKeyOf(e.key.keysym.sym);
            if (w && vk) postMessage(w, e.type == SDL_KEYDOWN ? MSG_KEYDOWN : MSG_KEYUP, vk, 0);
            break;
        }
        case SDL_MOUSEMOTION: {
            Window* w = windowOfId(e.motion.windowID);
            if (!w) break;
            int px, py;
            toDrawable(w, e.motion.x, e.motion.y, px, py);
            postMessage(w, MSG_MOUSEMOVE, 0, makeLParam(px, py));
            break;
        }
        case SDL_QUIT:  // Ctrl-C in the terminal or SIGTERM
            requestQuit();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            Window* w = windowOfId(e.button.windowID);
            if (!w || (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT)) break;
            int px, py;
            toDrawable(w, e.button.x, e.button.y, px, py);
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            unsigned msg = e.button.button == SDL_BUTTON_LEFT ? (down ? MSG_LBUTTONDOWN : MSG_LBUTTONUP)
                                                              : (down ? MSG_RBUTTONDOWN : MSG_RBUTTONUP);
            postMessage(w, msg, 0, makeLParam(px, py));
            break;
        }
        default:
            break;
        }
    }
}

bool SdlBackend::queryPerformanceFrequency(std::int64_t* frequency) {
    *frequency = static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
    return *frequency > 0;
}

bool SdlBackend::queryPerformanceCounter(std::int64_t* count) {
    *count = static_cast<std::int64_t>(SDL_GetPerformanceCounter());
    return true;
}

unsigned virtualKeyOf(int key) {
    // Letters and digits are the codes of the capital letter and the digit.
    if (key >= 'a' && key <= 'z') return static_cast<unsigned>(key - 'a' + 'A');
    if (key >= '0' && key <= '9') return static_cast<unsigned>(key);
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<unsigned>(key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD1 + static_cast<unsigned>(key - SDLK_KP_1);
    switch (key) {
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    case SDLK_NUMLOCKCLEAR:
        return VK_NUMLOCK;
    case SDLK_SCROLLLOCK:
        return VK_SCROLL;
    case SDLK_SEMICOLON:
        return VK_OEM_1;
    case SDLK_EQUALS:
        return VK_OEM_PLUS;
    case SDLK_COMMA:
        return VK_OEM_COMMA;
    case SDLK_MINUS:
        return VK_OEM_MINUS;
    case SDLK_PERIOD:
        return VK_OEM_PERIOD;
    case SDLK_SLASH:
        return VK_OEM_2;
    case SDLK_BACKQUOTE:
        return VK_OEM_3;
    case SDLK_LEFTBRACKET:
        return VK_OEM_4;
    case SDLK_BACKSLASH:
        return VK_OEM_5;
    case SDLK_RIGHTBRACKET:
        return VK_OEM_6;
    case SDLK_QUOTE:
        return VK_OEM_7;
    default:
        return 0;
    }
}

std::string SdlBackend::settingsFolder() {
    // A relative XDG_CONFIG_HOME is to be ignored, as the base directory rules say.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/vorthanix/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/vorthanix/";
    return {};
}

std::string SdlBackend::executableFolder() {
    char* base = SDL_GetBasePath();  // ends in a separator; symbolic links resolved
    if (!base) return {};
    std::string folder = base;
    SDL_free(base);
    return folder;
}

}  // namespace platform
