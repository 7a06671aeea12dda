/*
 * Checks the options for operating conditions and datasheet entries, translates a cell to those
 * conditions, and formats the outcome as JSON, plain text or CSV pieces. Option combinations are
 * checked by name, without reading the values; the texts are read as numbers in a separate step
 * that yields a request. That request, a cell and a row's optional G and Tc texts go through
 * translateCell, which fills one ConditionsOutcome. The output functions work from that outcome
 * alone, and treat an empty cell in it as the sign that there are no translated figures to show.
 */
#include "cli/conditions.h"

#include <QJsonArray>
#include <QJsonValue>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <tuple>

#include "cli/reference.h"
#include "cli/echo.h"
#include "text/conditionstext.h"
#include "text/csv.h"
#include "text/numtext.h"
#include "text/readtext.h"

namespace brenvik::cli {

namespace {

// The datasheet's own entries as options, from its table.
constexpr auto kDatasheetOptions = [] {
    // Built at compile time from the first kDatasheetOwnEntries rows of kDatasheetEntries, so the
    // datasheet's own entries must stay at the front of that table.
    std::array<std::string_view, kDatasheetOwnEntries> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kDatasheetEntries[i].option;
    return names;
}();
constexpr const auto& kConditionOptions = kConditionEntries;

// Tests for the presence of the name, not its text: an option stored with an empty or unreadable
// text still counts as given.
bool given(const Options& o, std::string_view name) { return o.numbers.find(name) != o.numbers.end(); }

// The first rule broken is the one reported, so conflicts with other modes are named before
// entries that are missing.
std::optional<UsageError> datasheetCombination(const Options& o)
{
    if (o.fit || o.batch || !o.vary.empty() || o.curve || o.plot)
        return UsageError{"--from-datasheet cannot be combined with --fit, --batch, --vary, --curve or --plot"};
    for (const char* name : {"irradiance", "cell-temperature", "alpha-jsc"})
        if (given(o, name))
            return UsageError{std::string("--from-datasheet works at reference conditions: --") + name +
                              " does not apply"};
    for (const int i : kCellParameterFields)
        if (o.fields[static_cast<std::size_t>(i)])
            return UsageError{"--from-datasheet finds Jo, Jph, Rs, Rsh and n: do not give --" +
                              std::string(kParameterFields[i].name)};
    // These loops run the opposite way to those above: here an absent option is the error.
    for (const std::string_view name : kDatasheetOptions)
        if (!given(o, name)) return UsageError{"--from-datasheet needs --" + std::string(name)};
    if (!given(o, "cells")) return UsageError{"--from-datasheet needs --cells"};
    return std::nullopt;
}

}  // namespace

bool isConditionOption(std::string_view name)
{
    return std::find(std::begin(kConditionOptions), std::end(kConditionOptions), name) != std::end(kConditionOptions) ||
           std::find(std::begin(kDatasheetOptions), std::end(kDatasheetOptions), name) != std::end(kDatasheetOptions);
}

std::optional<UsageError> checkConditionOptions(const Options& o)
{
    // With --from-datasheet its own rules replace the ones below, which would otherwise reject the
    // very entries it needs.
    if (o.fromDatasheet) return datasheetCombination(o);
    for (const std::string_view name : kDatasheetOptions)
        if (given(o, name)) return UsageError{"--" + std::string(name) + " is a datasheet entry: it needs --from-datasheet"};
    if (o.fit)
        for (const std::string_view name : kConditionOptions)
            if (given(o, name)) return UsageError{"--fit cannot be combined with --" + std::string(name)};
    return std::nullopt;
}

UsageError entryUsageError(const EntryWhy& why)
{
    // The message may quote what the user typed, so it is escaped before it can reach a terminal.
    return UsageError{escapeForTerminal(messageText(entryMessage(why, EntryStyle::Option)))};
}

Result<ConditionsRequest, UsageError> readConditions(const Options& o, char mark)
{
    auto r = readConditionsRequest(o.numbers, mark);
    if (!r) return entryUsageError(r.why());
    return std::move(r.value());
}

ConditionsOutcome translatePress(const ConditionsRequest& request, const PressOutcome& press, char mark,
                                 const std::string& rowG, const std::string& rowTc)
{
    return translateCell(request, press.press.parameters(), mark, rowG, rowTc);
}

ConditionsOutcome translateCell(const ConditionsRequest& request, const std::optional<CellParameters>& cell, char mark,
                                const std::string& rowG, const std::string& rowTc)
{
    ConditionsOutcome out;
    out.conditions = request.conditions;
    if (!cell) {
        out.error = "the seven fields could not all be read";
        return out;
    }
    // Without a cell temperature in the request, the cell's own T is used. This must come before
    // the loop below, which dereferences Tc to take its address.
    if (!out.conditions.Tc) out.conditions.Tc = cell->T;
    // Both cells are read before either error is said, so that a row shows
    // its own G and Tc where they could be read and null where not (never
    // the default it did not have).
    for (const auto& [text, target, name] : {std::tuple{&rowG, &out.conditions.G, "G"}, {&rowTc, &*out.conditions.Tc, "Tc"}}) {
        // An empty row text keeps the value already in place, from the request or from the cell's
        // T.
        if (text->empty()) continue;
        const auto v = readNumber(*text, mark);
        // Only the first failure is worded, G before Tc, but both targets are still set. With rowG
        // "abc" and rowTc "320", the error names G, G becomes NaN and Tc becomes 320.
        if (!v && out.error.empty())
            out.error = std::string("the ") + name + " text '" + escapeForTerminal(*text) + "' is not a number";
        *target = v ? *v : std::numeric_limits<double>::quiet_NaN();
    }
    // Leaves before the translation, so a NaN put in for an unreadable text never goes into
    // operatingCell.
    if (!out.error.empty()) return out;
    const auto op = operatingCell(*cell, out.conditions);
    if (!op) {
        out.error = messageText(conditionsMessage(op.why(), *cell, mark));
        return out;
    }
    // The cell is set only once translation has succeeded, together with its figures; every
    // earlier return leaves it empty.
    out.cell = *op;
    out.figures = operatingFigures(*op);
    out.warnings = plausibilityWarnings(implausibleCell(*cell, out.figures), CellSource::Conditions, mark);
    return out;
}

void addConditionsJson(QJsonObject& json, const ConditionsOutcome& o)
{
    const Conditions& c = o.conditions;
    QJsonObject cond, notes;
    cond["G"] = jsonNumber(c.G);
    // Tc is still empty here when the fields could not be read and the request gave no
    // temperature.
    cond["Tc"] = c.Tc ? jsonNumber(*c.Tc) : QJsonValue(QJsonValue::Null);
    cond["cells"] = c.cells;
    cond["Eg_ref"] = jsonNumber(c.material.EgRef);
    cond["dEgdT"] = jsonNumber(c.material.dEgdT);
    cond["alpha_jsc"] = jsonNumber(c.material.alphaJsc);
    for (const int i : kCellParameterFields) {
        const ParameterField& f = kParameterFields[i];
        cond[f.name] = o.cell ? jsonNumber(o.cell->cell.*f.member) : QJsonValue(QJsonValue::Null);
    }
    if (o.cell && o.cell->dark()) notes["Rsh"] = kDarkShuntNote;
    cond["notes"] = notes;
    if (o.failed()) {
        QJsonObject e;
        e["kind"] = kConditionsErrorKind;
        e["message"] = fromBytes(o.error);
        cond["error"] = e;
    } else {
        cond["error"] = QJsonValue::Null;
    }
    json["conditions"] = cond;
    QJsonObject refNotes;
    if (o.cell) {
        json["reference"] = referenceJson(o.figures, &refNotes);
    } else {
        // With no cell, the reason goes under "cell" in the notes as well as into the error object
        // above.
        json["reference"] = QJsonValue::Null;
        refNotes["cell"] = fromBytes(o.error);
    }
    json["reference_notes"] = refNotes;
    if (!o.warnings.empty()) {
        QJsonArray warnings;
        for (const std::string& w : o.warnings) warnings.append(fromBytes(w));
        json["warnings"] = warnings;
    }
}

void printConditionsPlain(std::ostream& out, const ConditionsOutcome& o, char mark)
{
    const Conditions& c = o.conditions;
    out << "Conditions: G " << fieldTextFor(c.G, mark) << " W/m^2, Tc "
        << (c.Tc ? fieldTextFor(*c.Tc, mark) : std::string("T")) << " K, " << c.cells
        << (c.cells == 1 ? " cell\n" : " cells in series\n");
    // Stops after the conditions line when there is no cell; the error text is not printed here.
    if (!o.cell) return;
    for (const int i : kCellParameterFields) {
        const ParameterField& f = kParameterFields[i];
        const double v = o.cell->cell.*f.member;
        // A value that is not finite is worded as a dark cell's, and its unit is left out below.
        out << f.name << ' ' << (std::isfinite(v) ? fieldTextFor(v, mark) : std::string("infinite (dark cell)"));
        if (*f.unit && std::isfinite(v)) out << ' ' << f.unit;
        out << '\n';
    }
    out << '\n';
    printReferenceFigures(out, o.figures, mark,
                          c.cells == 1 ? "Reference (exact solution of the cell at these conditions):"
                                       : "Reference (exact solution of the module at these conditions):");
}

std::string conditionsCsvHeader()
{
    // Starts with a comma because it is appended to columns already written. The order here must
    // match the order in which a row's cells are written.
    std::string h = ",G,Tc,cells";
    for (const int i : kCellParameterFields) h += std::string(",cond_") + kParameterFields[i].name;
    for (const ReferenceFigureInfo& info : kReferenceFigureInfo) h += std::string(",ref_") + info.name;
    return h + ",cond_error,cond_notes";
}

std::string conditionsNotesText(const ConditionsOutcome& o)
{
    std::string notes;
    // Skips empty notes and puts the separator only between two kept ones: a dark cell with no
    // figure notes and one warning gives "Rsh: ...; warning".
    auto add = [&notes](const std::string& note) {
        if (note.empty()) return;
        if (!notes.empty()) notes += "; ";
        notes += note;
    };
    if (o.cell && o.cell->dark()) add(std::string("Rsh: ") + kDarkShuntNote);
    if (o.cell) add(referenceNotesText(o.figures));
    for (const std::string& w : o.warnings) add(w);
    return notes;
}

}  // namespace brenvik::cli
