/*
 * Presents the exact figures of a cell as JSON, plain lines or CSV text, and its exact current as
 * a curve column. The functions that start from a press read its parameters first and pass the
 * computed figures on to the formatters. Those walk kReferenceFigureInfo in order and treat a
 * figure as missing when it is absent or not finite.
 */
#include "cli/reference.h"

#include <cmath>

#include "cli/echo.h"
#include "text/numtext.h"
#include "core/reference.h"
#include "text/csv.h"
#include "text/referencetext.h"

namespace brenvik::cli {

namespace {

// Why figure i of rf is missing, in English.
std::string missingText(const ReferenceFigures& rf, std::size_t i)
{
    return messageText(missingFigureMessage(rf, static_cast<int>(i)));
}

}  // namespace

QJsonObject referenceJson(const ReferenceFigures& rf, QJsonObject* notes)
{
    QJsonObject figures;
    for (std::size_t i = 0; i < kReferenceFigureInfo.size(); ++i) {
        const char* name = kReferenceFigureInfo[i].name;
        const std::optional<double>* v = rf.byName(name);
        // Tests run from the outside in: the name is known, the optional holds a value, the value
        // is finite. JSON has no way to write an infinity or NaN, so such a value becomes null
        // with a note.
        if (v && *v && std::isfinite(**v)) {
            figures[name] = **v;
        } else {
            figures[name] = QJsonValue::Null;
            if (notes) (*notes)[name] = QString::fromStdString(missingText(rf, i));
        }
    }
    return figures;
}

void addReferenceJson(QJsonObject& json, const PressOutcome& o)
{
    const auto cell = o.press.parameters();
    QJsonObject notes;
    if (!cell) {
        json["reference"] = QJsonValue::Null;
        notes["cell"] = QStringLiteral("the seven fields could not all be read");
    } else {
        json["reference"] = referenceJson(referenceFigures(*cell), &notes);
    }
    json["reference_notes"] = notes;
}

void printReferencePlain(std::ostream& out, const PressOutcome& o, char mark)
{
    const auto cell = o.press.parameters();
    // The plain output leaves the block out here, where the JSON gives a null reference and a
    // note.
    if (!cell) return;
    printReferenceFigures(out, referenceFigures(*cell), mark);
}

void printReferenceFigures(std::ostream& out, const ReferenceFigures& rf, char mark, const char* title)
{
    out << title << '\n';
    for (std::size_t i = 0; i < kReferenceFigureInfo.size(); ++i) {
        const ReferenceFigureInfo& info = kReferenceFigureInfo[i];
        out << info.name << ' ';
        const std::optional<double>* v = rf.byName(info.name);
        if (v && *v && std::isfinite(**v)) {
            out << fieldTextFor(**v, mark);
            // A figure with an empty unit ends right after its number, with no trailing space.
            if (*info.unit) out << ' ' << info.unit;
        } else {
            out << "none (" << missingText(rf, i) << ')';
        }
        out << '\n';
    }
}

std::string referenceCsvHeader()
{
    std::string h;
    for (const ReferenceFigureInfo& info : kReferenceFigureInfo) h += std::string(",ref_") + info.name;
    return h + ",ref_notes";
}

std::string referenceNotesText(const ReferenceFigures& rf)
{
    std::string notes;
    for (std::size_t i = 0; i < kReferenceFigureInfo.size(); ++i) {
        const char* name = kReferenceFigureInfo[i].name;
        const std::optional<double>* v = rf.byName(name);
        if (v && *v && std::isfinite(**v)) continue;
        // With parameters outside the model the first reason stands for all the figures and
        // carries no name.
        if (!notes.empty() && rf.invalid) continue;
        if (!notes.empty()) notes += "; ";
        notes += !rf.invalid ? std::string(name) + ": " + missingText(rf, i) : missingText(rf, i);
    }
    return notes;
}

CurveColumn referenceColumn(const PressRecord& press)
{
    const std::optional<CellParameters> cell = press.parameters();
    // The lambda captures its own copy of the cell, so the column stays usable after the press
    // record is gone.
    return {"Jref", [cell](double V) -> std::optional<double> {
                if (!cell) return std::nullopt;
                const auto J = referenceCurrent(*cell, V);
                return J ? std::optional<double>(*J) : std::nullopt;
            }};
}

}  // namespace brenvik::cli
