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
#include "cli/fit.h"
#include "cli/output.h"
#include "cli/press.h"
#include "cli/reference.h"
#include "cli/text.h"
#include "text/numtext.h"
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

// Writes the press's curve (with the exact current when asked) to the file
// opened before the press; false when any of it was not written.
bool writeCurve(std::ofstream& file, const PressRecord& press, bool reference)
{
    const CurveColumn column = reference ? referenceColumn(press) : CurveColumn{};
    file << curveCsvText(press.points, reference ? &column : nullptr);
    // Flushed before the state is checked: what is still buffered may not fit.
    file.flush();
    file.close();
    return static_cast<bool>(file);
}

int singlePress(const Options& o, const FieldTexts& texts, char mark)
{
    // Opened before the press, so that a file that cannot be made is told
    // even when the press fails.
    std::optional<std::ofstream> curve;
    std::optional<std::string> curveError;
    if (o.curve) {
        curve.emplace(*o.curve, std::ios::binary);
        if (!*curve) {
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

    StderrReporter reporter;
    PressOutcome outcome =
        runPress(texts, mark, o.plainScan ? SolverKind::Plain : SolverKind::Fast, *canvas, &reporter);
    if (outcome.press.failed()) std::cerr << escapeForTerminal(outcome.errorText()) << std::endl;

    // What was drawn and computed is kept, also when the command failed.
    if (curveError) {
        std::cerr << "brenvik-cli: " << *curveError << " '" << escapeForTerminal(*o.curve) << "'" << std::endl;
        outcome.setWriteError(*curveError);
    } else if (curve) {
        if (!writeCurve(*curve, outcome.press, o.reference)) {
            std::cerr << "brenvik-cli: cannot write the curve file" << std::endl;
            outcome.setWriteError("cannot write the curve file");
        }
    }
    if (o.plot && !writePng(static_cast<ImageCanvas&>(*canvas).image(), *o.plot)) {
        std::cerr << "brenvik-cli: cannot write the plot file" << std::endl;
        outcome.setWriteError("cannot write the plot file");
    }

    if (o.json)
        std::cout << QJsonDocument(pressJson(outcome, o.reference)).toJson(QJsonDocument::Indented).toStdString();
    else
        printPlain(std::cout, outcome, o.reference, mark);
    const bool written = finishStandardOutput();
    return outcome.failed() || !written ? 1 : 0;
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

    const char mark = o.decimalMark ? *o.decimalMark : systemDecimalMark();
    FieldTexts texts = kStartupFieldTexts;
    for (int i = 0; i < kFieldCount; ++i)
        if (o.fields[i]) texts[i] = *o.fields[i];

    if (o.fit) return runFit(o, texts, mark);
    if (o.batch || !o.vary.empty()) return runBatch(o, texts, mark);
    return singlePress(o, texts, mark);
}
