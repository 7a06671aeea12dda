// brenvik-cli: the Start command without a window, for scripts and batches.
//
// Each field option takes the text exactly as it would be typed into the
// window; an absent option keeps the window's start-up text.  Prints the
// seven result texts, or the error box's text on stderr (exit status 1).
// The toolkit's GUI side is started only for a PNG of the plot.
#include <QGuiApplication>
#include <QJsonDocument>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "canvas/imagecanvas.h"
#include "cli/args.h"
#include "cli/batch.h"
#include "cli/conditions.h"
#include "cli/datasheet.h"
#include "cli/exact.h"
#include "cli/fit.h"
#include "cli/output.h"
#include "cli/press.h"
#include "cli/reference.h"
#include "cli/echo.h"
#include "cli/reverse.h"
#include "cli/shading.h"
#include "cli/twodiode.h"
#include "text/numtext.h"
#include "text/referencetext.h"
#include "text/locale_mark.h"
#include "core/sweep.h"

namespace {

using namespace brenvik;
using namespace brenvik::cli;

class StderrReporter : public MathErrorReporter {
public:
    void reportMathError(const MathErrorRecord& record) override
    {
        std::cerr << mathErrorText(record) << std::endl;
    }
};

// Qt's own diagnostics (runtime directory and the like) would mix into
// the error lines that scripts read.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) std::cerr << message.toStdString() << std::endl;
}

// The GUI application the plot's fonts need, with a fixed argument list:
// the user's arguments are never the toolkit's.
std::unique_ptr<QGuiApplication> startGui()
{
    static int argc = 1;
    static char name[] = "brenvik-cli";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");  // images and fonts, never a display
    return std::make_unique<QGuiApplication>(argc, argv);
}

// How an output file ended: in place, not wholly written, or written but
// not put in place (the rename failed).
enum class Put { Done, NotWritten, NotInPlace };

// The --curve file: made (as a temporary file beside its final name) before
// the press, so that a file that cannot be made is told even when the press
// fails; written after the press from its record, with the exact current
// when asked, and put in place when complete.
class CurveFile {
public:
    explicit CurveFile(const std::string& path) : file_(path)
    {
        if (file_.open()) out_.open(file_.writePath(), std::ios::binary | std::ios::trunc);
    }
    Put write(const PressRecord& press, bool reference, const ReverseRequest& reverse)
    {
        if (!out_.is_open()) return Put::NotWritten;
        if (reverse.active && reference) return writeReverse(press, reverse);
        const CurveColumn column = reference ? referenceColumn(press) : CurveColumn{};
        out_ << curveCsvText(press.points, reference ? &column : nullptr);
        if (!finishFile(out_)) return Put::NotWritten;
        return file_.commit() ? Put::Done : Put::NotInPlace;
    }

private:
    // Jref with breakdown, and the rows below the sweep down to --curve-from.
    Put writeReverse(const PressRecord& press, const ReverseRequest& reverse)
    {
        const CurveColumn column = breakdownColumn(reverse, press.parameters());
        std::string text = curveCsvText(press.points, &column);
        const double firstV = press.points.empty() ? kSweepStart : press.points.front().V;
        text.insert(text.find('\n') + 1, reverseCurveRows(reverse, press.parameters(), firstV));
        out_ << text;
        if (!finishFile(out_)) return Put::NotWritten;
        return file_.commit() ? Put::Done : Put::NotInPlace;
    }

    OutputFile file_;
    std::ofstream out_;
};

Put putPlot(const QImage& image, const std::string& path)
{
    OutputFile file(path);
    if (!file.open() || !writePng(image, file.writePath())) return Put::NotWritten;
    return file.commit() ? Put::Done : Put::NotInPlace;
}

// Reports an output that did not end in place; whether the rename failed.
bool reportPut(Put put, const char* what, const std::string& path, PressOutcome& outcome)
{
    if (put == Put::Done) return false;
    const std::string message = put == Put::NotWritten ? std::string("cannot write the ") + what + " file"
                                                       : std::string("cannot put the ") + what + " file in place";
    std::cerr << "brenvik-cli: " << message << " '" << echoText(path) << "'" << std::endl;
    outcome.setWriteError(message);
    return put == Put::NotInPlace;
}

