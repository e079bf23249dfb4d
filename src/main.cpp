// The real game: the SDL2 backend under the entry point.
#include "app/win_main.h"
#include "platform/sdl/sdl_backend.h"

int main() {
    platform::SdlBackend backend;
    platform::setBackend(&backend);
    return winMain();
}
