// Hashes for the corpus, and the summary line of one sweep with the plot as
// its sink, as extreme_tests runs it (no toolkit here: plot/ only).
//
// A sweep line in extreme-sweeps.tsv has tab-separated columns:
//   cell  outcome  handed  plotted  curve  figures  reports
// - cell: the parameters as "S=... Jo=... ..." (shortest texts, see
//   describeCell), the key extreme_tests looks it up by;
// - outcome: "ok" or the fault's kind;
// - handed, plotted: points the sink received, and of those plotted;
// - curve: FNV-1a 64 of the handed points' (V, Jc) bits;
// - figures: the seven figures' bits in hex separated by spaces, or "-";
// - reports: exponential overflow reports.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/sweep.h"

namespace brenvik::corpus {

// FNV-1a, 64 bits.
class Fnv1a {
public:
    void add(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h_ ^= p[i];
            h_ *= 0x100000001b3ULL;
        }
    }
    void add(double v)
    {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        unsigned char b[8];
        for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(bits >> (8 * i));  // little-endian
        add(b, 8);
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

inline std::string hex64(std::uint64_t v)
{
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

inline std::string bitsHex(double v) { return hex64(std::bit_cast<std::uint64_t>(v)); }

// The columns after the cell, from what a sweep showed.
inline std::string sweepSummary(const std::string& outcome, const std::vector<CurvePoint>& handed, int plotted,
                                const std::optional<CellFigures>& f, int reports)
{
    Fnv1a curve;
    for (const CurvePoint& p : handed) {
        curve.add(p.V);
        curve.add(p.Jc);
    }
    std::string figures = "-";
    if (f) {
        figures.clear();
        for (const double v : {f->Voc, f->Isc, f->Pmax, f->FF, f->efficiency, f->Roc, f->Rsc}) {
            if (!figures.empty()) figures += ' ';
            figures += bitsHex(v);
        }
    }
    return outcome + '\t' + std::to_string(handed.size()) + '\t' + std::to_string(plotted) + '\t' +
           hex64(curve.value()) + '\t' + figures + '\t' + std::to_string(reports);
}

}  // namespace brenvik::corpus
