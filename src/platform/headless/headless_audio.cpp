// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/headless_backend.h"
#include "platform/openal/openal_driver.h"

namespace platform {

// The real game's output: OpenAL Soft's configuration (ALSOFT_CONF) sends it
// to its null output or into a wave file.
std::unique_ptr<AudioDriver> HeadlessBackend::createAudioDriver() { return std::make_unique<OpenAlDriver>(); }

}  // namespace platform
