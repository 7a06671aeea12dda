// Reading a measured I-V curve from CSV text.
//
// Accepted text: an optional header "V,I" (volts, amperes) or "V,J" (volts,
// A/cm^2, multiplied by the area S); without a header, two columns V, I.
// Points in any order, duplicates allowed, either sign convention (the fit
// detects it).  Lines starting with '#' (after blanks) and blank lines are
// skipped; CRLF line ends are accepted; numbers use the decimal point and are
// read with std::from_chars.  A cell that is not a finite number, a row with
// fewer or more than two cells is an error naming the line (1-based).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brenvik {

struct MeasuredPoint {
    double V;  // terminal voltage, V
    double I;  // current, A, with the file's sign
};

struct MeasuredRead {
    std::vector<MeasuredPoint> points;
    std::string error;  // empty on success; then points holds every row
};

// S: cell area in cm^2, used only for a "V,J" header.
MeasuredRead readMeasuredCurve(std::string_view text, double S);

}  // namespace brenvik
