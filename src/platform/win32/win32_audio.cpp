// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/dsound_driver.h"
#include "platform/win32/win32_backend.h"

namespace platform {

// Gives the layer a DirectSound driver, still unopened, which the caller then owns.
std::unique_ptr<AudioDriver> Win32Backend::createAudioDriver() { return std::make_unique<DirectSoundDriver>(); }

}  // namespace platform