// Prints the press (and the cell at its conditions); returns the exit status.
int printOutcome(const Options& o, const PressOutcome& outcome, const ConditionsRequest& conditions,
                 const ReverseRequest& reverse, char mark)
{
    std::optional<ConditionsOutcome> translated;
    if (conditions.active) {
        translated = translatePress(conditions, outcome, mark);
        // Fields that could not be read are the press's own error, said above.
        if (translated->failed() && outcome.press.parameters())
            std::cerr << "brenvik-cli: " << escapeForTerminal(translated->error) << std::endl;
        printWarnings(translated->warnings);
    }
    // The cell with breakdown (and its second diode) and its points, at its
    // conditions when it has any.
    std::optional<ReverseOutcome> rev;
    std::optional<SecondDiode> diode2;
    if (reverse.active) {
        auto d2 = secondDiodeAtConditions(reverse.diode2.value_or(SecondDiode{}), outcome.press.parameters(),
                                          translated ? &*translated : nullptr, mark);
        if (!d2) {
            std::cerr << "brenvik-cli: " << escapeForTerminal(d2.why()) << std::endl;
            translated->error = d2.why();
        }
        if (reverse.diode2 && d2) diode2 = *d2;
        rev = solveReverse(reverse, translated ? (translated->failed() ? std::nullopt : translated->cell)
                                               : typedCell(outcome.press.parameters()),
                           d2 ? *d2 : SecondDiode{});
        reportReverse(*rev);
        if (translated && rev->cell && !rev->invalid) translated->figures = rev->figures;
    }
    // The exact figures are those of the cell at its conditions when it has
    // any; the two-diode model's always (the press is the single-diode one).
    const bool typedReference = (o.reference || reverse.diode2) && !translated;
    if (o.json) {
        QJsonObject json = pressJson(outcome, typedReference);
        if (translated) addConditionsJson(json, *translated);
        if (rev) addReverseJson(json, reverse, *rev, typedReference || translated);
        if (reverse.diode2) addTwoDiodeJson(json, *reverse.diode2, translated ? diode2 : std::nullopt);
        std::cout << QJsonDocument(json).toJson(QJsonDocument::Indented).toStdString();
    } else {
        printPlain(std::cout, outcome, typedReference && !rev, mark);
        if (typedReference && rev && rev->cell && !rev->invalid) {
            if (outcome.press.completed) std::cout << '\n';
            printReferenceFigures(std::cout, rev->figures, mark);
        }
        if (translated && !(rev && rev->invalid)) {
            if (outcome.press.completed) std::cout << '\n';
            printConditionsPlain(std::cout, *translated, mark);
        }
        if (rev) printReversePlain(std::cout, reverse, *rev, mark);
    }
    const bool written = finishStandardOutput();
    return outcome.failed() || (translated && translated->failed()) || (rev && rev->invalid) || !written ? 1 : 0;
}

// --exact-only: the exact figures without the legacy press; the exit
// status by them.
int exactPress(const Options& o, const FieldTexts& texts, const ConditionsRequest& conditions,
               const ReverseRequest& reverse, char mark)
{
    ExactOutcome outcome = runExact(texts, mark, conditions);
    std::optional<ReverseOutcome> rev;
    std::optional<SecondDiode> diode2;
    if (reverse.active) {
        ConditionsOutcome* translated = outcome.conditions ? &*outcome.conditions : nullptr;
        auto d2 = secondDiodeAtConditions(reverse.diode2.value_or(SecondDiode{}), outcome.cell, translated, mark);
        if (!d2) translated->error = d2.why();
        if (reverse.diode2 && d2) diode2 = *d2;
        rev = solveReverse(reverse,
                           translated ? (translated->failed() ? std::nullopt : translated->cell) : typedCell(outcome.cell),
                           d2 ? *d2 : SecondDiode{});
        if (rev->cell && !rev->invalid) (outcome.conditions ? outcome.conditions->figures : *outcome.figures) = rev->figures;
    }
    if (!outcome.errorKind.empty())
        std::cerr << escapeForTerminal(outcome.errorText) << std::endl;
    else if (outcome.conditions && outcome.conditions->failed())
        std::cerr << "brenvik-cli: " << escapeForTerminal(outcome.conditions->error) << std::endl;
    else if (outcome.figures && outcome.figures->invalid)
        std::cerr << "brenvik-cli: " << escapeForTerminal(referenceText(*outcome.figures->invalid)) << std::endl;
    else if (rev)
        reportReverse(*rev);
    if (outcome.conditions) printWarnings(outcome.conditions->warnings);
    if (o.json) {
        QJsonObject json = exactJson(outcome);
        if (rev) addReverseJson(json, reverse, *rev, true);
        if (reverse.diode2) addTwoDiodeJson(json, *reverse.diode2, outcome.conditions ? diode2 : std::nullopt);
        std::cout << QJsonDocument(json).toJson(QJsonDocument::Indented).toStdString();
    } else {
        if (!(rev && rev->invalid)) printExactPlain(std::cout, outcome, mark);
        if (rev) printReversePlain(std::cout, reverse, *rev, mark);
    }
    const bool written = finishStandardOutput();
    return outcome.failed() || (rev && rev->invalid) || !written ? 1 : 0;
}

