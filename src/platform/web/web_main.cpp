// SPDX-License-Identifier: GPL-3.0-or-later
// The game in a browser tab: the web backend under the entry point. main
// only prepares (backend, content folder, window class) and returns with
// the runtime kept alive; the page's start-up form then calls vx_launch
// with the player's choices, which opens the game and hands its frames to
// the browser's animation frame. When the game ends (F12, the credits, an
// error) the page shows its closing page.
//
// Why frames and not one blocking loop: the browser draws, plays sound and
// delivers events only between calls into the module, so the loop must
// return after every frame. Application::frame is that frame; the desktop
// loop calls it in a loop, the browser once per animation frame. Keeping
// the blocking loop under Asyncify instead would rewrite every function
// that can reach a wait (most of the game), making the module larger and
// slower, for a loop that has nothing to wait for.
#include <emscripten/emscripten.h>

#include <cstdio>

#include "app/data_folder.h"
#include "app/startup_settings.h"
#include "audio/sound_failure.h"
#include "game/game.h"
#include "platform/image.h"
#include "platform/platform.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_main.h"
#include "render/backends.h"
#include "render/quality_preset.h"

namespace {

platform::WebBackend g_backend;
Game* g_game = nullptr;

// The page-side functions are JavaScript: clang-format would break their operators.
// clang-format off
EM_JS(void, tellPageReady, (int ok), {
    const page = window.vorthanix;
    if (page && page.moduleReady) page.moduleReady(!!ok);
});

// The frame's start (performance.now()) lets the page time the frame's work.
EM_JS(void, tellPageFrame, (double startMs), {
    const page = window.vorthanix;
    if (page && page.afterFrame) page.afterFrame(startMs);
});

EM_JS(void, tellPageEnded, (int code), {
    const page = window.vorthanix;
    if (page && page.gameEnded) page.gameEnded(code);
});

// The driver behind the current WebGL context, as WEBGL_debug_renderer_info
// tells it (GL_RENDERER alone says only "WebKit WebGL"); empty when the
// browser keeps it to itself.
EM_JS(void, readWebGLRenderer, (char* out, int capacity), {
    let name = "";
    if (typeof GLctx !== "undefined" && GLctx) {
        const info = GLctx.getExtension("WEBGL_debug_renderer_info");
        if (info) name = String(GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL) || "");
    }
    stringToUTF8(name, out, capacity);
});
// clang-format on

// Fast on a software WebGL (SwiftShader, llvmpipe), full otherwise.
QualityPreset::Level qualityForThisBrowser() {
    char renderer[256];
    readWebGLRenderer(renderer, sizeof renderer);
    const QualityPreset::Level level = QualityPreset::forRenderer(renderer);
    std::printf("quality %s for WebGL renderer \"%s\"\n", QualityPreset::name(level), renderer);
    return level;
}

void endGame(int exitCode) {
    emscripten_cancel_main_loop();
    delete g_game;
    g_game = nullptr;
    platform::shutdown();
    tellPageEnded(exitCode);
}

// One animation frame: the game's frame and its messages.
void runFrame() {
    const double start = emscripten_get_now();
    int exitCode = 0;
    bool going = false;
    try {
        going = g_game->frame(exitCode);
    } catch (const char* text) {
        platform::messageBox(nullptr, text, "ERROR!");
        exitCode = 1;
    } catch (const SoundFailure&) {
        exitCode = 1;  // the sound system has told the player already
    }
    tellPageFrame(start);
    if (!going) endGame(exitCode);
}

}  // namespace

Game* runningWebGame() { return g_game; }

// Opens the game with the form's choices and starts its frames; false when
// it could not open (the player has been told).
extern "C" EMSCRIPTEN_KEEPALIVE int vx_launch(int width, int height, int bitsPerPixel, int fullScreen) {
    if (g_game) return 0;
    startupSettings = StartupSettings{width, height, bitsPerPixel, fullScreen != 0};
    try {
        g_game = new Game("Vorthanix", startupSettings.fullScreen, startupSettings.width, startupSettings.height,
                          startupSettings.bitsPerPixel);
    } catch (const char* text) {
        platform::messageBox(nullptr, text, "ERROR!");
    } catch (const SoundFailure&) {
    }
    if (!g_game) {
        platform::shutdown();
        tellPageEnded(1);
        return 0;
    }
    QualityPreset::choose(qualityForThisBrowser());
    g_game->startLoop();
    emscripten_set_main_loop(runFrame, 0, 0);
    return 1;
}

int main() {
    platform::setBackend(&g_backend);
    platform::startup();
    // WebGL has no fixed function: the shader renderer draws.
    std::string why;
    render::Renderer::install(render::makeRenderer("gles2", why));
    // The page has written the content to /game/data before main runs.
    bool ok = enterDataFolder(std::string("/game"));
    if (ok && !Engine::registerWindowClass(nullptr, nullptr, platform::loadIconResource(129))) {
        platform::messageBox(nullptr, "Failed to register window class", "Error");
        ok = false;
    }
    tellPageReady(ok ? 1 : 0);
    return 0;
}
