#include "cli/press.h"

#include <QJsonArray>

#include "cli/reference.h"
#include "cli/text.h"
#include "command/errortext.h"
#include "core/errors.h"

namespace brenvik::cli {

void PressOutcome::setWriteError(const std::string& message)
{
    if (failed()) return;
    errorKind = kWriteErrorKind;
    errorMessage = message;
}

PressOutcome runPress(const FieldTexts& texts, char decimalMark, SolverKind solver, PlotCanvas& canvas,
                      MathErrorReporter* reporter, const PointSink& onPoint)
{
    PressOutcome o;
    o.texts = texts;
    StartOptions options;
    options.decimalMark = decimalMark;
    options.sweep.solver = solver;
    options.sweep.reporter = reporter;
    options.onPoint = onPoint;
    options.onField = [&](int, double value) { o.parameters.push_back(value); };
    try {
        o.result = runStartCommand(texts, canvas, options);
    } catch (const Exception& error) {
        // The whole message: a text read from a file may hold a NUL.
        o.errorKind = errorKindName(error);
        o.errorMessage = errorBoxText(error.message());
    } catch (const std::exception& error) {
        o.errorKind = errorKindName(error);
        o.errorMessage = errorBoxText(error.what());
    }
    return o;
}

QJsonObject pressJson(const PressOutcome& o, bool reference)
{
    QJsonObject inputs, parameters, units;
    for (int i = 0; i < kFieldCount; ++i) inputs[kParameterFields[i].name] = fromBytes(o.texts[i]);
    for (std::size_t i = 0; i < o.parameters.size(); ++i)
        parameters[kParameterFields[i].name] = jsonNumber(o.parameters[i]);
    for (const FigureField& f : kFigureFields) units[f.name] = f.unit;

    QJsonObject json;
    json["inputs"] = inputs;
    json["parameters"] = parameters;
    if (o.result) {
        QJsonObject results, figures;
        const auto values = figureValues(o.result->figures);
        for (int i = 0; i < kFieldCount; ++i) {
            results[kFigureFields[i].name] = fromBytes(o.result->texts[i]);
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
        error["kind"] = QString::fromStdString(o.errorKind);
        error["message"] = fromBytes(o.errorMessage);
        json["error"] = error;
    } else {
        json["error"] = QJsonValue::Null;
    }
    if (reference) addReferenceJson(json, o);
    return json;
}

void printPlain(std::ostream& out, const PressOutcome& o, bool reference, char decimalMark)
{
    if (o.result)
        for (int i = 0; i < kFieldCount; ++i) out << kFigureFields[i].name << ' ' << o.result->texts[i] << '\n';
    if (reference) {
        if (o.result) out << '\n';
        printReferencePlain(out, o, decimalMark);
    }
}

}  // namespace brenvik::cli
