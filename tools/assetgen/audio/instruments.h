// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument sounds the music is written for.
#pragma once

#include "audio/patch.h"

namespace gen {

class Instruments {
public:
    static Patch stringPad();  // soft sustained string section
    static Patch warmPad();    // breathy choir-like pad
    static Patch choir();      // "aah" voices
    static Patch harp();
    static Patch lute();
    static Patch flute();
    static Patch recorder();
    static Patch fiddle();
    static Patch accordion();
    static Patch bell();  // soft celesta bell
    static Patch glockenspiel();
    static Patch marimba();
    static Patch electricPiano();
    static Patch strings();  // legato section for lines
    static Patch staccatoStrings();
    static Patch brass();
    static Patch horn();
    static Patch cello();
    static Patch softBass();
    static Patch pluckBass();
    static Patch synthBass();
    static Patch arpSynth();
};

}  // namespace gen
