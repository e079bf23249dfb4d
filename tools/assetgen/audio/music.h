// SPDX-License-Identifier: GPL-3.0-or-later
// The game's pieces of music, each a seamless stereo loop.
#pragma once

#include "audio/sample_buffer.h"

namespace gen {

class Music {
public:
    static SampleBuffer theme(int rate);      // title: calm, harp and flute in D minor
    static SampleBuffer town(int rate);       // the hub: a lively folk tune in G major
    static SampleBuffer battle(int rate);     // element worlds: urgent, brass and drums in E minor
    static SampleBuffer battleTwo(int rate);  // element worlds, second piece: loaded, never played; near silence
    static SampleBuffer loading(int rate);    // short waiting loop in A minor
    static SampleBuffer credits(int rate);    // slow, warm piano and strings in F major
};

}  // namespace gen
