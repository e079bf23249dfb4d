// SPDX-License-Identifier: GPL-3.0-or-later
// Short one-shot sounds of play (mono): a blow of the staff landing, each
// monster kind's strike, and the dull knock of an order the wizard cannot
// carry out. Each starts at once (the game plays it on the frame of the
// event) and ends on silence; none is a loop.
#pragma once

#include "audio/sample_buffer.h"

namespace gen {

class ActionSounds {
public:
    // A bright crystal crack over a short thump: the wizard's blow lands.
    static SampleBuffer staffHit(int rate);
    // A low, muffled knock: the wizard cannot go where the player clicked.
    static SampleBuffer refusal(int rate);
    // Stone on stone: a heavy thud with a spray of grit.
    static SampleBuffer rockStrike(int rate);
    // A wet slash: a falling hiss with a splash behind it.
    static SampleBuffer ripperStrike(int rate);
    // A gust that rises and breaks into rattling debris.
    static SampleBuffer stormStrike(int rate);
    // A fiery whoosh with crackling embers and a short cry.
    static SampleBuffer phoenixStrike(int rate);
};

}  // namespace gen
