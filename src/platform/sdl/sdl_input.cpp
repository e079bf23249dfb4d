// Input devices over SDL: not yet served, so the engine takes keys and mouse
// from window messages.
#include "platform/sdl/sdl_backend.h"

namespace platform {

bool SdlBackend::createInputSystem() { return false; }
void SdlBackend::releaseInputSystem() {}
InputDevice* SdlBackend::createInputDevice(DeviceKind, Window*, bool) { return nullptr; }
bool SdlBackend::acquireDevice(InputDevice*) { return false; }
void SdlBackend::unacquireDevice(InputDevice*) {}
bool SdlBackend::deviceState(InputDevice*, void*, std::size_t) { return false; }
void SdlBackend::releaseInputDevice(InputDevice*) {}

}  // namespace platform
