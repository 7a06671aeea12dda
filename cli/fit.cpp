/*
 * Fits cell parameters to a measured I-V curve file and reports the result as JSON or text. runFit
 * checks the column choice, loads the file, reads S and T, parses the curve and then fits it,
 * collecting what it gets in an Outcome that report prints. A bad column choice or an unreadable
 * file exits at once with its own message; failures after that go through report, so JSON output
 * still describes them. A two-diode request leaves this path once the curve is parsed and does its
 * own reporting. The interval writers at the end are shared with that fit.
 */
#include "cli/fit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "cli/fit2.h"
#include "cli/output.h"
#include "cli/reference.h"
#include "cli/echo.h"
#include "text/fault.h"
#include "core/errors.h"
#include "core/fields.h"
#include "core/fit.h"
#include "text/fittext.h"
#include "text/measured.h"
#include "text/numtext.h"
#include "text/readtext.h"

namespace brenvik::cli {

namespace {

// Covers a curve that could not be parsed as well as a refused fit. An unreadable S or T carries
// the kind of its own field fault instead.
constexpr const char* kFitErrorKind = "EFitError";
// A measured curve of a million points is about 25 MB of text: 64 MiB holds
// that with room, and refuses the absurd before it is read whole.
constexpr std::size_t kMaxFileBytes = 64u << 20;

struct Failure {
    std::string kind, message;
};

// Filled in the order of the steps. `fit` is set only after `read`, which the printers rely on
// when they dereference `read` for a fitted curve. `fit` and `failure` are not both set, but
// `read` may stand beside a `failure` when the curve was parsed and the fit refused.
struct Outcome {
    std::optional<MeasuredFile> read;
    std::optional<FitResult> fit;
    std::optional<Failure> failure;
    std::vector<std::string> warnings;  // a fitted cell no physical cell can be
};

QJsonArray jsonMessages(const std::vector<Message>& messages)
{
    QJsonArray a;
    for (const Message& m : messages) a.append(fromBytes(messageText(m)));
    return a;
}

QJsonObject fitJson(const FitResult& fit, const std::vector<long>& lines, char mark)
{
    QJsonObject f, intervals, texts;
    // Two indexes are in play: `k` counts the fitted parameters and selects the interval, while
    // kCellParameterFields[k] is the parameter's place in kParameterFields. Swapping them would
    // pair a value with another parameter's interval.
    for (std::size_t k = 0; k < kCellParameterFields.size(); ++k) {
        const ParameterField& field = kParameterFields[kCellParameterFields[k]];
        const double value = fit.cell.*field.member;
        f[field.name] = jsonNumber(value);
        const ParameterInterval& iv = fit.interval[k];  // an open end is null
        intervals[field.name] = intervalJson(iv);
        texts[field.name] = QString::fromStdString(fieldTextFor(value, mark));
    }
    putFitBasics(f, fit);
    f["interval95"] = intervals;
    f["texts"] = texts;
    f["repeated_voltages"] = fit.repeatedVoltages;
    f["down_weighted"] = fit.downWeighted;
    QJsonArray leftOut;  // the file's line of each point the robust fit left out
    for (int i : fit.leftOut)
        leftOut.append(static_cast<qint64>(static_cast<std::size_t>(i) < lines.size() ? lines[static_cast<std::size_t>(i)] : i + 1));
    f["left_out_lines"] = leftOut;
    f["reaches_voc"] = fit.reachesVoc;
    f["notes"] = jsonMessages(fitNotes(fit));
    return f;
}

void printJson(const Options& o, const Outcome& r, char mark, const std::string& S, const std::string& T)
{
    QJsonObject json, inputs;
    inputs["file"] = fromBytes(*o.fit);
    inputs["S"] = fromBytes(S);
    inputs["T"] = fromBytes(T);
    json["inputs"] = inputs;
    json["read"] = r.read ? QJsonValue(jsonMessages(measuredReadNotes(*r.read))) : QJsonValue(QJsonValue::Null);
    json["fit"] = r.fit ? QJsonValue(fitJson(*r.fit, r.read->lines, mark)) : QJsonValue(QJsonValue::Null);
    // Without a fit, "reference" is null and "reference_notes" is left out altogether.
    if (r.fit) {
        QJsonObject notes;
        json["reference"] = referenceJson(r.fit->figures, &notes);
        json["reference_notes"] = notes;
    } else {
        json["reference"] = QJsonValue::Null;
    }
    if (!r.warnings.empty()) {
        QJsonArray warnings;
        for (const std::string& w : r.warnings) warnings.append(fromBytes(w));
        json["warnings"] = warnings;
    }
    if (r.failure)
        json["error"] = QJsonObject{{"kind", QString::fromStdString(r.failure->kind)},
                                    {"message", fromBytes(r.failure->message)}};
    else
        json["error"] = QJsonValue::Null;
    std::cout << QJsonDocument(json).toJson(QJsonDocument::Indented).toStdString();
}

void printText(const FitResult& fit, const MeasuredFile& read, char mark)
{
    std::cout << "Read:";
    // A space before the first note and "; " before each later one, so no separator trails.
    const char* between = " ";
    for (const Message& m : measuredReadNotes(read)) {
        std::cout << between << escapeForTerminal(messageText(m));
        between = "; ";
    }
    std::cout << "\nFit of " << fit.points << " points (" << signConventionName(fit.convention) << "), "
              << fit.iterations << " iterations, RMSE " << fieldTextFor(fit.rmse, mark) << " A\n";
    for (const Message& m : fitNotes(fit)) std::cout << "  " << messageText(m) << '\n';
    if (!fit.leftOut.empty()) {
        std::cout << "  left out: line";
        for (int i : fit.leftOut)
            std::cout << ' ' << (static_cast<std::size_t>(i) < read.lines.size() ? read.lines[static_cast<std::size_t>(i)] : i + 1);
        std::cout << '\n';
    }
    for (std::size_t k = 0; k < kCellParameterFields.size(); ++k) {
        const ParameterField& field = kParameterFields[kCellParameterFields[k]];
        std::cout << field.name << ' ' << fieldTextFor(fit.cell.*field.member, mark);
        if (*field.unit) std::cout << ' ' << field.unit;
        std::cout << "  (95 %: " << intervalText(fit.interval[k], mark) << ")\n";
    }
    // Repeats the values as "--name value" pairs, written with the same decimal mark as the lines
    // above.
    std::cout << "Field texts:";
    for (int f : kCellParameterFields)
        std::cout << " --" << kParameterFields[f].name << ' ' << fieldTextFor(fit.cell.*kParameterFields[f].member, mark);
    std::cout << "\n\n";
    printReferenceFigures(std::cout, fit.figures, mark);
}

// Common end of the runs that got past loading the file. JSON is printed with or without a fit,
// plain text only with one, and a failure goes to stderr in both forms. The status is also 1 when
// finishStandardOutput returns false.
int report(const Options& o, const Outcome& r, char mark, const std::string& S, const std::string& T)
{
    if (o.json)
        printJson(o, r, mark, S, T);
    else if (r.fit)
        printText(*r.fit, *r.read, mark);
    if (r.failure) std::cerr << "brenvik-cli: " << escapeForTerminal(r.failure->message) << std::endl;
    printWarnings(r.warnings);
    const bool written = finishStandardOutput();
    return r.failure || !written ? 1 : 0;
}

// The file's bytes, or the exit status of a file that cannot be read.
std::variant<std::string, int> readFile(const std::string& path)
{
    // Taking the error code keeps is_directory from throwing. The check is needed because some
    // platforms let a directory be opened as a file, and it would fail only on reading.
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    if (!in || std::filesystem::is_directory(path, ec))
        return usageError("cannot read the curve file '" + escapeForTerminal(path) + "'");
    std::string data;
    char buf[65536];
    // The last read usually comes up short and sets the fail state, so gcount decides whether
    // there is still a tail to take. A file of 100000 bytes gives 65536, then 34464 with a failed
    // read, then 0, which ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        data.append(buf, static_cast<std::size_t>(in.gcount()));
        // Checked after each block, so at most one buffer beyond the limit is held. A file of
        // exactly 64 MiB is accepted.
        if (data.size() > kMaxFileBytes) {
            std::cerr << "brenvik-cli: the curve file '" << escapeForTerminal(path) << "' is larger than 64 MiB"
                      << std::endl;
            return 2;
        }
    }
    // Reaching the end of the file does not set the bad state, so this catches only a real read
    // error.
    if (in.bad()) {
        std::cerr << "brenvik-cli: cannot read the curve file '" << escapeForTerminal(path) << "'" << std::endl;
        return 2;
    }
    return data;
}

// What the user could try after a refusal, when an option would help: a
// curve the fit could not classify is fitted as dark with --dark when its
// points reach forward bias, or may be other columns of the file.
std::string helpfulOptions(const Options& o, const FitWhy& why)
{
    if (why.kind != FitWhy::Kind::Undecided) return {};
    std::string hint;
    if (!o.dark && why.highestV > 0) hint = "--dark fits it as a dark curve";
    if (!o.columns) hint += std::string(hint.empty() ? "" : "; ") + "--columns V,I names other columns to read";
    return hint.empty() ? hint : " (" + hint + ")";
}

}  // namespace

