// brenvik-cli: the Start command without a window, for scripts and batches.
//
// Each field option takes the text exactly as it would be typed into the
// window; an absent option keeps the window's start-up text.  Prints the
// seven result texts, or the error box's text on stderr (exit status 1).
// The toolkit's GUI side is started only for a PNG of the plot.
#include <QGuiApplication>
#include <QJsonDocument>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/imagecanvas.h"
#include "cli/args.h"
#include "cli/batch.h"
#include "cli/conditions.h"
#include "cli/datasheet.h"
#include "cli/fit.h"
#include "cli/output.h"
#include "cli/press.h"
#include "cli/reference.h"
#include "cli/text.h"
#include "text/locale_mark.h"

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

// Prints the press (and the cell at its conditions); returns the exit status.
int printOutcome(const Options& o, const PressOutcome& outcome, const ConditionsRequest& conditions, char mark)
{
    std::optional<ConditionsOutcome> translated;
    if (conditions.active) {
        translated = translatePress(conditions, outcome, mark);
        // Fields that could not be read are the press's own error, said above.
        if (translated->failed() && outcome.parameters.size() == static_cast<std::size_t>(kFieldCount))
            std::cerr << "brenvik-cli: " << escapeForTerminal(translated->error) << std::endl;
    }
    // The exact figures are those of the cell at its conditions when it has any.
    const bool typedReference = o.reference && !translated;
    if (o.json) {
        QJsonObject json = pressJson(outcome, typedReference);
        if (translated) addConditionsJson(json, *translated);
        std::cout << QJsonDocument(json).toJson(QJsonDocument::Indented).toStdString();
    } else {
        printPlain(std::cout, outcome, typedReference, mark);
        if (translated) {
            if (outcome.result) std::cout << '\n';
            printConditionsPlain(std::cout, *translated, mark);
        }
    }
    const bool written = finishStandardOutput();
    return outcome.failed() || (translated && translated->failed()) || !written ? 1 : 0;
}

int singlePress(const Options& o, const FieldTexts& texts, const ConditionsRequest& conditions, char mark)
{
    std::optional<std::ofstream> curve;
    std::optional<std::string> curveError;
    if (o.curve) {
        curve.emplace(*o.curve, std::ios::binary);
        if (*curve) {
            *curve << (o.reference ? "V,Jc,Jref\n" : "V,Jc\n");
        } else {
            curve.reset();
            curveError = "cannot write the curve file";
        }
    }

    std::unique_ptr<QGuiApplication> gui;
    std::unique_ptr<PlotCanvas> canvas;
    if (o.plot) {
        gui = startGui();
        canvas = std::make_unique<ImageCanvas>(250, 250);
    } else {
        canvas = std::make_unique<NullCanvas>();
    }

    PointSink onPoint;
    std::optional<ReferenceColumn> column;
    if (curve) {
        if (o.reference) column.emplace();
        onPoint = [&](const CurvePoint& p) {
            *curve << exactText(p.V) << ',' << exactText(p.Jc);
            if (column) *curve << ',' << column->text(p.V);
            *curve << '\n';
        };
    }
    if (column) column->prepare(texts, mark);

    StderrReporter reporter;
    PressOutcome outcome = runPress(texts, mark, o.plainScan ? SolverKind::Plain : SolverKind::Fast, *canvas,
                                    &reporter, onPoint);
    if (outcome.failed()) std::cerr << escapeForTerminal(outcome.errorMessage) << std::endl;

    // What was drawn and computed is kept, also when the command failed.
    if (curveError) {
        std::cerr << "brenvik-cli: " << *curveError << " '" << escapeForTerminal(*o.curve) << "'" << std::endl;
        outcome.setWriteError(*curveError);
    } else if (curve) {
        curve->flush();
        curve->close();
        if (!*curve) {
            std::cerr << "brenvik-cli: cannot write the curve file" << std::endl;
            outcome.setWriteError("cannot write the curve file");
        }
    }
    if (o.plot && !writePng(static_cast<ImageCanvas&>(*canvas).image(), *o.plot)) {
        std::cerr << "brenvik-cli: cannot write the plot file" << std::endl;
        outcome.setWriteError("cannot write the plot file");
    }

    return printOutcome(o, outcome, conditions, mark);
}

}  // namespace

int main(int argc, char** argv)
{
    guardStandardStreams();
    qInstallMessageHandler(quietQtMessages);

    const std::vector<std::string> args(argv + (argc > 0 ? 1 : argc), argv + argc);
    const auto parsed = parseArguments(args);
    if (const auto* error = std::get_if<UsageError>(&parsed)) return usageError(error->message);
    const Options& o = std::get<Options>(parsed);

    if (o.help) {
        std::cout << helpText();
        return finishStandardOutput() ? 0 : 1;
    }
    if (o.version) {
        std::cout << "brenvik-cli 1.0\n";
        return finishStandardOutput() ? 0 : 1;
    }

    const char mark = o.decimalMark ? *o.decimalMark : systemDecimalMark();
    FieldTexts texts = kStartupFieldTexts;
    for (int i = 0; i < kFieldCount; ++i)
        if (o.fields[i]) texts[i] = *o.fields[i];

    if (o.fit) return runFit(o, texts, mark);
    if (o.fromDatasheet) return runDatasheet(o, texts, mark);
    if (o.batch || !o.vary.empty()) return runBatch(o, texts, mark);
    const auto conditions = readConditions(o, mark);
    if (const auto* error = std::get_if<UsageError>(&conditions)) return usageError(error->message);
    return singlePress(o, texts, std::get<ConditionsRequest>(conditions), mark);
}
