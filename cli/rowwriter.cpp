/*
 * Appends one batch row to the caller's strings as a JSON line, a CSV line or both. writePressRow
 * serves rows with a press and its results, writeExactRow rows with the exact figures alone, and
 * both build on the same helpers. The JSON is streamed, with no object that would sort it, so the
 * order of the calls is the order of the keys and must stay in byte order. In the CSV a missing
 * value still gets its comma, so that the columns stay in line.
 */
#include "cli/rowwriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "cli/echo.h"
#include "text/csv.h"
#include "text/jsonwriter.h"
#include "text/numtext.h"
#include "text/referencetext.h"

namespace brenvik::cli {

namespace {

// A table's field indices in the order of their names, as the toolkit's
// JSON objects sort their keys (byte order for these ASCII names).
template <typename Table>
constexpr auto byName(const Table& table)
{
    // Starts from 0, 1, 2 and so on and sorts these indices by the names they point to. For names
    // B, A the result is {1, 0}: the table and the arrays that run parallel to it stay as they
    // are.
    std::array<int, std::tuple_size_v<Table>> order{};
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return std::string_view(table[a].name) < std::string_view(table[b].name); });
    return order;
}

// Sorted at compile time, so no row pays for it.
constexpr auto kParametersByName = byName(kParameterFields);
constexpr auto kFiguresByName = byName(kFigureFields);
constexpr auto kReferenceByName = byName(kReferenceFigureInfo);

constexpr const char* kCellUnread = "the seven fields could not all be read";

// Appends what fromBytes makes of `bytes` as a JSON string or a CSV cell.
struct Texts {
    // Working space shared by both calls below. Each one writes its text out before the next can
    // use the space again.
    std::string scratch;
    void json(JsonWriter& w, std::string_view bytes) { w.string(utf8Text(bytes, scratch)); }
    void csv(std::string& out, std::string_view bytes) { appendCsvCell(out, utf8Text(bytes, scratch)); }
};

void appendRowNumber(std::string& out, long row)
{
    // The longest 64-bit number, with its sign, takes 20 characters, so the conversion always
    // fits. to_chars adds no terminator, hence the append up to r.ptr.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, row);
    out.append(buf, r.ptr);
}

// A table's number: fieldTextFor's text, an empty cell when not finite.
void appendCsvNumber(std::string& out, std::optional<double> v)
{
    // Adds no comma: the caller writes it first, whether or not a number follows.
    if (v && std::isfinite(*v)) appendFieldText(out, *v, '.');
}

// The nine exact figures in kReferenceFigureInfo order.
std::array<std::optional<double>, kReferenceFigureInfo.size()> referenceValues(const ReferenceFigures& rf)
{
    std::array<std::optional<double>, kReferenceFigureInfo.size()> v;
    // The pointer is used untested, so the names in the table must be ones that byName knows.
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = *rf.byName(kReferenceFigureInfo[i].name);
    return v;
}

bool finite(const std::optional<double>& v) { return v && std::isfinite(*v); }

// "reference" and "reference_notes" of figures (referenceJson).
void jsonReference(JsonWriter& w, Texts& texts, const ReferenceFigures& rf)
{
    const auto values = referenceValues(rf);
    w.key("reference").begin();
    for (const int i : kReferenceByName) {
        w.key(kReferenceFigureInfo[i].name);
        if (finite(values[i]))
            w.number(*values[i]);
        else
            w.null();
    }
    w.end();
    // A second pass over the figures, because the notes are an object of their own that follows
    // the finished first one. Figures with a finite value have no entry in it.
    w.key("reference_notes").begin();
    for (const int i : kReferenceByName)
        if (!finite(values[i])) texts.json(w.key(kReferenceFigureInfo[i].name), messageText(missingFigureMessage(rf, i)));
    w.end();
}

// "reference": null with the note on the cell.
void jsonNoReference(JsonWriter& w, Texts& texts, std::string_view why)
{
    w.key("reference").null();
    w.key("reference_notes").begin();
    texts.json(w.key("cell"), why);
    w.end();
}

// The key is written in either case, as null for a row without an error.
void jsonError(JsonWriter& w, Texts& texts, bool failed, std::string_view kind, std::string_view message)
{
    w.key("error");
    if (!failed) {
        w.null();
        return;
    }
    w.begin();
    texts.json(w.key("kind"), kind);
    texts.json(w.key("message"), message);
    w.end();
}

