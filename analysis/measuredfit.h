// A measured curve and its fit without any widget: read from a CSV text,
// shown photocurrent-positive, fitted (core/fit.h) with 95 % intervals, and
// the fitted values as field texts to the digits the intervals support.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/curves.h"
#include "command/startcommand.h"
#include "core/fit.h"
#include "core/fit2.h"
#include "core/measured.h"
#include "text/measured.h"

namespace brenvik::analysis {

// Significant digits of `value` that its 95 % interval supports: down to the
// first digit of the interval's half-width, and one guard digit below it.
// kUnsupportedDigits when the interval is unbounded or not finite (nothing
// narrows the value); all 17 (that name every double) for a zero width.
inline constexpr int kUnsupportedDigits = 2;
inline constexpr int kMaxSignificantDigits = 17;
int supportedDigits(double value, const ParameterInterval& interval);

// How fitted values go into the main window's fields.
enum class FitDigits {
    Supported,  // rounded to supportedDigits(): what the fit can tell
    Exact,      // the field parser's shortest texts: the very doubles of the fit
};

// The fitted cell's seven field texts, in field order; S and T (given, not
// fitted) always exact.
FieldTexts fittedFieldTexts(const FitResult& fit, char decimalMark, FitDigits digits = FitDigits::Exact);

// The two-diode fit's cell as the seven field texts and its second diode's
// Jo2 and n2 texts (as fittedFieldTexts: S, T and the held n2 exact).
struct TwoDiodeTexts {
    FieldTexts fields;
    std::string Jo2, n2;
};
TwoDiodeTexts fittedTwoDiodeTexts(const TwoDiodeFit& fit, char decimalMark, FitDigits digits = FitDigits::Exact);

// Which columns of a file to read and in which units: header names or
// 1-based numbers (none: the reader's own choice), units ("" = the file's).
struct MeasuredChoice {
    std::optional<MeasuredColumns> columns;
    std::string voltageUnit, currentUnit;
    bool operator==(const MeasuredChoice&) const = default;
};

class MeasuredFit {
public:
    // Empty on success; on error the previous measured curve stays.  The
    // file is kept as the last one tried either way, for choosing columns.
    Result<Done, Message> load(std::string_view csvText, std::string_view fileName, double S,
                               const MeasuredChoice& choice = {});
    // The last file tried (read or refused) read again with `choice`.
    Result<Done, Message> reread(const MeasuredChoice& choice, double S);
    bool hasTried() const { return !triedName_.empty(); }
    const std::string& triedName() const { return triedName_; }
    // The choice the measured curve was read with.
    const MeasuredChoice& choice() const { return choice_; }
    // The last tried file's columns: the header's cells ("" past them or
    // without a header), one per column; or why it has none.
    Result<std::vector<std::string>, Message> triedColumns() const;
    // Points as given (a saved session): V and I as read, each one's line.
    void setPoints(std::vector<MeasuredPoint> points, std::vector<long> lines, std::string_view name);
    const std::vector<MeasuredPoint>& points() const { return measured_; }
    const std::vector<long>& lines() const { return measuredLines_; }  // each point's line in its file
    const std::string& name() const { return measuredName_; }
    Series series() const;  // photocurrent positive
    // Empty on success, else why; a failed fit removes the previous one.
    // `twoDiode`: the two-diode fit (n = 1, n2 = 2 held), whose single-diode
    // side is result().
    Result<Done, Message> fit(double S, double T, bool twoDiode = false);
    const std::optional<FitResult>& result() const { return fit_; }
    const std::optional<TwoDiodeFit>& twoDiode() const { return fit2_; }
    // Why the last load or fit failed, for the window to translate.
    const Message& reason() const { return reason_; }
    // The fitted curve: the two-diode one after a two-diode fit.
    Series fittedSeries() const;

private:
    std::vector<MeasuredPoint> measured_;
    std::vector<long> measuredLines_;  // the file's line of each measured point
    std::string measuredName_;
    MeasuredChoice choice_;
    std::string triedText_, triedName_;  // the last file tried
    std::optional<FitResult> fit_;
    std::optional<TwoDiodeFit> fit2_;
    Message reason_;
};

}  // namespace brenvik::analysis
