#include "cli/conditions.h"

#include <QJsonArray>
#include <QJsonValue>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <tuple>

#include "cli/reference.h"
#include "cli/echo.h"
#include "text/conditionstext.h"
#include "text/csv.h"
#include "text/numtext.h"

namespace brenvik::cli {

namespace {

constexpr std::string_view kConditionOptions[] = {"irradiance", "cell-temperature", "eg-ref",
                                                  "degdt",      "alpha-jsc",        "cells"};
// In kDatasheetEntries order.
constexpr std::string_view kDatasheetOptions[] = {"Voc", "Isc", "Vmp", "Imp", "alpha-isc", "beta-voc"};

constexpr const char* kConditionsErrorKind = "EConditionsError";
// Why a dark cell's translated Rsh is given as infinite (JSON) or blank (table).
constexpr const char* kDarkShuntNote = "infinite: a dark cell (G = 0) has no shunt current to scale";

bool given(const Options& o, std::string_view name) { return o.numbers.find(name) != o.numbers.end(); }

std::optional<std::string> datasheetCombination(const Options& o)
{
    if (o.fit || o.batch || !o.vary.empty() || o.curve || o.plot)
        return "--from-datasheet cannot be combined with --fit, --batch, --vary, --curve or --plot";
    for (const char* name : {"irradiance", "cell-temperature", "alpha-jsc"})
        if (given(o, name))
            return std::string("--from-datasheet works at reference conditions: --") + name + " does not apply";
    for (const int i : kCellParameterFields)
        if (o.fields[static_cast<std::size_t>(i)])
            return "--from-datasheet finds Jo, Jph, Rs, Rsh and n: do not give --" +
                   std::string(kParameterFields[i].name);
    for (const std::string_view name : kDatasheetOptions)
        if (!given(o, name)) return "--from-datasheet needs --" + std::string(name);
    if (!given(o, "cells")) return "--from-datasheet needs --cells";
    return std::nullopt;
}

}  // namespace

bool readNumber(const Options& o, std::string_view name, char mark, double& out, std::string& error)
{
    const auto it = o.numbers.find(name);
    if (it == o.numbers.end()) return true;
    try {
        out = parseFieldNumber(it->second, mark);
        return true;
    } catch (const std::exception&) {
        error = "--" + std::string(name) + " takes a number; got '" + escapeForTerminal(it->second) + "'";
        return false;
    }
}

namespace {

std::optional<double> rowNumber(const std::string& text, char mark)
{
    try {
        return parseFieldNumber(text, mark);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

bool isConditionOption(std::string_view name)
{
    return std::find(std::begin(kConditionOptions), std::end(kConditionOptions), name) != std::end(kConditionOptions) ||
           std::find(std::begin(kDatasheetOptions), std::end(kDatasheetOptions), name) != std::end(kDatasheetOptions);
}

std::optional<std::string> checkConditionOptions(const Options& o)
{
    if (o.fromDatasheet) return datasheetCombination(o);
    for (const std::string_view name : kDatasheetOptions)
        if (given(o, name)) return "--" + std::string(name) + " is a datasheet entry: it needs --from-datasheet";
    if (o.fit)
        for (const std::string_view name : kConditionOptions)
            if (given(o, name)) return "--fit cannot be combined with --" + std::string(name);
    return std::nullopt;
}

std::variant<ConditionsRequest, UsageError> readConditions(const Options& o, char mark)
{
    ConditionsRequest r;
    Material& m = r.conditions.material;
    double Tc = 0;
    std::string error;
    if (!readNumber(o, "irradiance", mark, r.conditions.G, error) || !readNumber(o, "cell-temperature", mark, Tc, error) ||
        !readNumber(o, "eg-ref", mark, m.EgRef, error) || !readNumber(o, "degdt", mark, m.dEgdT, error) ||
        !readNumber(o, "alpha-jsc", mark, m.alphaJsc, error))
        return UsageError{error};
    if (given(o, "cell-temperature")) r.conditions.Tc = Tc;
    if (const auto it = o.numbers.find("cells"); it != o.numbers.end()) {
        const std::string& t = it->second;
        int n = 0;
        const auto res = std::from_chars(t.data(), t.data() + t.size(), n);
        if (res.ec != std::errc() || res.ptr != t.data() + t.size() || n < 1 || n > kMaxSeriesCells)
            return UsageError{"--cells takes a whole number from 1 to " + std::to_string(kMaxSeriesCells) + "; got '" +
                              escapeForTerminal(t) + "'"};
        r.conditions.cells = n;
    }
    // Any of them translates, so that each value given is checked and shown
    // (the band gap and alpha_jsc alone leave the reference conditions, and
    // the figures, as they are).
    r.active = std::any_of(std::begin(kConditionOptions), std::end(kConditionOptions),
                           [&o](std::string_view name) { return given(o, name); });
    return r;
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
    if (!out.conditions.Tc) out.conditions.Tc = cell->T;
    // Both cells are read before either error is said, so that a row shows
    // its own G and Tc where they could be read and null where not (never
    // the default it did not have).
    for (const auto& [text, target, name] : {std::tuple{&rowG, &out.conditions.G, "G"}, {&rowTc, &*out.conditions.Tc, "Tc"}}) {
        if (text->empty()) continue;
        const auto v = rowNumber(*text, mark);
        if (!v && out.error.empty())
            out.error = std::string("the ") + name + " text '" + escapeForTerminal(*text) + "' is not a number";
        *target = v ? *v : std::numeric_limits<double>::quiet_NaN();
    }
    if (!out.error.empty()) return out;
    const auto op = operatingCell(*cell, out.conditions);
    if (!op) {
        out.error = messageText(conditionsMessage(op.why(), *cell, mark));
        return out;
    }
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
    if (!o.cell) return;
    for (const int i : kCellParameterFields) {
        const ParameterField& f = kParameterFields[i];
        const double v = o.cell->cell.*f.member;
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
    std::string h = ",G,Tc,cells";
    for (const int i : kCellParameterFields) h += std::string(",cond_") + kParameterFields[i].name;
    for (const ReferenceFigureInfo& info : kReferenceFigureInfo) h += std::string(",ref_") + info.name;
    return h + ",cond_error,cond_notes";
}

std::string conditionsCsvCells(const ConditionsOutcome& o)
{
    auto number = [](std::optional<double> v) { return v && std::isfinite(*v) ? fieldTextFor(*v, '.') : std::string(); };
    const Conditions& c = o.conditions;
    std::string line = ',' + number(c.G) + ',' + number(c.Tc) + ',' + std::to_string(c.cells);
    for (const int i : kCellParameterFields)
        line += ',' + (o.cell ? number(o.cell->cell.*kParameterFields[i].member) : std::string());
    for (const ReferenceFigureInfo& info : kReferenceFigureInfo) line += ',' + number(*o.figures.byName(info.name));
    // Why a cell above is blank, and what is implausible, as the JSON says it.
    std::string notes;
    auto add = [&notes](const std::string& note) {
        if (note.empty()) return;
        if (!notes.empty()) notes += "; ";
        notes += note;
    };
    if (o.cell && o.cell->dark()) add(std::string("Rsh: ") + kDarkShuntNote);
    if (o.cell) add(referenceNotesText(o.figures));
    for (const std::string& w : o.warnings) add(w);
    return line + ',' + csvCell(fromBytes(o.error).toStdString()) + ',' + csvCell(fromBytes(notes).toStdString());
}

}  // namespace brenvik::cli
