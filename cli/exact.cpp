/*
 * Runs one cell through the exact figures only and writes the outcome as JSON, plain text or a CSV
 * header. runExact fills an ExactOutcome, and the writers work from that alone. With conditions
 * active the result is in `conditions`; otherwise it is in `figures`, which stays empty when a
 * field could not be read.
 */
#include "cli/exact.h"

#include <QJsonValue>

#include "cli/reference.h"
#include "cli/echo.h"
#include "cli/reverse.h"
#include "text/csv.h"
#include "text/fault.h"

namespace brenvik::cli {

// The order matters: a translated outcome has no `figures`, so testing those first would count
// each translated row as failed.
bool ExactOutcome::failed() const
{
    if (!cell) return true;
    if (conditions) return conditions->failed();
    return !figures || figures->invalid;
}

ExactOutcome runExact(const FieldTexts& texts, char mark, const ConditionsRequest& conditions, const std::string& rowG,
                      const std::string& rowTc)
{
    ExactOutcome out;
    out.texts = texts;
    try {
        // The callback stores each value as it is read, so when a later field throws, the values
        // before it are still in `out.fields` while `out.cell` stays empty.
        out.cell = readFields(texts, mark, [&](int field, double value) {
            out.fields[static_cast<std::size_t>(field)] = value;
        });
    } catch (const std::exception& e) {
        // The fault the press would have ended with at the same field.
        const Fault fault = faultOf(e);
        out.errorKind = fault.kind;
        out.errorText = errorBoxText(fault.message);
    }
    // Conditions are translated even when the cell could not be read: translateCell gets the empty
    // optional, and the outcome it returns answers for the failure.
    if (conditions.active)
        out.conditions = translateCell(conditions, out.cell, mark, rowG, rowTc);
    else if (out.cell)
        out.figures = referenceFigures(*out.cell);
    return out;
}

QJsonObject exactJson(const ExactOutcome& o)
{
    QJsonObject inputs, parameters;
    for (int i = 0; i < kFieldCount; ++i) {
        inputs[kParameterFields[i].name] = fromBytes(o.texts[static_cast<std::size_t>(i)]);
        // `inputs` lists every field as typed, but `parameters` only those that were read.
        if (const auto& value = o.fields[static_cast<std::size_t>(i)])
            parameters[kParameterFields[i].name] = jsonNumber(*value);
    }
    QJsonObject json;
    json["inputs"] = inputs;
    json["parameters"] = parameters;
    if (o.conditions) {
        addConditionsJson(json, *o.conditions);
    } else {
        QJsonObject notes;
        if (o.figures) {
            json["reference"] = referenceJson(*o.figures, &notes);
        } else {
            json["reference"] = QJsonValue::Null;
            notes["cell"] = QStringLiteral("the seven fields could not all be read");
        }
        json["reference_notes"] = notes;
    }
    // Only a field that could not be read sets errorKind. Figures marked invalid make failed()
    // true yet leave this error null.
    if (o.errorKind.empty()) {
        json["error"] = QJsonValue::Null;
    } else {
        QJsonObject error;
        error["kind"] = QString::fromStdString(o.errorKind);
        error["message"] = fromBytes(o.errorText);
        json["error"] = error;
    }
    return json;
}

// Prints nothing when the cell could not be read and no conditions were asked for.
void printExactPlain(std::ostream& out, const ExactOutcome& o, char mark)
{
    if (o.conditions)
        printConditionsPlain(out, *o.conditions, mark);
    else if (o.figures)
        printReferenceFigures(out, *o.figures, mark);
}

std::string exactCsvHeader(bool conditions, bool breakdown)
{
    std::string h = "row";
    for (const ParameterField& f : kParameterFields) h += std::string(",") + f.name;
    h += ",error_kind,error_message";
    // No separator is added here or before the breakdown, so each of these headers has to bring
    // its own leading comma.
    h += conditions ? conditionsCsvHeader() : referenceCsvHeader();
    if (breakdown) h += breakdownCsvHeader();
    return h + '\n';
}

}  // namespace brenvik::cli
