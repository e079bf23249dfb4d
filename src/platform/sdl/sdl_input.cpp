// SPDX-License-Identifier: GPL-3.0-or-later
// Input devices over SDL: the keyboard snapshot is SDL's key state by
// scancode, turned into the snapshot's key numbers (platform/keys.h); the mouse is SDL's relative
// motion (relative mouse mode for the exclusive mouse) and its buttons. A
// keyboard or mouse is lost while its window lacks input focus: reads and
// acquires fail until the focus is back. The gamepad is SDL's game
// controller API: the first controller plugged in, opened when it appears
// and closed when it goes; SDL itself holds back a controller's input while
// the game is in the background.
#include <SDL.h>

#include <cstring>

#include "platform/input_device.h"
#include "platform/keys.h"
#include "platform/sdl/sdl_backend.h"

namespace platform {

namespace {

struct SdlInputDevice : InputDevice {
    using InputDevice::InputDevice;
    int wheel = 0;                             // wheel motion since the last read, in DirectInput's steps of 120
    SDL_GameController* controller = nullptr;  // the gamepad's, while one is plugged in
};

SdlInputDevice* sdlDevice(InputDevice* d) { return static_cast<SdlInputDevice*>(d); }

// The snapshot's key number (platform/keys.h) of each SDL scancode (0: none).
struct KeyTable {
    unsigned char dik[SDL_NUM_SCANCODES] = {};
    KeyTable() {
        const unsigned char letters[26] = {DIK_A, DIK_B, DIK_C, DIK_D, DIK_E, DIK_F, DIK_G, DIK_H, DIK_I,
                                           DIK_J, DIK_K, DIK_L, DIK_M, DIK_N, DIK_O, DIK_P, DIK_Q, DIK_R,
                                           DIK_S, DIK_T, DIK_U, DIK_V, DIK_W, DIK_X, DIK_Y, DIK_Z};
        for (int i = 0; i < 26; ++i) dik[SDL_SCANCODE_A + i] = letters[i];
        for (int i = 0; i < 10; ++i) dik[SDL_SCANCODE_1 + i] = static_cast<unsigned char>(DIK_1 + i);    // 1 .. 9, 0
        for (int i = 0; i < 10; ++i) dik[SDL_SCANCODE_F1 + i] = static_cast<unsigned char>(DIK_F1 + i);  // F1 .. F10
        const unsigned char keypad[10] = {DIK_NUMPAD1, DIK_NUMPAD2, DIK_NUMPAD3, DIK_NUMPAD4, DIK_NUMPAD5,
                                          DIK_NUMPAD6, DIK_NUMPAD7, DIK_NUMPAD8, DIK_NUMPAD9, DIK_NUMPAD0};
        for (int i = 0; i < 10; ++i) dik[SDL_SCANCODE_KP_1 + i] = keypad[i];  // keypad 1 .. 9, 0
        const struct {
            SDL_Scancode scancode;
            unsigned char dik;
        } rest[] = {
            {SDL_SCANCODE_RETURN, DIK_RETURN},
            {SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
            {SDL_SCANCODE_BACKSPACE, DIK_BACK},
            {SDL_SCANCODE_TAB, DIK_TAB},
            {SDL_SCANCODE_SPACE, DIK_SPACE},
            {SDL_SCANCODE_MINUS, DIK_MINUS},
            {SDL_SCANCODE_EQUALS, DIK_EQUALS},
            {SDL_SCANCODE_LEFTBRACKET, DIK_LBRACKET},
            {SDL_SCANCODE_RIGHTBRACKET, DIK_RBRACKET},
            {SDL_SCANCODE_BACKSLASH, DIK_BACKSLASH},
            {SDL_SCANCODE_NONUSHASH, DIK_BACKSLASH},
            {SDL_SCANCODE_SEMICOLON, DIK_SEMICOLON},
            {SDL_SCANCODE_APOSTROPHE, DIK_APOSTROPHE},
            {SDL_SCANCODE_GRAVE, DIK_GRAVE},
            {SDL_SCANCODE_COMMA, DIK_COMMA},
            {SDL_SCANCODE_PERIOD, DIK_PERIOD},
            {SDL_SCANCODE_SLASH, DIK_SLASH},
            {SDL_SCANCODE_CAPSLOCK, DIK_CAPITAL},
            {SDL_SCANCODE_F11, DIK_F11},
            {SDL_SCANCODE_F12, DIK_F12},
            {SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ},
            {SDL_SCANCODE_SCROLLLOCK, DIK_SCROLL},
            {SDL_SCANCODE_PAUSE, DIK_PAUSE},
            {SDL_SCANCODE_INSERT, DIK_INSERT},
            {SDL_SCANCODE_HOME, DIK_HOME},
            {SDL_SCANCODE_PAGEUP, DIK_PRIOR},
            {SDL_SCANCODE_DELETE, DIK_DELETE},
            {SDL_SCANCODE_END, DIK_END},
            {SDL_SCANCODE_PAGEDOWN, DIK_NEXT},
            {SDL_SCANCODE_RIGHT, DIK_RIGHT},
            {SDL_SCANCODE_LEFT, DIK_LEFT},
            {SDL_SCANCODE_DOWN, DIK_DOWN},
            {SDL_SCANCODE_UP, DIK_UP},
            {SDL_SCANCODE_NUMLOCKCLEAR, DIK_NUMLOCK},
            {SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE},
            {SDL_SCANCODE_KP_MULTIPLY, DIK_MULTIPLY},
            {SDL_SCANCODE_KP_MINUS, DIK_SUBTRACT},
            {SDL_SCANCODE_KP_PLUS, DIK_ADD},
            {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
            {SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL},
            {SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102},
            {SDL_SCANCODE_APPLICATION, DIK_APPS},
            {SDL_SCANCODE_POWER, DIK_POWER},
            {SDL_SCANCODE_KP_EQUALS, DIK_NUMPADEQUALS},
            {SDL_SCANCODE_F13, DIK_F13},
            {SDL_SCANCODE_F14, DIK_F14},
            {SDL_SCANCODE_F15, DIK_F15},
            {SDL_SCANCODE_MUTE, DIK_MUTE},
            {SDL_SCANCODE_VOLUMEUP, DIK_VOLUMEUP},
            {SDL_SCANCODE_VOLUMEDOWN, DIK_VOLUMEDOWN},
            {SDL_SCANCODE_KP_COMMA, DIK_NUMPADCOMMA},
            {SDL_SCANCODE_INTERNATIONAL1, DIK_ABNT_C1},
            {SDL_SCANCODE_INTERNATIONAL2, DIK_KANA},
            {SDL_SCANCODE_INTERNATIONAL3, DIK_YEN},
            {SDL_SCANCODE_INTERNATIONAL4, DIK_CONVERT},
            {SDL_SCANCODE_INTERNATIONAL5, DIK_NOCONVERT},
            {SDL_SCANCODE_LCTRL, DIK_LCONTROL},
            {SDL_SCANCODE_LSHIFT, DIK_LSHIFT},
            {SDL_SCANCODE_LALT, DIK_LMENU},
            {SDL_SCANCODE_LGUI, DIK_LWIN},
            {SDL_SCANCODE_RCTRL, DIK_RCONTROL},
            {SDL_SCANCODE_RSHIFT, DIK_RSHIFT},
            {SDL_SCANCODE_RALT, DIK_RMENU},
            {SDL_SCANCODE_RGUI, DIK_RWIN},
            {SDL_SCANCODE_AUDIONEXT, DIK_NEXTTRACK},
            {SDL_SCANCODE_AUDIOPREV, DIK_PREVTRACK},
            {SDL_SCANCODE_AUDIOSTOP, DIK_MEDIASTOP},
            {SDL_SCANCODE_AUDIOPLAY, DIK_PLAYPAUSE},
            {SDL_SCANCODE_AUDIOMUTE, DIK_MUTE},
            {SDL_SCANCODE_MEDIASELECT, DIK_MEDIASELECT},
            {SDL_SCANCODE_WWW, DIK_WEBHOME},
            {SDL_SCANCODE_MAIL, DIK_MAIL},
            {SDL_SCANCODE_CALCULATOR, DIK_CALCULATOR},
            {SDL_SCANCODE_COMPUTER, DIK_MYCOMPUTER},
            {SDL_SCANCODE_AC_SEARCH, DIK_WEBSEARCH},
            {SDL_SCANCODE_AC_HOME, DIK_WEBHOME},
            {SDL_SCANCODE_AC_BACK, DIK_WEBBACK},
            {SDL_SCANCODE_AC_FORWARD, DIK_WEBFORWARD},
            {SDL_SCANCODE_AC_STOP, DIK_WEBSTOP},
            {SDL_SCANCODE_AC_REFRESH, DIK_WEBREFRESH},
            {SDL_SCANCODE_AC_BOOKMARKS, DIK_WEBFAVORITES},
            {SDL_SCANCODE_SLEEP, DIK_SLEEP},
        };
        for (const auto& r : rest) dik[r.scancode] = r.dik;
    }
};

// Built on the first call and constant from then on.
const KeyTable& keyTable() {
    static const KeyTable table;
    return table;
}

SDL_Window* sdlWindowOf(const InputDevice* d) {
    return d->window ? static_cast<SDL_Window*>(d->window->native) : nullptr;
}

// Whether the device's window has the keyboard focus (any window of ours
// when the device has none named).
bool hasFocus(const InputDevice* d) {
    // SDL names only windows of this program here, so null means that the focus is elsewhere. The
    // mouse is judged by the keyboard focus as well.
    SDL_Window* focus = SDL_GetKeyboardFocus();
    if (!focus) return false;
    SDL_Window* own = sdlWindowOf(d);
    return !own || own == focus;
}

// Wheel motion, which SDL reports only as events: gathered as they pass.
int SDLCALL watchWheel(void* user, SDL_Event* e) {
    // An event watch sees each event as it is queued, whoever polls it later, so the wheel counts
    // even though pumpEvents drops its events.
    if (e->type == SDL_MOUSEWHEEL) {
        auto* d = static_cast<SdlInputDevice*>(user);
        int steps = e->wheel.y;
        // A flipped wheel reports the opposite sign; turning it back makes a reported 2 count as
        // -2 steps, or -240.
        if (e->wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        d->wheel += steps * 120;
    }
    return 1;
}

// The first game controller plugged in, kept while it stays attached.
void findController(SdlInputDevice* d) {
    if (d->controller && !SDL_GameControllerGetAttached(d->controller)) {
        SDL_GameControllerClose(d->controller);
        d->controller = nullptr;
    }
    for (int i = 0; !d->controller && i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) d->controller = SDL_GameControllerOpen(i);
}

void readController(SdlInputDevice* d, GamepadState& pad) {
    SDL_GameControllerUpdate();  // also notices controllers plugged in or out
    findController(d);
    pad = GamepadState{};
    SDL_GameController* c = d->controller;
    if (!c) return;
    pad.connected = 1;
    pad.leftX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    pad.leftY = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
    pad.rightX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
    pad.rightY = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY);
    pad.leftTrigger = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    pad.rightTrigger = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    // SDL's button numbers run in the order of GamepadButton.
    for (int b = 0; b < PAD_BUTTONS; ++b)
        pad.buttons[b] = SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b)) ? 0x80 : 0;
}

// Relative mode is one setting for the whole of SDL, so only the exclusive mouse switches it off.
// The acquired flag is left to the caller.
void releaseMouse(InputDevice* d) {
    if (d->kind == DeviceKind::Mouse && d->exclusive && SDL_GetRelativeMouseMode()) SDL_SetRelativeMouseMode(SDL_FALSE);
}

}  // namespace

unsigned directInputKeyOf(int scancode) {
    // Keeps the index within the table; 0 is SDL's unknown scancode.
    if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) return 0;
    return keyTable().dik[scancode];
}

