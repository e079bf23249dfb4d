// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/win_main.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "app/data_folder.h"
#include "app/settings_file.h"
#include "app/startup_settings.h"
#include "audio/sound_failure.h"
#include "game/game.h"
#include "platform/audio_device.h"
#include "platform/image.h"
#include "platform/platform.h"
#include "render/backends.h"

namespace {

// The command line's choices over the remembered ones.
void applyCommandLine(const CommandLine& options, StartupSettings& settings) {
    if (options.width > 0) {
        settings.width = options.width;
        settings.height = options.height;
    }
    if (options.bitsPerPixel > 0) settings.bitsPerPixel = options.bitsPerPixel;
    if (options.fullScreen >= 0) settings.fullScreen = options.fullScreen == 1;
}

// Shows the start-up dialog until Launch. Returns -1 when the game should
// start, else the exit code to end with.
int runSettingsDialog() {
    for (int i = 0; i < DIALOG_FACES; ++i) dialogFaces[i] = platform::loadBitmapResource(dialogFaceIds[i]);
    platform::DialogTemplate dialog = settingsDialogTemplate();
    platform::Result shown = platform::dialogBox(dialog, settingsDialogProc, 0);
    for (int i = 0; i < DIALOG_FACES; ++i) {
        platform::deleteImage(dialogFaces[i]);
        dialogFaces[i] = nullptr;
    }
    if (shown == platform::DIALOG_QUIT) return 0;  // Ctrl-C or SIGTERM while the dialog was up
    if (shown == platform::DIALOG_NOT_SHOWN) {
        // Without a display there is nothing to play on.
        std::fprintf(stderr, "Vorthanix: cannot open a display for the start-up dialog\n");
        return 1;
    }
    return -1;
}

}  // namespace

int winMain(const CommandLine& options) {
    const platform::Image* icon = platform::loadIconResource(129);
    platform::startup();
    if (!(options.dataFolder.empty() ? enterDataFolder() : enterDataFolder(options.dataFolder))) {
        platform::shutdown();
        return 1;
    }
    if (!Engine::registerWindowClass(nullptr, nullptr, icon)) {
        platform::messageBox(nullptr, "Failed to register window class", "Error");
        platform::shutdown();
        return -1;
    }

    // The last run's choices are offered first, and this run's kept for the next.
    const std::string settingsFolder = platform::settingsFolder();
    SettingsFile settingsFile(settingsFolder + "settings.ini");
    if (!settingsFolder.empty()) offeredSettings = settingsFile.load();
    if (!settingsFile.warning().empty()) std::fprintf(stderr, "%s\n", settingsFile.warning().c_str());
    applyCommandLine(options, offeredSettings);

    if (options.noDialog) {
        startupSettings = offeredSettings;
    } else if (int ended = runSettingsDialog(); ended >= 0) {
        platform::shutdown();
        return ended;
    }
    if (!settingsFolder.empty() && !settingsFile.save(startupSettings))
        std::fprintf(stderr, "%s\n", settingsFile.warning().c_str());

    if (options.noSound) platform::chooseSilentAudio();
    std::string why;
    std::unique_ptr<render::Renderer> renderer = render::makeRenderer(options.renderer, why);
    if (!renderer) {
        std::fprintf(stderr, "vorthanix: %s\n", why.c_str());
        platform::shutdown();
        return 2;
    }
    render::Renderer::install(std::move(renderer));

    int exitCode = 1;
    Application* game = nullptr;
    try {
        game = new Game("Vorthanix", startupSettings.fullScreen, startupSettings.width, startupSettings.height,
                        startupSettings.bitsPerPixel);
        exitCode = game->run();
    } catch (const char* text) {
        platform::messageBox(nullptr, text, "ERROR!");
    } catch (const SoundFailure&) {
        // The sound system has told the player already; end without a second message.
    }
    delete game;
    platform::shutdown();
    return exitCode;
}
