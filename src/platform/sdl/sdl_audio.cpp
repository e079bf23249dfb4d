// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/openal/openal_driver.h"
#include "platform/sdl/sdl_backend.h"

namespace platform {

// Hands the sound layer a new OpenAL driver, which the caller then owns.
std::unique_ptr<AudioDriver> SdlBackend::createAudioDriver() { return std::make_unique<OpenAlDriver>(); }

}  // namespace platform
