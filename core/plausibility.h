// Figures that no physical cell at one sun can have: found, translated or
// fitted cells are checked against them, so that a current read in the
// wrong unit, a wrong area S or a wrong count of cells is said instead of
// being passed off as a result.  The figures are kept; these are notes.
#pragma once

#include <vector>

#include "core/cell.h"
#include "core/reference.h"

namespace brenvik {

// An efficiency above this, %, breaks the conservation of energy: a cell
// cannot deliver more power than the light it receives.
inline constexpr double kMaxEfficiency = 100;

// The photocurrent density a single junction can draw from one sun, A/cm^2:
// every photon of the AM1.5G spectrum (1000 W/m^2), about 4.3e17 photons
// per cm^2 and s, each giving one electron, is q times that, 0.069 A/cm^2
// (a silicon cell, absorbing only above 1.12 eV, reaches 0.044).  Rounded
// up, so that only a cell no band gap explains is noted.
inline constexpr double kMaxOneSunPhotocurrent = 0.07;

// Ideality factors per cell that cells show: diffusion gives 1 and
// recombination in the space-charge region 2; fitted single-diode values of
// crystalline and thin-film cells lie between about 1 and 2.5.  Outside
// 0.8 to 3 no homogeneous cell explains the curve, while a module whose
// cells are miscounted shows n scaled by the wrong factor (twice the cells
// halves n).
inline constexpr double kMinCellIdeality = 0.8;
inline constexpr double kMaxCellIdeality = 3;

struct ImplausibleWhy {
    enum class Kind {
        EfficiencyAboveAll,       // value: the efficiency, %
        PhotocurrentAboveOneSun,  // value: Jph at 1000 W/m^2, A/cm^2
        IdealityOutsideCells,     // value: n per cell
    };
    Kind kind;
    double value = 0;
};

// The notes of a cell whose fields hold at 1000 W/m^2 (`cell`) and of its
// figures (at the conditions they were computed for, efficiency against the
// light received).  `ideality`: check n per cell too (cells of a datasheet).
std::vector<ImplausibleWhy> implausibleCell(const CellParameters& cell, const ReferenceFigures& figures,
                                            bool ideality = false);

}  // namespace brenvik
