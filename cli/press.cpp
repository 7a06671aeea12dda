/*
 * Runs one press of Start from the field texts and turns its record into JSON or plain text.
 * runPress returns with no write error; the caller adds one with setWriteError once the output
 * files are done, so pressJson must come after that to show it. Where both could apply, the
 * press's own failure is the one reported.
 */
#include "cli/press.h"

#include <QJsonArray>

#include "cli/reference.h"
#include "cli/echo.h"
#include "text/fault.h"

namespace brenvik::cli {

void PressOutcome::setWriteError(const std::string& message)
{
    // failed() also counts an earlier write error, so when both the curve and the plot fail, the
    // first one told stays.
    if (failed()) return;
    writeError = message;
}

std::string PressOutcome::errorKind() const
{
    if (press.failed()) return press.errorKind;
    return writeError.empty() ? std::string() : kWriteErrorKind;
}

std::string PressOutcome::errorText() const
{
    // The press's message reads as in the window's box (a text read from a
    // file may hold a NUL: the whole of it).
    return press.failed() ? errorBoxText(press.errorMessage) : writeError;
}

PressOutcome runPress(const FieldTexts& texts, char decimalMark, SolverKind solver, PlotCanvas& canvas,
                      MathErrorReporter* reporter, const PointSink& onPoint)
{
    StartOptions options;
    options.sweep.solver = solver;
    options.sweep.reporter = reporter;
    options.onPoint = onPoint;
    return PressOutcome{recordPress(texts, decimalMark, canvas, options), {}};
}

QJsonObject pressJson(const PressOutcome& o, bool reference)
{
    QJsonObject inputs, parameters, units;
    const PressRecord& press = o.press;
    for (int i = 0; i < kFieldCount; ++i) {
        inputs[kParameterFields[i].name] = fromBytes(press.fieldTexts[i]);
        // A field without a value is left out of "parameters", while its text still stands in
        // "inputs".
        if (const auto& value = press.fields[static_cast<std::size_t>(i)])
            parameters[kParameterFields[i].name] = jsonNumber(*value);
    }
    for (const FigureField& f : kFigureFields) units[f.name] = f.unit;

    QJsonObject json;
    json["inputs"] = inputs;
    json["parameters"] = parameters;
    // Depends on the press alone: a completed press whose curve file could not be written gives
    // its results and also an error of kind EWriteError.
    if (press.completed) {
        QJsonObject results, figures;
        const auto values = figureValues(press.figures);
        // The input field count also bounds the figures, so kFigureFields, resultTexts and values
        // must match it in length and order.
        for (int i = 0; i < kFieldCount; ++i) {
            results[kFigureFields[i].name] = fromBytes(press.resultTexts[i]);
            figures[kFigureFields[i].name] = jsonNumber(values[i]);
        }
        json["results"] = results;
        json["figures"] = figures;
    } else {
        json["results"] = QJsonValue::Null;
        json["figures"] = QJsonValue::Null;
    }
    json["units"] = units;
    if (o.failed()) {
        QJsonObject error;
        error["kind"] = QString::fromStdString(o.errorKind());
        error["message"] = fromBytes(o.errorText());
        json["error"] = error;
    } else {
        json["error"] = QJsonValue::Null;
    }
    if (reference) addReferenceJson(json, o);
    return json;
}

void printPlain(std::ostream& out, const PressOutcome& o, bool reference, char decimalMark)
{
    if (o.press.completed)
        for (int i = 0; i < kFieldCount; ++i) out << kFigureFields[i].name << ' ' << o.press.resultTexts[i] << '\n';
    if (reference) {
        // Separates the two blocks; with no result lines above, the reference block comes first.
        if (o.press.completed) out << '\n';
        printReferencePlain(out, o, decimalMark);
    }
}

}  // namespace brenvik::cli
