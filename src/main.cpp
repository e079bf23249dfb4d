// The real game: the SDL2 backend under the entry point.
#include "app/launch_options.h"
#include "app/win_main.h"
#include "platform/sdl/sdl_backend.h"

int main(int argc, char** argv) {
    const LaunchOptions options = LaunchOptions::parse(argc, argv);
    if (int code = options.answer(); code >= 0) return code;
    platform::SdlBackend backend;
    platform::setBackend(&backend);
    return winMain(options);
}
