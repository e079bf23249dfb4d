// SPDX-License-Identifier: GPL-3.0-or-later
// 16-bit PCM WAV encoding of a sample buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/sample_buffer.h"

namespace gen {

// Samples are rounded to 16 bits and clamped at full scale.
std::vector<std::uint8_t> encodeWav16(const SampleBuffer& buffer);

}  // namespace gen
