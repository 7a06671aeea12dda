#include "cli/reference.h"

#include <cmath>

#include "cli/text.h"
#include "text/numtext.h"
#include "core/reference.h"
#include "text/csv.h"

namespace brenvik::cli {

QJsonObject referenceJson(const ReferenceFigures& rf, QJsonObject* notes)
{
    QJsonObject figures;
    for (const ReferenceFigureInfo& info : kReferenceFigureInfo) {
        const std::optional<double>* v = rf.byName(info.name);
        if (v && *v && std::isfinite(**v)) {
            figures[info.name] = **v;
        } else {
            figures[info.name] = QJsonValue::Null;
            if (notes) {
                const std::string why = !rf.invalid.empty() ? rf.invalid : rf.note(info.name);
                (*notes)[info.name] = QString::fromStdString(why.empty() ? "not available" : why);
            }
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
    if (!cell) return;
    printReferenceFigures(out, referenceFigures(*cell), mark);
}

void printReferenceFigures(std::ostream& out, const ReferenceFigures& rf, char mark, const char* title)
{
    out << title << '\n';
    for (const ReferenceFigureInfo& info : kReferenceFigureInfo) {
        out << info.name << ' ';
        const std::optional<double>* v = rf.byName(info.name);
        if (v && *v && std::isfinite(**v)) {
            out << fieldTextFor(**v, mark);
            if (*info.unit) out << ' ' << info.unit;
        } else {
            const std::string why = !rf.invalid.empty() ? rf.invalid : rf.note(info.name);
            out << "none (" << (why.empty() ? "not available" : why) << ')';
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

std::string referenceCsvCells(const PressOutcome& o)
{
    const auto cell = o.press.parameters();
    if (!cell) return referenceCsvCells(nullptr);
    const ReferenceFigures rf = referenceFigures(*cell);
    return referenceCsvCells(&rf);
}

std::string referenceCsvCells(const ReferenceFigures* figures)
{
    std::string cells, notes;
    if (!figures) {
        cells.append(kReferenceFigureInfo.size(), ',');
        notes = "the seven fields could not all be read";
    } else {
        const ReferenceFigures& rf = *figures;
        for (const ReferenceFigureInfo& info : kReferenceFigureInfo) {
            cells += ',';
            const std::optional<double>* v = rf.byName(info.name);
            if (v && *v && std::isfinite(**v)) {
                cells += fieldTextFor(**v, '.');
            } else {
                const std::string why = !rf.invalid.empty() ? rf.invalid : rf.note(info.name);
                if (!notes.empty() && !rf.invalid.empty()) continue;
                if (!notes.empty()) notes += "; ";
                notes += rf.invalid.empty() ? std::string(info.name) + ": " + why : why;
            }
        }
    }
    return cells + ',' + csvCell(notes);
}

CurveColumn referenceColumn(const PressRecord& press)
{
    const std::optional<CellParameters> cell = press.parameters();
    return {"Jref", [cell](double V) { return cell ? referenceCurrent(*cell, V) : std::nullopt; }};
}

}  // namespace brenvik::cli