// The lower end is open when openBelow says so, whatever `lo` holds; the upper end is open when
// `hi` is not finite, which jsonNumber turns into null.
QJsonArray intervalJson(const ParameterInterval& iv)
{
    return QJsonArray{iv.openBelow() ? QJsonValue(QJsonValue::Null) : jsonNumber(iv.lo), jsonNumber(iv.hi)};
}

std::string intervalText(const ParameterInterval& iv, char mark)
{
    const std::string lo = iv.openBelow() ? std::string("not determined") : fieldTextFor(iv.lo, mark);
    const std::string hi = std::isfinite(iv.hi) ? fieldTextFor(iv.hi, mark) : std::string("not determined");
    return lo + " to " + hi;
}

// Expects `options.fit` to hold the path, as it is dereferenced without a test. The file is loaded
// before S and T are read, so when both are at fault the file's error is the one reported.
int runFit(const Options& o, const FieldTexts& texts, char mark)
{
    std::optional<MeasuredColumns> columns;
    if (o.columns) {
        auto c = parseMeasuredColumns(*o.columns);
        if (!c) return usageError("--columns: " + escapeForTerminal(messageText(c.why())));
        columns = *c;
    }
    auto data = readFile(*o.fit);
    // readFile has already printed the reason, so its status is simply passed on.
    if (const int* status = std::get_if<int>(&data)) return *status;

    const std::string& S = texts[fieldIndex("S")];
    const std::string& T = texts[fieldIndex("T")];
    Outcome r;
    const auto request = readFitRequest(S, T, mark);
    if (!request) {
        // Read as the window's fields are: the fault a press would raise.
        const Fault f = fieldReadFault(request.why());
        r.failure = Failure{f.kind, errorBoxText(f.message)};
        return report(o, r, mark, S, T);
    }
    const double area = request->S, temperature = request->T;
    auto read = readMeasuredCurve(std::get<std::string>(data), MeasuredReadOptions{area, columns});
    // The text is emptied once parsed; everything after this works from `read`.
    std::get<std::string>(data).clear();
    if (!read) {
        r.failure = Failure{kFitErrorKind, escapeForTerminal(*o.fit) + ": " + messageText(read.why())};
        return report(o, r, mark, S, T);
    }
    r.read = std::move(read.value());
    // Has to come after the parsing, since the two-diode fit takes the measured points. Any other
    // model value goes on to the fit below.
    if (o.model && *o.model == "two-diode") return runTwoDiodeFit(o, texts, *r.read, area, temperature, mark);
    auto fit = fitCurve(r.read->points, area, temperature, FitOptions{o.dark});
    if (!fit) {
        r.failure = Failure{kFitErrorKind, messageText(fitWhyMessage(fit.why())) + helpfulOptions(o, fit.why())};
    } else {
        r.fit = std::move(fit.value());
        // Uses `r.fit`, because the value inside `fit` was moved out on the line before.
        r.warnings = plausibilityWarnings(implausibleCell(r.fit->cell, r.fit->figures), CellSource::Fit, mark);
    }
    return report(o, r, mark, S, T);
}

}  // namespace brenvik::cli
