#include "cli/fit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "cli/output.h"
#include "cli/reference.h"
#include "cli/text.h"
#include "text/fault.h"
#include "text/numtext.h"
#include "core/errors.h"
#include "core/fit.h"
#include "core/measured.h"

namespace brenvik::cli {

namespace {

// The fitted parameters in the order of FitResult::interval, with their
// field table rows.
constexpr int kFitted[5] = {1, 2, 3, 4, 5};  // Jo, Jph, Rs, Rsh, n

constexpr const char* kFitErrorKind = "EFitError";
constexpr std::size_t kMaxFileBytes = 64u << 20;  // a measured curve is kilobytes; refuse the absurd

struct Failure {
    std::string kind, message;
};

int report(const Options& o, const std::optional<FitResult>& fit, const std::optional<Failure>& failure, char mark,
           const std::string& S, const std::string& T)
{
    if (o.json) {
        QJsonObject json;
        QJsonObject inputs;
        inputs["file"] = fromBytes(*o.fit);
        inputs["S"] = fromBytes(S);
        inputs["T"] = fromBytes(T);
        json["inputs"] = inputs;
        if (fit) {
            QJsonObject f, intervals, texts;
            for (int k = 0; k < 5; ++k) {
                const ParameterField& field = kParameterFields[kFitted[k]];
                const double value = fit->cell.*field.member;
                f[field.name] = jsonNumber(value);
                intervals[field.name] = QJsonArray{jsonNumber(fit->interval[k].lo), jsonNumber(fit->interval[k].hi)};
                texts[field.name] = QString::fromStdString(fieldTextFor(value, mark));
            }
            f["rmse"] = jsonNumber(fit->rmse);
            f["points"] = fit->points;
            f["iterations"] = fit->iterations;
            f["interval95"] = intervals;
            f["texts"] = texts;
            f["convention"] = signConventionName(fit->convention);
            json["fit"] = f;
            QJsonObject notes;
            json["reference"] = referenceJson(fit->figures, &notes);
            json["reference_notes"] = notes;
        } else {
            json["fit"] = QJsonValue::Null;
            json["reference"] = QJsonValue::Null;
        }
        if (failure) {
            QJsonObject e;
            e["kind"] = QString::fromStdString(failure->kind);
            e["message"] = fromBytes(failure->message);
            json["error"] = e;
        } else {
            json["error"] = QJsonValue::Null;
        }
        std::cout << QJsonDocument(json).toJson(QJsonDocument::Indented).toStdString();
    } else if (fit) {
        std::cout << "Fit of " << fit->points << " points (" << signConventionName(fit->convention) << "), "
                  << fit->iterations << " iterations, RMSE " << fieldTextFor(fit->rmse, mark) << " A\n";
        for (int k = 0; k < 5; ++k) {
            const ParameterField& field = kParameterFields[kFitted[k]];
            std::cout << field.name << ' ' << fieldTextFor(fit->cell.*field.member, mark);
            if (*field.unit) std::cout << ' ' << field.unit;
            std::cout << "  (95 %: " << fieldTextFor(fit->interval[k].lo, mark) << " to "
                      << (std::isfinite(fit->interval[k].hi) ? fieldTextFor(fit->interval[k].hi, mark)
                                                             : std::string("not determined"))
                      << ")\n";
        }
        std::cout << "Field texts:";
        for (int k = 0; k < 5; ++k) {
            const ParameterField& field = kParameterFields[kFitted[k]];
            std::cout << " --" << field.name << ' ' << fieldTextFor(fit->cell.*field.member, mark);
        }
        std::cout << "\n\n";
        printReferenceFigures(std::cout, fit->figures, mark);
    }
    if (failure) std::cerr << "brenvik-cli: " << escapeForTerminal(failure->message) << std::endl;
    const bool written = finishStandardOutput();
    return failure || !written ? 1 : 0;
}

}  // namespace

int runFit(const Options& o, const FieldTexts& texts, char mark)
{
    const std::string& path = *o.fit;
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    if (!in || std::filesystem::is_directory(path, ec)) {
        return usageError("cannot read the curve file '" + escapeForTerminal(path) + "'");
    }
    std::string data;
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        data.append(buf, static_cast<std::size_t>(in.gcount()));
        if (data.size() > kMaxFileBytes) {
            std::cerr << "brenvik-cli: the curve file '" << escapeForTerminal(path) << "' is larger than 64 MiB"
                      << std::endl;
            return 2;
        }
    }
    if (in.bad()) {
        std::cerr << "brenvik-cli: cannot read the curve file '" << escapeForTerminal(path) << "'" << std::endl;
        return 2;
    }

    const std::string& S = texts[0];
    const std::string& T = texts[6];
    double area = 0, temperature = 0;
    try {
        area = parseFieldNumber(S, mark);
        temperature = parseFieldNumber(T, mark);
    } catch (const std::exception& e) {
        return report(o, std::nullopt, Failure{errorKindName(e), errorBoxText(faultMessage(e))}, mark, S, T);
    }

    const MeasuredRead read = readMeasuredCurve(data, area);
    if (!read.error.empty())
        return report(o, std::nullopt, Failure{kFitErrorKind, escapeForTerminal(path) + ": " + read.error}, mark, S, T);
    const FitResult fit = fitCurve(read.points, area, temperature, mark);
    if (!fit.error.empty()) return report(o, std::nullopt, Failure{kFitErrorKind, fit.error}, mark, S, T);
    return report(o, fit, std::nullopt, mark, S, T);
}

}  // namespace brenvik::cli
