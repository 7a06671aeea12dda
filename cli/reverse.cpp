/*
 * Carries the reverse-bias options from their typed text to the JSON, plain, CSV and curve
 * outputs. readReverse builds a ReverseRequest, solveReverse applies it to one cell, and the
 * writers format the ReverseOutcome that comes back. For a batch, rowBreakdown first lays the
 * row's own texts over the options and then solves in the same way. The points of an outcome match
 * the voltages and currents of the request by index, so a writer must get the request that the
 * outcome was solved from.
 */
#include "cli/reverse.h"

#include <QJsonArray>
#include <QJsonValue>
#include <cmath>
#include <iostream>

#include "cli/conditions.h"
#include "cli/echo.h"
#include "cli/reference.h"
#include "cli/twodiode.h"
#include "core/sweep.h"
#include "text/csv.h"
#include "text/numtext.h"
#include "text/readers.h"
#include "text/reversetext.h"

namespace brenvik::cli {

namespace {

// readReverse pairs these names by index with its targets array, so the two must keep the same
// order. The last one, curve-from, matches the nullptr entry there.
constexpr std::string_view kNumberOptions[] = {"breakdown-factor", "breakdown-voltage", "breakdown-exp", "curve-from"};
// Paired by index with the lists array in readReverse, voltage first.
constexpr std::string_view kListOptions[] = {"at-voltage", "at-current"};

// The curve file's rows below the sweep: 1 mV apart, at most this many
// (a span of 1000 V).
constexpr long kMaxCurveRows = 1000000;
constexpr double kCurveStep = 1e-3;  // V, 1 mV

// Drops the reason of a failed read, for callers that build their own message. readReverse calls
// readNumber directly where it has to report why.
std::optional<double> number(std::string_view text, char mark)
{
    const auto v = readNumber(text, mark);
    return v ? std::optional<double>(*v) : std::nullopt;
}

// The separator steps aside for the decimal mark: "1,2.5" with '.' and "1;2,5" with ',' both give
// 1 and 2.5. One item that cannot be read fails the whole list, so no partial list gets out.
std::optional<std::vector<double>> numberList(std::string_view text, char mark)
{
    const char separator = mark == ',' ? ';' : ',';
    std::vector<double> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        const std::string_view item = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const std::optional<double> v = number(item, mark);
        if (!v) return std::nullopt;
        out.push_back(*v);
        // The loop must end before start is advanced: npos + 1 wraps to 0 and would read the list
        // again from its beginning.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

// A point without a solution becomes null here, and addReverseJson puts its reason in
// "points_notes".
QJsonValue pointJson(const Result<BiasPoint, ReverseWhy>& r, bool atVoltage)
{
    if (!r) return QJsonValue::Null;
    QJsonObject p;
    p[atVoltage ? "V" : "I"] = jsonNumber(atVoltage ? r->V : r->I);
    p[atVoltage ? "I" : "V"] = jsonNumber(atVoltage ? r->I : r->V);
    p["Vd"] = jsonNumber(r->Vd);
    return p;
}

}  // namespace

// Compares the whole name, case included and without the leading dashes.
bool isReverseOption(std::string_view name)
{
    for (const std::string_view n : kNumberOptions)
        if (name == n) return true;
    for (const std::string_view n : kListOptions)
        if (name == n) return true;
    return false;
}

Result<ReverseRequest, UsageError> readReverse(const Options& o, char mark)
{
    ReverseRequest r;
    // Goes by whether an option was given, not by its value: a breakdown factor typed as 0 still
    // makes the request active.
    r.active = !o.reverse.empty();
    // The nullptr marks curve-from, whose target is an optional and is therefore set through
    // r.curveFrom instead.
    double* targets[] = {&r.breakdown.factor, &r.breakdown.voltage, &r.breakdown.exp, nullptr};
    for (std::size_t i = 0; i < std::size(kNumberOptions); ++i) {
        const auto it = o.reverse.find(kNumberOptions[i]);
        // An option not given leaves the default of its field in place.
        if (it == o.reverse.end()) continue;
        const auto v = readNumber(it->second, mark);
        if (!v) return entryUsageError(EntryWhy{std::string(kNumberOptions[i]), it->second, v.why()});
        if (targets[i])
            *targets[i] = *v;
        else
            r.curveFrom = *v;
    }
    std::vector<double>* lists[] = {&r.atVoltage, &r.atCurrent};
    for (std::size_t i = 0; i < std::size(kListOptions); ++i) {
        const auto it = o.reverse.find(kListOptions[i]);
        if (it == o.reverse.end()) continue;
        const auto v = numberList(it->second, mark);
        if (!v)
            return UsageError{"--" + std::string(kListOptions[i]) + " takes a list of numbers separated by '" +
                              (mark == ',' ? ";" : ",") + "'; got '" + escapeForTerminal(it->second) + "'"};
        *lists[i] = *v;
    }
    if (r.curveFrom) {
        // Has to come before the row limit: a comparison with NaN is false, so NaN would pass that
        // test.
        if (!std::isfinite(*r.curveFrom)) return UsageError{"--curve-from takes a finite voltage"};
        // Counts the rows as the span over 1 mV, so 20 V below the sweep's start makes 20000 rows.
        // A value above kSweepStart gives a negative count and passes.
        if ((kSweepStart - *r.curveFrom) / kCurveStep > kMaxCurveRows)
            return UsageError{"--curve-from: at most " + std::to_string(kMaxCurveRows) +
                              " rows below the sweep (1 mV apart, down to -1000 V)"};
    }
    return r;
}

std::optional<OperatingCell> typedCell(const std::optional<CellParameters>& cell)
{
    if (!cell) return std::nullopt;
    OperatingCell oc;
    oc.cell = *cell;
    return oc;
}

// Fills the outcome in stages and returns at the first one that cannot go on. The breakdown is
// stored before anything else, so that the outputs can show it even without a cell.
ReverseOutcome solveReverse(const ReverseRequest& request, const std::optional<OperatingCell>& cell,
                            const SecondDiode& d2)
{
    ReverseOutcome out;
    out.breakdown = request.breakdown;
    if (!cell) return out;
    out.cell = ReverseCell{cell->cell, request.breakdown, cell->cells};
    out.diode2 = d2;
    out.invalid = reverseCellInvalid(*out.cell, d2);
    // From here back the point lists stay empty although the request may hold voltages or
    // currents. Code that pairs the two by index has to check for this first.
    if (out.invalid) return out;
    out.figures = operatingFigures(*cell, request.breakdown, d2);
    // A failed point is stored too, with its reason, which keeps the results at the same index as
    // the values asked for.
    for (const double V : request.atVoltage) out.atVoltage.push_back(pointAtVoltage(*out.cell, V, d2));
    for (const double I : request.atCurrent) out.atCurrent.push_back(pointAtCurrent(*out.cell, I, d2));
    return out;
}

// Handles three cases: no cell, a cell or row that failed, and a solved cell. A list that was
// asked for but not solved becomes null, while one not asked for gets no key at all.
void addReverseJson(QJsonObject& json, const ReverseRequest& request, const ReverseOutcome& o, bool withReference)
{
    QJsonObject breakdown;
    breakdown["factor"] = jsonNumber(o.breakdown.factor);
    breakdown["voltage"] = jsonNumber(o.breakdown.voltage);
    breakdown["exp"] = jsonNumber(o.breakdown.exp);
    json["breakdown"] = breakdown;
    // The lists only where asked for: null without a cell or breakdown.
    const std::pair<const std::vector<double>*, const char*> asked[] = {{&request.atVoltage, "at_voltage"},
                                                                        {&request.atCurrent, "at_current"}};
    QJsonObject notes;
    // Without a cell "reference" and "error" are left as the caller set them, because the reason
    // lies with the fields or the conditions.
    if (!o.cell) {
        for (const auto& [list, name] : asked)
            if (!list->empty()) json[name] = QJsonValue::Null;
        notes["cell"] = QStringLiteral("no cell: the fields or the conditions could not be read");
    } else if (o.invalid || !o.rowError.empty()) {
        const QString message = QString::fromStdString(o.invalid ? reverseText(*o.invalid) : o.rowError);
        for (const auto& [list, name] : asked)
            if (!list->empty()) json[name] = QJsonValue::Null;
        notes["cell"] = message;
        if (withReference) {
            json["reference"] = QJsonValue::Null;
            QJsonObject refNotes;
            refNotes["cell"] = message;
            json["reference_notes"] = refNotes;
        }
        // An error already in the object wins. A null "error" counts as none and is replaced.
        if (!json.contains("error") || json["error"].isNull()) {
            QJsonObject error;
            // The kind follows the source of the failure: the reason's own kind when the model
            // refused the cell, otherwise the column of the row text that could not be read.
            const bool diode = o.invalid ? o.invalid->kind == ReverseWhy::Kind::SecondDiodeNotFinite ||
                                               o.invalid->kind == ReverseWhy::Kind::SecondDiodeOutOfDomain
                                         : isSecondDiodeColumn(o.rowErrorColumn);
            error["kind"] = diode ? QStringLiteral("ESecondDiode") : QStringLiteral("EBreakdown");
            error["message"] = message;
            json["error"] = error;
        }
    } else {
        if (withReference) {
            QJsonObject refNotes;
            json["reference"] = referenceJson(o.figures, &refNotes);
            json["reference_notes"] = refNotes;
        }
        const std::pair<const std::vector<Result<BiasPoint, ReverseWhy>>*, const char*> lists[] = {
            {&o.atVoltage, "at_voltage"}, {&o.atCurrent, "at_current"}};
        for (const auto& [points, name] : lists) {
            if (points->empty()) continue;
            QJsonArray array;
            for (std::size_t i = 0; i < points->size(); ++i) {
                const auto& r = (*points)[i];
                array.append(pointJson(r, points == &o.atVoltage));
                // The key counts from 0, so a failure of the second voltage is noted under
                // "at_voltage[1]". The CSV notes count from 1 and call the same point
                // at_voltage_2.
                if (!r)
                    notes[QStringLiteral("%1[%2]").arg(name).arg(i)] = QString::fromStdString(reverseText(r.why()));
            }
            json[name] = array;
        }
    }
    // Written in all three cases, as an empty object when there is nothing to tell.
    json["points_notes"] = notes;
}

// Covers a breakdown or cell outside the model. A missing cell and a row's rowError print nothing
// here.
void reportReverse(const ReverseOutcome& o)
{
    if (o.invalid) std::cerr << "brenvik-cli: " << escapeForTerminal(reverseText(*o.invalid)) << std::endl;
}

void printReversePlain(std::ostream& out, const ReverseRequest& request, const ReverseOutcome& o, char mark)
{
    // Also guards the loops below: past this test solveReverse has filled one result for each
    // value of the request.
    if (!o.cell || o.invalid) return;
    if (request.atVoltage.empty() && request.atCurrent.empty()) return;
    // The breakdown is shown from the request, but the second diode comes from the outcome, which
    // holds it at the cell's conditions.
    out << "\nPoints (exact, breakdown factor " << fieldTextFor(request.breakdown.factor, mark) << ", voltage "
        << fieldTextFor(request.breakdown.voltage, mark) << " V, exponent " << fieldTextFor(request.breakdown.exp, mark)
;
    if (request.diode2)
        out << ", second diode Jo2 " << fieldTextFor(o.diode2.Jo2, mark) << " A/cm^2, n2 " << fieldTextFor(o.diode2.n2, mark);
    out << "):\n";
    // Writes one line per point, the given quantity first and the solved one after the colon. A
    // failed point keeps its line and shows the reason in parentheses in place of the value.
    auto put = [&out, mark](const char* given, double g, const char* gUnit, const char* found,
                            const Result<BiasPoint, ReverseWhy>& r, bool atVoltage) {
        out << given << ' ' << fieldTextFor(g, mark) << ' ' << gUnit << ": ";
        if (!r) {
            out << found << " none (" << reverseText(r.why()) << ")\n";
            return;
        }
        out << found << ' ' << fieldTextFor(atVoltage ? r->I : r->V, mark) << (atVoltage ? " A" : " V") << ", Vd "
            << fieldTextFor(r->Vd, mark) << " V\n";
    };
    for (std::size_t i = 0; i < o.atVoltage.size(); ++i)
        put("V", request.atVoltage[i], "V", "I", o.atVoltage[i], true);
    for (std::size_t i = 0; i < o.atCurrent.size(); ++i)
        put("I", request.atCurrent[i], "A", "V", o.atCurrent[i], false);
}

// Reads the breakdown texts, then the second diode's, translates that diode to the row's
// conditions and solves. The first text that is not a number ends the row. All changes go to a
// copy of the batch's request, so nothing carries over from one row to the next.
ReverseOutcome rowBreakdown(const BatchBreakdown& batch, const RowTexts& texts, char mark,
                            const std::optional<OperatingCell>& cell, const std::optional<CellParameters>& typed,
                            ConditionsOutcome* translated)
{
    ReverseRequest request = batch.request;
    SecondDiode diode2 = request.diode2.value_or(SecondDiode{});
    // Set before any text is read, because notANumber copies request.diode2 into the failed row as
    // its typed second diode.
    if (batch.twoDiode) request.diode2 = diode2;
    // A row text that is not a number: the row's error, the options' value
    // shown in its place.
    const auto notANumber = [&](int column, const std::string& text) {
        ReverseOutcome out;
        out.breakdown = request.breakdown;
        // The cell is kept although nothing is solved for it. Without it addReverseJson would take
        // its no-cell branch and rowError would not be shown.
        out.cell = cell ? std::optional<ReverseCell>(ReverseCell{cell->cell, request.breakdown, cell->cells}) : std::nullopt;
        out.typedDiode2 = request.diode2;
        out.rowError = std::string(rowColumnName(column)) + " is not a number: '" + escapeForTerminal(text) + "'";
        out.rowErrorColumn = column;
        return out;
    };
    double* targets[] = {&request.breakdown.factor, &request.breakdown.voltage, &request.breakdown.exp};
    for (int i = 0; i < 3; ++i) {
        // Relies on the columns for factor, voltage and exponent standing next to each other in
        // that order, the same order as targets.
        const std::string& text = texts[static_cast<std::size_t>(kRowBreakdownFactor + i)];
        // An empty text means the row takes over the option's value.
        if (text.empty()) continue;
        const std::optional<double> v = number(text, mark);
        if (!v) return notANumber(kRowBreakdownFactor + i, text);
        *targets[i] = *v;
    }
    // A single-diode batch ends here, and solveReverse falls back on its default second diode.
    if (!batch.twoDiode) return solveReverse(request, cell);
    for (const auto& [column, member] : {std::pair{kRowJo2, &SecondDiode::Jo2}, {kRowN2, &SecondDiode::n2}}) {
        const std::string& text = texts[static_cast<std::size_t>(column)];
        if (text.empty()) continue;
        const std::optional<double> v = number(text, mark);
        if (!v) return notANumber(column, text);
        // Replaces just the member the row gives, so a row with its own n2 and no Jo2 keeps the
        // options' Jo2.
        diode2.*member = *v;
    }
    request.diode2 = diode2;
    // The second diode at the row's conditions, as a single run translates it.
    const auto at = secondDiodeAtConditions(diode2, typed, translated, mark);
    if (!at) translated->error = at.why();
    // When the translation failed the cell is withheld, so solveReverse returns no figures and no
    // points for the row.
    ReverseOutcome out = solveReverse(request, at ? cell : std::nullopt, at ? *at : SecondDiode{});
    // Must follow solveReverse, which starts a fresh outcome and does not fill the typed diode.
    // The translated one is shown just for a row with conditions.
    out.typedDiode2 = diode2;
    if (translated && at) out.shownDiode2 = *at;
    return out;
}

std::string breakdownCsvHeader() { return ",breakdown_factor,breakdown_voltage,breakdown_exp,breakdown_error"; }

// Gives four cells to match breakdownCsvHeader. Numbers take '.' whatever the decimal mark of the
// input, and one that is not finite leaves its cell empty.
std::string breakdownCsvCells(const ReverseOutcome& o)
{
    std::string cells;
    for (const double v : {o.breakdown.factor, o.breakdown.voltage, o.breakdown.exp})
        cells += ',' + (std::isfinite(v) ? fieldTextFor(v, '.') : std::string());
    // The two reasons do not meet in one outcome: rowBreakdown returns on a bad text before it
    // would solve.
    const std::string error = o.invalid ? reverseText(*o.invalid) : o.rowError;
    return cells + ',' + csvCell(error);
}

std::string rowExtrasCsvHeader(const BatchBreakdown& batch, bool conditions)
{
    std::string h;
    if (batch.twoDiode) h += conditions ? ",Jo2,n2,cond_Jo2,cond_n2" : ",Jo2,n2";
    const ReverseRequest& r = batch.request;
    for (std::size_t k = 1; k <= r.atVoltage.size(); ++k) {
        const std::string p = ",at_voltage_" + std::to_string(k) + '_';
        h += p + "V" + p + "I" + p + "Vd";
    }
    for (std::size_t k = 1; k <= r.atCurrent.size(); ++k) {
        const std::string p = ",at_current_" + std::to_string(k) + '_';
        h += p + "I" + p + "V" + p + "Vd";
    }
    if (!r.atVoltage.empty() || !r.atCurrent.empty()) h += ",points_notes";
    return h;
}

std::string rowExtrasCsvCells(const BatchBreakdown& batch, bool conditions, const ReverseOutcome& o)
{
    std::string cells;
    // The comma is written even when there is no value, which keeps a failed row in line with the
    // header.
    const auto put = [&cells](std::optional<double> v) {
        cells += ',';
        if (v && std::isfinite(*v)) cells += fieldTextFor(*v, '.');
    };
    if (batch.twoDiode) {
        const std::optional<SecondDiode>& d = o.typedDiode2;
        put(d ? std::optional<double>(d->Jo2) : std::nullopt);
        put(d ? std::optional<double>(d->n2) : std::nullopt);
        if (conditions) {
            const std::optional<SecondDiode>& t = o.shownDiode2;
            put(t ? std::optional<double>(t->Jo2) : std::nullopt);
            put(t ? std::optional<double>(t->n2) : std::nullopt);
        }
    }
    const ReverseRequest& r = batch.request;
    // The points exist only for a cell inside the model (the reason of a
    // failed row is its breakdown_error).
    const bool solved = o.cell && !o.failed();
    std::string notes;
    const std::pair<const std::vector<double>*, const std::vector<Result<BiasPoint, ReverseWhy>>*> lists[] = {
        {&r.atVoltage, &o.atVoltage}, {&r.atCurrent, &o.atCurrent}};
    for (const auto& [asked, points] : lists) {
        const bool atVoltage = asked == &r.atVoltage;
        for (std::size_t k = 0; k < asked->size(); ++k) {
            put((*asked)[k]);
            // Null when the row was not solved. The values asked for are still written, next to
            // blank results.
            const Result<BiasPoint, ReverseWhy>* p = solved && k < points->size() ? &(*points)[k] : nullptr;
            const bool got = p && *p;
            put(got ? std::optional<double>(atVoltage ? (*p)->I : (*p)->V) : std::nullopt);
            put(got ? std::optional<double>((*p)->Vd) : std::nullopt);
            // Notes just the points that were tried and failed. For a row that failed as a whole p
            // is null, and the reason is in breakdown_error.
            if (p && !*p)
                notes += (notes.empty() ? "" : "; ") + std::string(atVoltage ? "at_voltage_" : "at_current_") +
                         std::to_string(k + 1) + ": " + reverseText(p->why());
        }
    }
    if (!r.atVoltage.empty() || !r.atCurrent.empty()) cells += ',' + csvCell(notes);
    return cells;
}

std::optional<ReferenceFigures> breakdownRowFigures(const ReverseOutcome& o)
{
    if (!o.cell) return std::nullopt;
    // The missing cell has already returned, so failed() here means a cell outside the model or a
    // text that could not be read.
    if (o.failed()) {
        ReferenceFigures none;
        none.invalid = ParameterWhy{ParameterWhy::Kind::NotFinite, -1, 0};  // no figures; the reason is breakdown_error
        return none;
    }
    return o.figures;
}

// The lambda holds copies of the cell, the breakdown and the second diode, so it does not depend
// on the request staying alive.
CurveColumn breakdownColumn(const ReverseRequest& request, const std::optional<CellParameters>& cell)
{
    const Breakdown b = request.breakdown;
    const SecondDiode d2 = request.diode2.value_or(SecondDiode{});
    return {"Jref", [cell, b, d2](double V) -> std::optional<double> {
                if (!cell) return std::nullopt;
                // With neither term present this is the plain cell, and the current comes from the
                // same function as in referenceColumn.
                if (b.factor == 0 && d2.Jo2 == 0) {
                    const auto J = referenceCurrent(*cell, V);
                    return J ? std::optional<double>(*J) : std::nullopt;
                }
                // The curve is that of one cell, hence the count of 1.
                const auto r = pointAtVoltage(ReverseCell{*cell, b, 1}, V, d2);
                if (!r) return std::nullopt;
                return -r->I;
            }};
}

std::string reverseCurveRows(const ReverseRequest& request, const std::optional<CellParameters>& cell, double firstV)
{
    std::string out;
    if (!request.curveFrom) return out;
    const CurveColumn column = breakdownColumn(request, cell);
    // Normally the test on firstV ends the loop: from -1 V with a sweep that begins at -0.998 V,
    // the rows are -1 and -0.999. The limit bounds the loop for a request whose start lies further
    // down.
    for (long k = 0; k <= kMaxCurveRows; ++k) {
        // Each voltage from the lowest one in whole millivolts, not
        // accumulated, so that -16 V gives -0.201 V, not a neighbour of it.
        const double V = static_cast<double>((static_cast<long double>(*request.curveFrom) * 1000 + k) / 1000);
        if (!(V < firstV)) break;
        out += fieldTextFor(V, '.');
        // Leaves the middle column blank, since below the sweep just Jref is computed.
        out += ",,";
        // A voltage without an exact current keeps its row and leaves the last cell empty.
        if (const std::optional<double> J = column.value(V)) out += fieldTextFor(*J, '.');
        out += '\n';
    }
    return out;
}

}  // namespace brenvik::cli
