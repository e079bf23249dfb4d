// SPDX-License-Identifier: GPL-3.0-or-later
// Ambient loops placed in 3D (mono, seamless): ice creaks for the water
// world, wind gusts, a crackling fire.
#pragma once

#include "audio/sample_buffer.h"

namespace gen {

class Ambience {
public:
    static SampleBuffer ice(int rate);
    static SampleBuffer wind(int rate);
    static SampleBuffer fire(int rate);
};

}  // namespace gen
