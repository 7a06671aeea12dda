/*
 * Derives cell parameters from datasheet values and reports them as JSON or plain text.
 * runDatasheet reads the option numbers together with the S and T texts, solves for the parameters
 * and, when that succeeds, computes the reference figures and plausibility warnings from the
 * result. A text that cannot be read ends the run as a usage error before anything is printed. A
 * datasheet without a solution still yields a JSON object, and its message goes to stderr in both
 * output forms.
 */
#include "cli/datasheet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <iostream>

#include "cli/conditions.h"
#include "cli/output.h"
#include "cli/reference.h"
#include "cli/echo.h"
#include "core/datasheet.h"
#include "text/conditionstext.h"
#include "text/numtext.h"
#include "text/readers.h"

namespace brenvik::cli {

namespace {

constexpr const char* kDatasheetErrorKind = "EDatasheetError";
// The datasheet from the options and the S and T texts, or the usage error
// of a text that is not a number.
Result<Datasheet, UsageError> readDatasheet(const Options& o, const FieldTexts& texts, char mark)
{
    // S and T come from the field texts and the other figures from the options' numbers. All are
    // read with the same decimal mark.
    auto d = readDatasheetRequest(o.numbers, texts[static_cast<std::size_t>(fieldIndex("S"))],
                                  texts[static_cast<std::size_t>(fieldIndex("T"))], mark);
    if (!d) return entryUsageError(d.why());
    return std::move(d.value());
}

// Each parameter is reached through its member pointer in kParameterFields, so the number in `f`
// and the string in `texts` come from one value. A number that is not finite becomes null.
// `module` keeps fit.module's own values apart from the per-cell ones at the top level.
QJsonObject fitJson(const DatasheetFit& fit, char mark)
{
    QJsonObject f, texts, module;
    for (const int i : kCellParameterFields) {
        const ParameterField& field = kParameterFields[i];
        f[field.name] = jsonNumber(fit.cell.*field.member);
        texts[field.name] = QString::fromStdString(fieldTextFor(fit.cell.*field.member, mark));
    }
    f["alpha_jsc"] = jsonNumber(fit.alphaJsc);
    f["texts"] = texts;
    QJsonArray residuals;
    for (const double r : fit.residuals) residuals.append(jsonNumber(r));
    f["residuals"] = residuals;
    module["IL"] = jsonNumber(fit.module.IL);
    module["I0"] = jsonNumber(fit.module.I0);
    module["Rs"] = jsonNumber(fit.module.Rs);
    module["Rsh"] = jsonNumber(fit.module.Rsh);
    module["a"] = jsonNumber(fit.module.a);
    f["module"] = module;
    f["evaluations"] = fit.evaluations;
    return f;
}

void printFit(const DatasheetFit& fit, int cells, const ReferenceFigures& figures, char mark)
{
    std::cout << "Parameters per cell (" << cells << (cells == 1 ? " cell" : " cells in series") << "):\n";
    for (const int i : kCellParameterFields) {
        const ParameterField& field = kParameterFields[i];
        std::cout << field.name << ' ' << fieldTextFor(fit.cell.*field.member, mark);
        // A field without a unit has an empty string here, so the test on its first character
        // keeps a trailing space off the line.
        if (*field.unit) std::cout << ' ' << field.unit;
        std::cout << '\n';
    }
    std::cout << "alpha_jsc " << fieldTextFor(fit.alphaJsc, mark) << " A/cm^2/K\nField texts:";
    for (const int i : kCellParameterFields)
        std::cout << " --" << kParameterFields[i].name << ' ' << fieldTextFor(fit.cell.*kParameterFields[i].member, mark);
    std::cout << "\nConditions met to (relative):";
    for (const double r : fit.residuals) std::cout << ' ' << fieldTextFor(r, mark);
    std::cout << "\n\n";
    printReferenceFigures(std::cout, figures, mark, "Reference (exact solution of the module at reference conditions):");
}

}  // namespace

int runDatasheet(const Options& o, const FieldTexts& texts, char mark)
{
    const auto read = readDatasheet(o, texts, mark);
    if (!read) return usageError(read.why().message);
    const Datasheet& d = *read;
    const auto fit = parametersFromDatasheet(d);
    // Worded once for both the JSON error and stderr; empty when there is a fit.
    const std::string error = fit ? std::string() : messageText(datasheetMessage(fit.why(), mark));
    ReferenceFigures figures;
    std::vector<std::string> warnings;
    if (fit) {
        figures = operatingFigures(OperatingCell{fit->cell, kReferenceIrradiance, d.cells});
        warnings = plausibilityWarnings(implausibleCell(fit->cell, figures, true), CellSource::Datasheet, mark);
    }

    if (o.json) {
        QJsonObject json, inputs, notes;
        for (const auto& [name, text] : o.numbers) inputs[QString::fromStdString(name)] = fromBytes(text);
        for (const char* name : {"S", "T"}) inputs[name] = fromBytes(texts[static_cast<std::size_t>(fieldIndex(name))]);
        json["inputs"] = inputs;
        json["datasheet"] = fit ? QJsonValue(fitJson(*fit, mark)) : QJsonValue(QJsonValue::Null);
        // referenceJson fills `notes` as it runs, so this must come before `notes` is copied into
        // the object. Without a fit the notes stay an empty object.
        json["reference"] = fit ? QJsonValue(referenceJson(figures, &notes)) : QJsonValue(QJsonValue::Null);
        json["reference_notes"] = notes;
        // Built in either case, but put into the JSON only when there is no fit.
        QJsonObject e{{"kind", kDatasheetErrorKind}, {"message", fromBytes(error)}};
        json["error"] = fit ? QJsonValue(QJsonValue::Null) : QJsonValue(e);
        if (!warnings.empty()) {
            QJsonArray w;
            for (const std::string& line : warnings) w.append(fromBytes(line));
            json["warnings"] = w;
        }
        std::cout << QJsonDocument(json).toJson(QJsonDocument::Indented).toStdString();
    } else if (fit) {
        printFit(*fit, d.cells, figures, mark);
    }
    if (!fit) std::cerr << "brenvik-cli: " << escapeForTerminal(error) << std::endl;
    printWarnings(warnings);
    const bool written = finishStandardOutput();
    // The conditional applies to the whole "or": a result that was found still exits 1 when
    // finishStandardOutput returns false.
    return !fit || !written ? 1 : 0;
}

}  // namespace brenvik::cli
