// SPDX-License-Identifier: GPL-3.0-or-later
// Input devices over SDL: the keyboard snapshot is SDL's key state by
// scancode, turned into DirectInput key numbers; the mouse is SDL's relative
// motion (relative mouse mode for the exclusive mouse) and its buttons. A
// keyboard or mouse is lost while its window lacks input focus: reads and
// acquires fail until the focus is back. The gamepad is SDL's game
// controller API: the first controller plugged in, opened when it appears
// and closed when it goes; SDL itself holds back a controller's input while
// the game is in the background.
#include <SDL.h>

#include <cstring>

#include "platform/input_device.h"
#include "platform/sdl/sdl_backend.h"

namespace platform {

namespace {

struct SdlInputDevice : InputDevice {
    using InputDevice::InputDevice;
    int wheel = 0;  // wheel motion since the last read, in DirectInput's steps of 120
    SDL_GameController* controller = nullptr;  // the gamepad's, while one is plugged in
};

SdlInputDevice* sdlDevice(InputDevice* d) { return static_cast<SdlInputDevice*>(d); }

// The DirectInput key number of each SDL scancode (0: none).
struct KeyTable {
    unsigned char dik[SDL_NUM_SCANCODES] = {};
    KeyTable() {
        const unsigned char letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                           0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                           0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        for (int i = 0; i < 26; ++i) dik[SDL_SCANCODE_A + i] = letters[i];
        for (int i = 0; i < 10; ++i) dik[SDL_SCANCODE_1 + i] = static_cast<unsigned char>(0x02 + i);  // 1 .. 9, 0
        for (int i = 0; i < 10; ++i) dik[SDL_SCANCODE_F1 + i] = static_cast<unsigned char>(0x3B + i);  // F1 .. F10
        const unsigned char keypad[10] = {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x52};
        for (int i = 0; i < 10; ++i) dik[SDL_SCANCODE_KP_1 + i] = keypad[i];  // keypad 1 .. 9, 0
        const struct {
            SDL_Scancode scancode;
            unsigned char dik;
        } rest[] = {
            {SDL_SCANCODE_RETURN, 0x1C},      {SDL_SCANCODE_ESCAPE, 0x01},      {SDL_SCANCODE_BACKSPACE, 0x0E},
            {SDL_SCANCODE_TAB, 0x0F},         {SDL_SCANCODE_SPACE, 0x39},       {SDL_SCANCODE_MINUS, 0x0C},
            {SDL_SCANCODE_EQUALS, 0x0D},      {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
            {SDL_SCANCODE_BACKSLASH, 0x2B},   {SDL_SCANCODE_NONUSHASH, 0x2B},   {SDL_SCANCODE_SEMICOLON, 0x27},
            {SDL_SCANCODE_APOSTROPHE, 0x28},  {SDL_SCANCODE_GRAVE, 0x29},       {SDL_SCANCODE_COMMA, 0x33},
            {SDL_SCANCODE_PERIOD, 0x34},      {SDL_SCANCODE_SLASH, 0x35},       {SDL_SCANCODE_CAPSLOCK, 0x3A},
            {SDL_SCANCODE_F11, 0x57},         {SDL_SCANCODE_F12, 0x58},         {SDL_SCANCODE_PRINTSCREEN, 0xB7},
            {SDL_SCANCODE_SCROLLLOCK, 0x46},  {SDL_SCANCODE_PAUSE, 0xC5},       {SDL_SCANCODE_INSERT, 0xD2},
            {SDL_SCANCODE_HOME, 0xC7},        {SDL_SCANCODE_PAGEUP, 0xC9},      {SDL_SCANCODE_DELETE, 0xD3},
            {SDL_SCANCODE_END, 0xCF},         {SDL_SCANCODE_PAGEDOWN, 0xD1},    {SDL_SCANCODE_RIGHT, 0xCD},
            {SDL_SCANCODE_LEFT, 0xCB},        {SDL_SCANCODE_DOWN, 0xD0},        {SDL_SCANCODE_UP, 0xC8},
            {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},  {SDL_SCANCODE_KP_MULTIPLY, 0x37},
            {SDL_SCANCODE_KP_MINUS, 0x4A},    {SDL_SCANCODE_KP_PLUS, 0x4E},     {SDL_SCANCODE_KP_ENTER, 0x9C},
            {SDL_SCANCODE_KP_PERIOD, 0x53},   {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_APPLICATION, 0xDD},
            {SDL_SCANCODE_POWER, 0xDE},       {SDL_SCANCODE_KP_EQUALS, 0x8D},   {SDL_SCANCODE_F13, 0x64},
            {SDL_SCANCODE_F14, 0x65},         {SDL_SCANCODE_F15, 0x66},         {SDL_SCANCODE_MUTE, 0xA0},
            {SDL_SCANCODE_VOLUMEUP, 0xB0},    {SDL_SCANCODE_VOLUMEDOWN, 0xAE},  {SDL_SCANCODE_KP_COMMA, 0xB3},
            {SDL_SCANCODE_INTERNATIONAL1, 0x73}, {SDL_SCANCODE_INTERNATIONAL2, 0x70},
            {SDL_SCANCODE_INTERNATIONAL3, 0x7D}, {SDL_SCANCODE_INTERNATIONAL4, 0x79},
            {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
            {SDL_SCANCODE_LCTRL, 0x1D},       {SDL_SCANCODE_LSHIFT, 0x2A},      {SDL_SCANCODE_LALT, 0x38},
            {SDL_SCANCODE_LGUI, 0xDB},        {SDL_SCANCODE_RCTRL, 0x9D},       {SDL_SCANCODE_RSHIFT, 0x36},
            {SDL_SCANCODE_RALT, 0xB8},        {SDL_SCANCODE_RGUI, 0xDC},        {SDL_SCANCODE_AUDIONEXT, 0x99},
            {SDL_SCANCODE_AUDIOPREV, 0x90},   {SDL_SCANCODE_AUDIOSTOP, 0xA4},   {SDL_SCANCODE_AUDIOPLAY, 0xA2},
            {SDL_SCANCODE_AUDIOMUTE, 0xA0},   {SDL_SCANCODE_MEDIASELECT, 0xED}, {SDL_SCANCODE_WWW, 0xB2},
            {SDL_SCANCODE_MAIL, 0xEC},        {SDL_SCANCODE_CALCULATOR, 0xA1},  {SDL_SCANCODE_COMPUTER, 0xEB},
            {SDL_SCANCODE_AC_SEARCH, 0xE5},   {SDL_SCANCODE_AC_HOME, 0xB2},     {SDL_SCANCODE_AC_BACK, 0xEA},
            {SDL_SCANCODE_AC_FORWARD, 0xE9},  {SDL_SCANCODE_AC_STOP, 0xE8},     {SDL_SCANCODE_AC_REFRESH, 0xE7},
            {SDL_SCANCODE_AC_BOOKMARKS, 0xE6}, {SDL_SCANCODE_SLEEP, 0xDF},
        };
        for (const auto& r : rest) dik[r.scancode] = r.dik;
    }
};

const KeyTable& keyTable() {
    static const KeyTable table;
    return table;
}

SDL_Window* sdlWindowOf(const InputDevice* d) { return d->window ? static_cast<SDL_Window*>(d->window->native) : nullptr; }

// Whether the device's window has the keyboard focus (any window of ours
// when the device has none named).
bool hasFocus(const InputDevice* d) {
    SDL_Window* focus = SDL_GetKeyboardFocus();
    if (!focus) return false;
    SDL_Window* own = sdlWindowOf(d);
    return !own || own == focus;
}

// Wheel motion, which SDL reports only as events: gathered as they pass.
int SDLCALL watchWheel(void* user, SDL_Event* e) {
    if (e->type == SDL_MOUSEWHEEL) {
        auto* d = static_cast<SdlInputDevice*>(user);
        int steps = e->wheel.y;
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

void releaseMouse(InputDevice* d) {
    if (d->kind == DeviceKind::Mouse && d->exclusive && SDL_GetRelativeMouseMode()) SDL_SetRelativeMouseMode(SDL_FALSE);
}

}  // namespace

unsigned directInputKeyOf(int scancode) {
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
    if (d->acquired && !hasFocus(d)) {  // the window lost the focus: the device is lost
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
