// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/win_main.h"

#include <cstdio>

#include "app/data_folder.h"
#include "app/startup_settings.h"
#include "audio/sound_failure.h"
#include "game/game.h"
#include "platform/image.h"
#include "platform/platform.h"

int winMain() {
    const platform::Image* icon = platform::loadIconResource(129);
    platform::startup();
    if (!enterDataFolder()) {
        platform::shutdown();
        return 1;
    }
    if (!Engine::registerWindowClass(nullptr, nullptr, icon)) {
        platform::messageBox(nullptr, "Failed to register window class", "Error");
        platform::shutdown();
        return -1;
    }

    const int faceIds[7] = {106, 107, 108, 104, 105, 109, 110};
    for (int i = 0; i < 7; ++i) dialogFaces[i] = platform::loadBitmapResource(faceIds[i]);
    platform::DialogTemplate dialog = settingsDialogTemplate();
    platform::Result shown = platform::dialogBox(dialog, settingsDialogProc, 0);
    for (int i = 0; i < 7; ++i) {
        platform::deleteImage(dialogFaces[i]);
        dialogFaces[i] = nullptr;
    }
    if (shown == platform::DIALOG_QUIT) {  // Ctrl-C or SIGTERM while the dialog was up
        platform::shutdown();
        return 0;
    }
    if (shown == platform::DIALOG_NOT_SHOWN) {
        // Without a display there is nothing to play on.
        std::fprintf(stderr, "Vorthanix: cannot open a display for the start-up dialog\n");
        platform::shutdown();
        return 1;
    }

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
