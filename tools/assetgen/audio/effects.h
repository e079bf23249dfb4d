// SPDX-License-Identifier: GPL-3.0-or-later
// One-shot effects: the button click and the death sting (mono).
#pragma once

#include "audio/sample_buffer.h"

namespace gen {

class Effects {
public:
    static SampleBuffer click(int rate);
    static SampleBuffer death(int rate);
};

}  // namespace gen