// "conditions" (addConditionsJson), whose keys sort before the others.
void jsonConditions(JsonWriter& w, Texts& texts, const ConditionsOutcome& o)
{
    const Conditions& c = o.conditions;
    // Without a translated cell each parameter keeps its key and gets null.
    const auto cellValue = [&](double CellParameters::*member) {
        if (o.cell)
            w.number(o.cell->cell.*member);
        else
            w.null();
    };
    w.key("conditions").begin();
    w.key("Eg_ref").number(c.material.EgRef);
    w.key("G").number(c.G);
    for (const int i : kCellParameterFields) {
        if (kParameterFields[i].member == &CellParameters::n) continue;  // "n" sorts after "error"
        w.key(kParameterFields[i].name);
        cellValue(kParameterFields[i].member);
    }
    w.key("Tc");
    if (c.Tc)
        w.number(*c.Tc);
    else
        w.null();
    w.key("alpha_jsc").number(c.material.alphaJsc);
    w.key("cells").number(c.cells);
    w.key("dEgdT").number(c.material.dEgdT);
    jsonError(w, texts, o.failed(), kConditionsErrorKind, o.error);
    w.key("n");
    cellValue(&CellParameters::n);
    w.key("notes").begin();
    // The one note that can appear here. For a cell that is not dark "notes" is an empty object.
    if (o.cell && o.cell->dark()) w.key("Rsh").string(kDarkShuntNote);
    w.end();
    w.end();
}

// "warnings" of an implausible translated cell (addConditionsJson), the last
// key of a row; none for a plausible one.
void jsonWarnings(JsonWriter& w, Texts& texts, const ConditionsOutcome* o)
{
    // Without warnings the key itself is left out, not written as an empty list.
    if (!o || o->warnings.empty()) return;
    w.key("warnings").beginArray();
    for (const std::string& line : o->warnings) texts.json(w.item(), line);
    w.endArray();
}

// The figures count just when there is a translated cell. Otherwise the conditions' error is the
// reason given for the null reference.
void jsonConditionsReference(JsonWriter& w, Texts& texts, const ConditionsOutcome& o)
{
    if (o.cell)
        jsonReference(w, texts, o.figures);
    else
        jsonNoReference(w, texts, o.error);
}

// Needs nothing but indexing by field number, so both writers can pass their own kind of text
// container.
template <typename Texts7>
void jsonInputs(JsonWriter& w, Texts& texts, const Texts7& fieldTexts)
{
    w.key("inputs").begin();
    for (const int i : kParametersByName) texts.json(w.key(kParameterFields[i].name), fieldTexts[i]);
    w.end();
}

// A field that could not be read has no key here, while its text still appears under "inputs".
void jsonParameters(JsonWriter& w, const std::array<std::optional<double>, kFieldCount>& fields)
{
    w.key("parameters").begin();
    for (const int i : kParametersByName)
        if (const auto& v = fields[static_cast<std::size_t>(i)]) w.key(kParameterFields[i].name).number(*v);
    w.end();
}

// ",ref_Voc,...,ref_notes" of figures (nullptr: the cell's fields could not all be read).
void csvReference(std::string& out, const ReferenceFigures* figures)
{
    std::string notes;
    if (!figures) {
        // One comma for each figure leaves all their cells blank. The comma and the note after the
        // branch then complete the row.
        out.append(kReferenceFigureInfo.size(), ',');
        notes = kCellUnread;
    } else {
        const ReferenceFigures& rf = *figures;
        const auto values = referenceValues(rf);
        for (std::size_t i = 0; i < values.size(); ++i) {
            out += ',';
            if (finite(values[i])) {
                appendFieldText(out, *values[i], '.');
                continue;
            }
            // Parameters outside the model: one reason for all nine.
            if (!notes.empty() && rf.invalid) continue;
            // A separator is needed from the second reason on, and a name goes in front when the
            // reasons belong to single figures.
            if (!notes.empty()) notes += "; ";
            if (!rf.invalid) notes += std::string(kReferenceFigureInfo[i].name) + ": ";
            notes += messageText(missingFigureMessage(rf, static_cast<int>(i)));
        }
    }
    out += ',';
    appendCsvCell(out, notes);
}

// ",G,Tc,cells,cond_Jo,...,cond_n,ref_Voc,...,ref_Rsc,cond_error,cond_notes".
void csvConditions(std::string& out, Texts& texts, const ConditionsOutcome& o)
{
    const Conditions& c = o.conditions;
    out += ',';
    appendCsvNumber(out, c.G);
    out += ',';
    appendCsvNumber(out, c.Tc);
    out += ',';
    appendRowNumber(out, c.cells);
    for (const int i : kCellParameterFields) {
        out += ',';
        // The comma is already out, so a row without a translated cell gets blanks here.
        if (o.cell) appendCsvNumber(out, o.cell->cell.*kParameterFields[i].member);
    }
    for (const auto& v : referenceValues(o.figures)) {
        out += ',';
        appendCsvNumber(out, v);
    }
    out += ',';
    texts.csv(out, o.error);
    out += ',';
    texts.csv(out, conditionsNotesText(o));
}

}  // namespace

