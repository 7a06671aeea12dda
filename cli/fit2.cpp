/*
 * Fits the two-diode model to a curve already read and compares it with a single-diode fit.
 * runTwoDiodeFit settles the idealities to hold, runs the fit and prints JSON or text, with any
 * failure on stderr. rows() puts the seven values in the order of the fit's intervals, and both
 * printers walk that list, so names, values and intervals stay matched by position. An ideality
 * that is not a number is a usage error and prints no JSON; one out of range is reported like a
 * failed fit.
 */
#include "cli/fit2.h"

#include "cli/fit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <iostream>

#include "cli/output.h"
#include "cli/reference.h"
#include "cli/echo.h"
#include "core/fields.h"
#include "core/fit2.h"
#include "core/plausibility.h"
#include "text/fittext.h"
#include "text/numtext.h"
#include "text/readers.h"

namespace brenvik::cli {

namespace {

constexpr const char* kFitErrorKind = "EFitError";

// The seven values of TwoDiodeFit::interval: name, unit, value.
struct Row {
    // The order of the rows is the contract: row k is printed with interval[k], so a row moved or
    // added here must match the order in TwoDiodeFit.
    const char* name;
    const char* unit;
    double value;
    // True for a value that was fixed beforehand and not fitted.
    bool held;
};

// n2 is held in every fit, n unless freeN is set, and Jph when the fit itself says the curve is
// dark. That flag comes from the result, not from the --dark option.
std::vector<Row> rows(const TwoDiodeFit& f, const TwoDiodeFitOptions& o)
{
    return {{"Jo", "A/cm^2", f.cell.Jo, false},   {"Jph", "A/cm^2", f.cell.Jph, f.dark},
            {"Rs", "ohm", f.cell.Rs, false},      {"Rsh", "ohm", f.cell.Rsh, false},
            {"n", "", f.cell.n, !o.freeN},        {"Jo2", "A/cm^2", f.diode2.Jo2, false},
            {"n2", "", f.diode2.n2, true}};
}

QJsonArray jsonMessages(const std::vector<Message>& messages)
{
    QJsonArray a;
    for (const Message& m : messages) a.append(fromBytes(messageText(m)));
    return a;
}

// One side of the comparison. Both models go through it, so their figures have the same keys and
// can be set against each other.
QJsonObject side(double residualRms, double bic, int unknowns)
{
    return {{"residual_rms", jsonNumber(residualRms)}, {"bic", jsonNumber(bic)}, {"unknowns", unknowns}};
}

QJsonObject fitJson(const TwoDiodeFit& fit, const TwoDiodeFitOptions& o, char mark)
{
    QJsonObject f, intervals, texts;
    QJsonArray held;
    const std::vector<Row> rs = rows(fit, o);
    // Held values get an interval entry here as well; the "held" list is what tells a reader which
    // of them were not fitted.
    for (std::size_t k = 0; k < rs.size(); ++k) {
        f[rs[k].name] = jsonNumber(rs[k].value);
        intervals[rs[k].name] = intervalJson(fit.interval[k]);
        texts[rs[k].name] = QString::fromStdString(fieldTextFor(rs[k].value, mark));
        if (rs[k].held) held.append(QString(rs[k].name));
    }
    f["model"] = QStringLiteral("two-diode");
    putFitBasics(f, fit);
    f["interval95"] = intervals;
    f["texts"] = texts;
    f["held"] = held;
    QJsonObject single = side(fit.singleResidualRms, fit.singleBic, fit.singleUnknowns);
    // Only the single-diode side has its ideality added, taken from the fit of that model.
    single["n"] = jsonNumber(fit.single.cell.n);
    f["comparison"] = QJsonObject{{"criterion", QStringLiteral("BIC")},
                                  {"single_diode", single},
                                  {"two_diode", side(fit.residualRms, fit.bic, fit.unknowns)},
                                  {"preferred", fit.twoDiodePreferred() ? QStringLiteral("two-diode")
                                                                        : QStringLiteral("single-diode")}};
    // The notes are those of the single-diode fit carried inside the result, as in the text
    // output.
    f["notes"] = jsonMessages(fitNotes(fit.single));
    return f;
}

std::string comparisonText(const TwoDiodeFit& fit, char mark)
{
    // The residual is in amperes only when the weighting is by current. For other weightings it is
    // worded as the RMS of ln |I|, which has no unit.
    const char* unit = fit.weighting == FitWeighting::Current ? " A" : "";
    return "Comparison (residual RMS" + std::string(fit.weighting == FitWeighting::Current ? "" : " of ln |I|") +
           ", Bayesian information criterion): single diode " + fieldTextFor(fit.singleResidualRms, mark) + unit +
           ", BIC " + fieldTextFor(fit.singleBic, mark) + " (" + std::to_string(fit.singleUnknowns) +
           " unknowns); two diodes " + fieldTextFor(fit.residualRms, mark) + unit + ", BIC " +
           fieldTextFor(fit.bic, mark) + " (" + std::to_string(fit.unknowns) + " unknowns): " +
           (fit.twoDiodePreferred() ? "the second diode is warranted" : "the second diode is not warranted");
}

void printText(const TwoDiodeFit& fit, const TwoDiodeFitOptions& o, const MeasuredFile& read, char mark)
{
    std::cout << "Read:";
    const char* between = " ";
    for (const Message& m : measuredReadNotes(read)) {
        std::cout << between << escapeForTerminal(messageText(m));
        between = "; ";
    }
    std::cout << "\nTwo-diode fit of " << fit.points << " points (" << signConventionName(fit.convention) << "), "
              << fit.iterations << " iterations, RMSE " << fieldTextFor(fit.rmse, mark) << " A\n";
    for (const Message& m : fitNotes(fit.single)) std::cout << "  " << messageText(m) << '\n';
    const std::vector<Row> rs = rows(fit, o);
    for (std::size_t k = 0; k < rs.size(); ++k) {
        std::cout << rs[k].name << ' ' << fieldTextFor(rs[k].value, mark);
        // n and n2 have an empty unit, so nothing follows their number.
        if (*rs[k].unit) std::cout << ' ' << rs[k].unit;
        // A held value has no uncertainty from the data, so its line says "(held)" where a fitted
        // one shows its interval.
        if (rs[k].held) {
            std::cout << "  (held)\n";
            continue;
        }
        std::cout << "  (95 %: " << intervalText(fit.interval[k], mark) << ")\n";
    }
    std::cout << comparisonText(fit, mark) << '\n';
    std::cout << "Field texts:";
    // The loop covers the parameters kept in fit.cell. Jo2 and n2 belong to fit.diode2 and have no
    // member pointer in that table, so they are added by hand after it.
    for (int f : kCellParameterFields)
        std::cout << " --" << kParameterFields[f].name << ' ' << fieldTextFor(fit.cell.*kParameterFields[f].member, mark);
    std::cout << " --Jo2 " << fieldTextFor(fit.diode2.Jo2, mark) << " --n2 " << fieldTextFor(fit.diode2.n2, mark);
    std::cout << "\n\n";
    printReferenceFigures(std::cout, fit.figures, mark);
}

// A held ideality: the option's text, or the default.
std::optional<double> heldValue(const std::optional<std::string>& text, double fallback, char mark)
{
    // An empty result means a text was given and could not be read, since a missing text returns
    // the fallback. The callers can therefore dereference the text in their error message.
    if (!text) return fallback;
    const auto v = readNumber(*text, mark);
    return v ? std::optional<double>(*v) : std::nullopt;
}

}  // namespace

// Expects a curve that has been read and S and T already as numbers; `texts` serves only to echo
// what was typed. `options.fit` must hold the path, which the JSON repeats.
int runTwoDiodeFit(const Options& o, const FieldTexts& texts, const MeasuredFile& read, double S, double T, char mark)
{
    TwoDiodeFitOptions options;
    options.dark = o.dark;
    options.freeN = o.freeN;
    const auto n2It = o.diode2.find("n2");
    // Taken from the options because a missing --n must be told apart from a typed one: missing
    // means 1, and a missing n2 means 2.
    const std::optional<std::string> nText = o.fields[static_cast<std::size_t>(fieldIndex("n"))];
    const std::optional<std::string> n2Text =
        n2It == o.diode2.end() ? std::nullopt : std::optional<std::string>(n2It->second);
    const auto n = heldValue(nText, 1, mark), n2 = heldValue(n2Text, 2, mark);
    // n is read and checked even when freeN is set, so a bad --n is refused in that case too.
    if (!n) return usageError("--n takes a number; got '" + escapeForTerminal(*nText) + "'");
    if (!n2) return usageError("--n2 takes a number; got '" + escapeForTerminal(*n2Text) + "'");
    options.n = *n;
    options.n2 = *n2;

    std::optional<TwoDiodeFit> fit;
    std::string failure;
    // Written as !(x > 0) so that NaN is caught along with zero and negative values; isfinite then
    // rules out infinity. With --n 0 the fit is not tried and the run exits 1, whereas an --n that
    // is no number ends above as a usage error.
    if (!(options.n > 0) || !std::isfinite(options.n) || !(options.n2 > 0) || !std::isfinite(options.n2)) {
        failure = "the held idealities must be finite and above 0, not n = " + fieldTextFor(options.n, mark) +
                  ", n2 = " + fieldTextFor(options.n2, mark);
    } else if (auto r = fitTwoDiode(read.points, S, T, options)) {
        fit = std::move(r.value());
    } else {
        failure = messageText(fitWhyMessage(r.why()));
    }
    std::vector<std::string> warnings;
    // Without a fit the list stays empty, which leaves the "warnings" key out and makes
    // printWarnings print no line.
    if (fit) warnings = plausibilityWarnings(implausibleCell(fit->cell, fit->figures), CellSource::Fit, mark);

    if (o.json) {
        QJsonObject json, inputs;
        inputs["file"] = fromBytes(*o.fit);
        inputs["S"] = fromBytes(texts[fieldIndex("S")]);
        inputs["T"] = fromBytes(texts[fieldIndex("T")]);
        json["inputs"] = inputs;
        json["model"] = QStringLiteral("two-diode");
        json["read"] = jsonMessages(measuredReadNotes(read));
        json["fit"] = fit ? QJsonValue(fitJson(*fit, options, mark)) : QJsonValue(QJsonValue::Null);
        if (fit) {
            QJsonObject notes;
            // Must run before `notes` is stored, because it fills them.
            json["reference"] = referenceJson(fit->figures, &notes);
            json["reference_notes"] = notes;
        } else {
            json["reference"] = QJsonValue::Null;
        }
        if (!warnings.empty()) {
            QJsonArray w;
            for (const std::string& s : warnings) w.append(fromBytes(s));
            json["warnings"] = w;
        }
        json["error"] = fit ? QJsonValue(QJsonValue::Null)
                            : QJsonValue(QJsonObject{{"kind", kFitErrorKind}, {"message", fromBytes(failure)}});
        std::cout << QJsonDocument(json).toJson(QJsonDocument::Indented).toStdString();
    } else if (fit) {
        printText(*fit, options, read, mark);
    }
    // Printed in JSON mode too, so the failure shows on stderr even when stdout is piped
    // elsewhere.
    if (!fit) std::cerr << "brenvik-cli: " << escapeForTerminal(failure) << std::endl;
    printWarnings(warnings);
    const bool written = finishStandardOutput();
    // A completed fit still exits 1 when finishStandardOutput returns false.
    return !fit || !written ? 1 : 0;
}

}  // namespace brenvik::cli
