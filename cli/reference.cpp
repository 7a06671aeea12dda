#include "cli/reference.h"

#include <cmath>

#include "cli/text.h"
#include "core/reference.h"
#include "text/referencetext.h"

namespace brenvik::cli {

namespace {

std::optional<CellParameters> cellOf(const PressOutcome& o)
{
    if (o.parameters.size() != static_cast<std::size_t>(kFieldCount)) return std::nullopt;
    CellParameters p;
    for (int i = 0; i < kFieldCount; ++i) p.*kParameterFields[i].member = o.parameters[i];
    return p;
}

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
    const auto cell = cellOf(o);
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
    const auto cell = cellOf(o);
    if (!cell) return;
    printReferenceFigures(out, referenceFigures(*cell), mark);
}

void printReferenceFigures(std::ostream& out, const ReferenceFigures& rf, char mark)
{
    out << "Reference (exact solution of the same cell):\n";
    for (std::size_t i = 0; i < kReferenceFigureInfo.size(); ++i) {
        const ReferenceFigureInfo& info = kReferenceFigureInfo[i];
        out << info.name << ' ';
        const std::optional<double>* v = rf.byName(info.name);
        if (v && *v && std::isfinite(**v)) {
            out << exactText(**v, mark);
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

std::string referenceCsvCells(const PressOutcome& o)
{
    const auto cell = cellOf(o);
    std::string cells, notes;
    if (!cell) {
        cells.append(kReferenceFigureInfo.size(), ',');
        notes = "the seven fields could not all be read";
    } else {
        const ReferenceFigures rf = referenceFigures(*cell);
        for (std::size_t i = 0; i < kReferenceFigureInfo.size(); ++i) {
            const char* name = kReferenceFigureInfo[i].name;
            cells += ',';
            const std::optional<double>* v = rf.byName(name);
            if (v && *v && std::isfinite(**v)) {
                cells += exactText(**v);
            } else {
                if (!notes.empty() && !rf.invalid.empty()) continue;
                if (!notes.empty()) notes += "; ";
                notes += rf.invalid.empty() ? std::string(name) + ": " + missingText(rf, i) : missingText(rf, i);
            }
        }
    }
    // Notes are plain words: quote them as one cell.
    std::string quoted = "\"";
    for (const char c : notes) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return cells + ',' + quoted + '"';
}

void ReferenceColumn::prepare(const FieldTexts& texts, char decimalMark)
{
    try {
        cell_ = readFields(texts, decimalMark);
    } catch (const std::exception&) {
        cell_.reset();  // the press reports the field's error itself
    }
}

std::string ReferenceColumn::text(double V) const
{
    if (!cell_) return {};
    const std::optional<double> J = referenceCurrent(*cell_, V);
    return J ? exactText(*J) : std::string();
}

}  // namespace brenvik::cli