void writePressRow(const RowOutputs& out, long row, const PressOutcome& o, bool reference,
                   const ConditionsOutcome* conditions, const ReferenceFigures* typedFigures)
{
    // One buffer per thread, kept from row to row, so threads can write rows at the same time
    // without sharing it.
    thread_local Texts texts;
    const PressRecord& press = o.press;
    // The typed cell's exact figures, once for both outputs.
    std::optional<CellParameters> cell;
    std::optional<ReferenceFigures> typed;
    // With conditions the reference comes from the translated cell, so the typed one is not
    // computed at all.
    if (reference && !conditions) {
        cell = press.parameters();
        // Figures handed in take precedence over computing them, even when the press has no
        // readable cell.
        if (typedFigures)
            typed = *typedFigures;
        else if (cell)
            typed = referenceFigures(*cell);
    }
    // The text is asked for just when the press failed, and is empty otherwise.
    const std::string errorText = o.failed() ? o.errorText() : std::string();
    const std::string errorKind = o.errorKind();
    const auto values = figureValues(press.figures);
    if (out.json) {
        JsonWriter w(*out.json);
        w.begin();
        // "conditions" comes first because it sorts before "error".
        if (conditions) jsonConditions(w, texts, *conditions);
        jsonError(w, texts, o.failed(), errorKind, errorText);
        w.key("figures");
        // A press that did not complete gives null for "figures", and further down for "results"
        // too, instead of objects with stale or empty values.
        if (press.completed) {
            w.begin();
            for (const int i : kFiguresByName) w.key(kFigureFields[i].name).number(values[i]);
            w.end();
        } else {
            w.null();
        }
        jsonInputs(w, texts, press.fieldTexts);
        jsonParameters(w, press.fields);
        // Translated figures come first, then those of the typed cell, then a null with its
        // reason. Without conditions and without a request for the reference, no such key is
        // written.
        if (conditions)
            jsonConditionsReference(w, texts, *conditions);
        else if (typed)
            jsonReference(w, texts, *typed);
        else if (reference)
            jsonNoReference(w, texts, kCellUnread);
        // Belongs after "reference_notes", since "ref" sorts before "res".
        w.key("results");
        if (press.completed) {
            w.begin();
            for (const int i : kFiguresByName) texts.json(w.key(kFigureFields[i].name), press.resultTexts[i]);
            w.end();
        } else {
            w.null();
        }
        // The writer takes the row as a double, which holds whole numbers exactly up to 2^53.
        w.key("row").number(static_cast<double>(row));
        w.key("units").begin();
        for (const int i : kFiguresByName) w.key(kFigureFields[i].name).string(kFigureFields[i].unit);
        w.end();
        jsonWarnings(w, texts, conditions);
        w.end();
        *out.json += '\n';
    }
    if (out.csv) {
        std::string& line = *out.csv;
        appendRowNumber(line, row);
        for (const std::string& t : press.fieldTexts) {
            line += ',';
            texts.csv(line, t);
        }
        // The result texts come first and the same figures follow as numbers in a second block. An
        // unfinished press leaves both blocks blank but keeps all their commas.
        for (int i = 0; i < kFieldCount; ++i) {
            line += ',';
            if (press.completed) appendCsvCell(line, press.resultTexts[i]);
        }
        for (int i = 0; i < kFieldCount; ++i) {
            line += ',';
            if (press.completed) appendCsvNumber(line, values[i]);
        }
        line += ',';
        // Goes in without quoting, so a kind must not hold a comma or a quote. The message after
        // it is free text and does go through the cell writer.
        line += errorKind;
        line += ',';
        texts.csv(line, errorText);
        if (conditions)
            csvConditions(line, texts, *conditions);
        else if (reference)
            csvReference(line, typed ? &*typed : nullptr);
        line += '\n';
    }
}

// Leaves out "figures", "results" and "units", which belong to a press. The reference is written
// in each case here, as null with a note when there are no figures.
void writeExactRow(const RowOutputs& out, long row, const ExactOutcome& o)
{
    thread_local Texts texts;
    if (out.json) {
        JsonWriter w(*out.json);
        w.begin();
        if (o.conditions) jsonConditions(w, texts, *o.conditions);
        // The row counts as failed when its error kind is not empty.
        jsonError(w, texts, !o.errorKind.empty(), o.errorKind, o.errorText);
        jsonInputs(w, texts, o.texts);
        jsonParameters(w, o.fields);
        if (o.conditions)
            jsonConditionsReference(w, texts, *o.conditions);
        else if (o.figures)
            jsonReference(w, texts, *o.figures);
        else
            jsonNoReference(w, texts, kCellUnread);
        w.key("row").number(static_cast<double>(row));
        jsonWarnings(w, texts, o.conditions ? &*o.conditions : nullptr);
        w.end();
        *out.json += '\n';
    }
    if (out.csv) {
        std::string& line = *out.csv;
        appendRowNumber(line, row);
        for (const std::string& t : o.texts) {
            line += ',';
            texts.csv(line, t);
        }
        line += ',';
        line += o.errorKind;
        line += ',';
        texts.csv(line, o.errorText);
        // The conditions' columns already include the reference figures, so one of the two blocks
        // is written, never both.
        if (o.conditions)
            csvConditions(line, texts, *o.conditions);
        else
            csvReference(line, o.figures ? &*o.figures : nullptr);
        line += '\n';
    }
}

}  // namespace brenvik::cli