bool SdlBackend::createInputSystem() {
    // The devices read the video subsystem's keyboard and mouse state.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    keyTable();
    // Without game controller support the game still plays with keys and mouse.
    padSupport_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return true;
}

void SdlBackend::releaseInputSystem() {
    if (padSupport_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    padSupport_ = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

InputDevice* SdlBackend::createInputDevice(DeviceKind kind, Window* window, bool exclusive) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
    if (kind == DeviceKind::Gamepad && !padSupport_) return nullptr;
    auto* d = new SdlInputDevice(kind, window, exclusive);
    if (kind == DeviceKind::Mouse) SDL_AddEventWatch(watchWheel, d);
    return d;
}

bool SdlBackend::acquireDevice(InputDevice* d) {
    if (d->kind == DeviceKind::Gamepad) return d->acquired = true;  // needs no focus of its own
    SDL_PumpEvents();
    if (!hasFocus(d)) {
        d->acquired = false;
        return false;
    }
    if (d->kind == DeviceKind::Mouse) {
        // The exclusive mouse is the game's alone: hidden, held in the
        // window, reporting motion without an edge.
        if (d->exclusive && SDL_SetRelativeMouseMode(SDL_TRUE) != 0) return false;
        if (!d->acquired) {
            SDL_GetRelativeMouseState(nullptr, nullptr);  // motion from before is not ours
            sdlDevice(d)->wheel = 0;
        }
    }
    d->acquired = true;
    return true;
}

void SdlBackend::unacquireDevice(InputDevice* d) {
    releaseMouse(d);
    d->acquired = false;
}

bool SdlBackend::deviceState(InputDevice* d, void* data, std::size_t size) {
    if (d->kind == DeviceKind::Gamepad) {
        if (!d->acquired || size != sizeof(GamepadState)) return false;
        GamepadState pad;
        readController(sdlDevice(d), pad);
        std::memcpy(data, &pad, sizeof pad);
        return true;
    }
    if (d->kind == DeviceKind::Keyboard) SDL_PumpEvents();  // once per frame: a fresh state for both
    if (d->acquired && !hasFocus(d)) {                      // the window lost the focus: the device is lost
        releaseMouse(d);
        d->acquired = false;
    }
    if (!d->acquired) return false;
    if (d->kind == DeviceKind::Keyboard) {
        if (size != 256) return false;
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        auto* keys = static_cast<std::uint8_t*>(data);
        std::memset(keys, 0, 256);
        for (int sc = 0; sc < count && sc < SDL_NUM_SCANCODES; ++sc)
            if (state[sc]) {
                unsigned dik = keyTable().dik[sc];
                if (dik) keys[dik] = 0x80;
            }
        return true;
    }
    if (size != sizeof(MouseState)) return false;
    MouseState m;
    int dx = 0, dy = 0;
    Uint32 buttons = SDL_GetRelativeMouseState(&dx, &dy);
    m.lX = dx;
    m.lY = dy;
    m.lZ = sdlDevice(d)->wheel;
    sdlDevice(d)->wheel = 0;
    m.rgbButtons[0] = (buttons & SDL_BUTTON_LMASK) ? 0x80 : 0;
    m.rgbButtons[1] = (buttons & SDL_BUTTON_RMASK) ? 0x80 : 0;
    m.rgbButtons[2] = (buttons & SDL_BUTTON_MMASK) ? 0x80 : 0;
    m.rgbButtons[3] = (buttons & SDL_BUTTON_X1MASK) ? 0x80 : 0;
    std::memcpy(data, &m, sizeof m);
    return true;
}

void SdlBackend::releaseInputDevice(InputDevice* d) {
    if (!d) return;
    releaseMouse(d);
    if (d->kind == DeviceKind::Mouse) SDL_DelEventWatch(watchWheel, sdlDevice(d));
    if (sdlDevice(d)->controller) SDL_GameControllerClose(sdlDevice(d)->controller);
    delete d;
}

}  // namespace platform
