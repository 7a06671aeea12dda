/*
 * Checks a cell and its figures against fixed physical limits and returns one note per limit
 * broken, altering neither.
 */
#include "core/plausibility.h"

namespace brenvik {

std::vector<ImplausibleWhy> implausibleCell(const CellParameters& cell, const ReferenceFigures& figures, bool ideality)
{
    using K = ImplausibleWhy::Kind;
    std::vector<ImplausibleWhy> notes;
    // Efficiency may be absent, so it is tested before being dereferenced.
    if (figures.efficiency && *figures.efficiency > kMaxEfficiency)
        notes.push_back({K::EfficiencyAboveAll, *figures.efficiency});
    // The comparison is strict: exactly 0.07 A/cm^2 gives no note.
    if (cell.Jph > kMaxOneSunPhotocurrent) notes.push_back({K::PhotocurrentAboveOneSun, cell.Jph});
    if (ideality && (cell.n < kMinCellIdeality || cell.n > kMaxCellIdeality))
        notes.push_back({K::IdealityOutsideCells, cell.n});
    return notes;
}

}  // namespace brenvik