int singlePress(const Options& o, const FieldTexts& texts, const ConditionsRequest& conditions,
                const ReverseRequest& reverse, char mark)
{
    std::optional<CurveFile> curve;
    if (o.curve) curve.emplace(*o.curve);

    std::unique_ptr<QGuiApplication> gui;
    std::unique_ptr<PlotCanvas> canvas;
    if (o.plot) {
        gui = startGui();
        canvas = std::make_unique<ImageCanvas>(250, 250);
    } else {
        canvas = std::make_unique<NullCanvas>();
    }

    StderrReporter reporter;
    PressOutcome outcome =
        runPress(texts, mark, o.plainScan ? SolverKind::Plain : SolverKind::Fast, *canvas, &reporter);
    if (outcome.press.failed()) std::cerr << escapeForTerminal(outcome.errorText()) << std::endl;

    // What was drawn and computed is kept, also when the command failed.
    bool notInPlace = false;
    if (curve) notInPlace = reportPut(curve->write(outcome.press, o.reference, reverse), "curve", *o.curve, outcome);
    if (o.plot)
        notInPlace = reportPut(putPlot(static_cast<ImageCanvas&>(*canvas).image(), *o.plot), "plot", *o.plot, outcome) ||
                     notInPlace;

    const int status = printOutcome(o, outcome, conditions, reverse, mark);
    return notInPlace ? 2 : status;
}

}  // namespace

int main(int argc, char** argv)
{
    guardStandardStreams();
    qInstallMessageHandler(quietQtMessages);

    const std::vector<std::string> args(argv + (argc > 0 ? 1 : argc), argv + argc);
    const auto parsed = parseArguments(args);
    if (!parsed) return usageError(parsed.why().message);
    const Options& o = *parsed;

    if (o.help) {
        std::cout << helpText();
        return finishStandardOutput() ? 0 : 1;
    }
    if (o.version) {
        std::cout << "brenvik-cli 1.0\n";
        return finishStandardOutput() ? 0 : 1;
    }

    if (const auto clash = outputClashesWithStandardStreams(
            {{"--curve", &o.curve}, {"--plot", &o.plot}, {"--output-csv", &o.outputCsv}}))
        return usageError(*clash);

    const char mark = o.decimalMark ? *o.decimalMark : systemDecimalMark();
    FieldTexts texts = kStartupFieldTexts;
    for (int i = 0; i < kFieldCount; ++i)
        if (o.fields[i]) texts[i] = *o.fields[i];

    if (o.fit || o.fromDatasheet) {
        // These read S and T as numbers, not as a press of the window: an
        // absent field's start-up text ("0.5") takes the decimal mark asked for.
        for (int i = 0; i < kFieldCount; ++i)
            if (!o.fields[i]) std::replace(texts[i].begin(), texts[i].end(), '.', mark);
        return o.fit ? runFit(o, texts, mark) : runDatasheet(o, texts, mark);
    }
    if (o.batch || !o.vary.empty()) return runBatch(o, texts, mark);
    if (!o.shading.empty()) return runShading(o, texts, mark);
    const auto conditions = readConditions(o, mark);
    if (!conditions) return usageError(conditions.why().message);
    const auto reverse = readReverse(o, mark);
    if (!reverse) return usageError(reverse.why().message);
    ReverseRequest r = *reverse;
    const auto diode2 = readTwoDiode(o, mark);
    if (!diode2) return usageError(diode2.why().message);
    if (*diode2) {
        r.diode2 = *diode2;
        r.active = true;
    }
    if (o.exactOnly) return exactPress(o, texts, *conditions, r, mark);
    return singlePress(o, texts, *conditions, r, mark);
}
