// A published datasheet case shared by the tests and the benchmark: a
// 60-cell module (its five parameters were published with CODATA constants).
#pragma once

#include "core/datasheet.h"

namespace brenvik {

inline Datasheet publishedModuleDatasheet()
{
    Datasheet d;
    d.Voc = 38.3;       // V
    d.Isc = 9.43;       // A
    d.Vmp = 31.0;       // V
    d.Imp = 8.71;       // A
    d.alphaIsc = 0.005658;  // A/K
    d.betaVoc = -0.13788;   // V/K
    d.S = 156;          // cm^2 per cell
    d.Tref = 298.15;    // K
    d.cells = 60;
    return d;
}

}  // namespace brenvik
