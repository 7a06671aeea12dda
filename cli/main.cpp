// brenvik-cli: the Start command without a window, for batch use and scripts.
//
// Each field option takes the text exactly as it would be typed into the
// window; an absent option keeps the window's start-up text.  Prints the
// seven result texts, or the error box's text on stderr (exit status 1).
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/imagecanvas.h"
#include "app/locale_mark.h"
#include "app/startcommand.h"
#include "core/errors.h"

namespace {

using namespace brenvik;

const char* const kFieldOptions[kFieldCount] = {"S", "Jo", "Jph", "Rs", "Rsh", "n", "T"};
const char* const kFieldHelp[kFieldCount] = {
    "Cell area S [cm^2] (default \"0.5\").",
    "Saturation current density Jo [A/cm^2] (default \"1e-13\").",
    "Photocurrent density Jph [A/cm^2] (default \"10e-3\").",
    "Series resistance Rs [ohm] (default \"10\").",
    "Shunt resistance Rsh [ohm] (default \"50e3\").",
    "Ideality factor n (default \"1\").",
    "Temperature T [K] (default \"300\").",
};
const char* const kResultNames[kFieldCount] = {"Voc", "Isc", "Pmax", "FF", "efficiency", "Roc", "Rsc"};
const char* const kResultUnits[kFieldCount] = {"V", "A", "W", "", "%", "ohm", "ohm"};

// Shortest text that reads back to the same double; locale-free.
std::string exactText(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// 17 significant digits, always enough to read back the same double.
std::string json17(double v)
{
    if (!std::isfinite(v)) return "null";  // never a figure; JSON has no infinity
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
    return std::string(buf, r.ptr);
}

// Qt's own diagnostics (runtime directory and the like) would mix into
// the error lines that scripts read.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) std::cerr << message.toStdString() << std::endl;
}

std::string jsonString(const std::string& s)
{
    std::string out = "\"";
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

class StderrReporter : public MathErrorReporter {
public:
    void reportMathError(const MathErrorRecord& record) override
    {
        std::cerr << mathErrorText(record) << std::endl;
    }
};

int usageError(const QString& message)
{
    std::cerr << "brenvik-cli: " << message.toStdString() << "\nTry 'brenvik-cli --help'." << std::endl;
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // Images and fonts need a GUI application, but never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQtMessages);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brenvik-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Simulates the I-V curve of an illuminated solar cell (single-diode model) and prints\n"
        "Voc, Isc, Pmax, FF, efficiency, Roc and Rsc exactly as the Brenvik window shows them."));
    parser.addHelpOption();
    parser.addVersionOption();
    for (int i = 0; i < kFieldCount; ++i)
        parser.addOption({QString::fromLatin1(kFieldOptions[i]), QString::fromLatin1(kFieldHelp[i]),
                          QStringLiteral("TEXT")});
    parser.addOption({QStringLiteral("decimal-mark"),
                      QStringLiteral("Decimal mark of inputs and results (default: the user's locale)."),
                      QStringLiteral("C")});
    parser.addOption({QStringLiteral("json"), QStringLiteral("Print the results as JSON.")});
    parser.addOption({QStringLiteral("curve"), QStringLiteral("Write the curve points (V, Jc) as CSV."),
                      QStringLiteral("FILE.csv")});
    parser.addOption({QStringLiteral("plot"), QStringLiteral("Write the 250 x 250 plot as PNG."),
                      QStringLiteral("FILE.png")});
    parser.addOption({QStringLiteral("plain-scan"),
                      QStringLiteral("Use the plain reference scan instead of the fast search.")});

    if (!parser.parse(QCoreApplication::arguments())) return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        std::cout << parser.helpText().toStdString();
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::cout << "brenvik-cli 1.0" << std::endl;
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));

    FieldTexts texts = kStartupFieldTexts;
    for (int i = 0; i < kFieldCount; ++i) {
        const QString name = QString::fromLatin1(kFieldOptions[i]);
        if (parser.isSet(name)) texts[i] = parser.value(name).toStdString();
    }

    StartOptions options;
    options.decimalMark = systemDecimalMark();
    if (parser.isSet(QStringLiteral("decimal-mark"))) {
        const std::string mark = parser.value(QStringLiteral("decimal-mark")).toStdString();
        if (mark.size() != 1 || static_cast<unsigned char>(mark[0]) >= 0x80)
            return usageError(QStringLiteral("--decimal-mark takes one ASCII character"));
        options.decimalMark = mark[0];
    }
    if (parser.isSet(QStringLiteral("plain-scan"))) options.solver = SolverKind::Plain;

    std::optional<std::ofstream> curve;
    if (parser.isSet(QStringLiteral("curve"))) {
        const std::string path = parser.value(QStringLiteral("curve")).toStdString();
        curve.emplace(path, std::ios::binary);
        if (!*curve) {
            std::cerr << "brenvik-cli: cannot write " << path << std::endl;
            return 1;
        }
        *curve << "V,Jc\n";
        options.onPoint = [&](const CurvePoint& p) { *curve << exactText(p.V) << ',' << exactText(p.Jc) << '\n'; };
    }

    StderrReporter reporter;
    options.reporter = &reporter;
    std::vector<double> parameters;  // the fields read before any failure
    options.onField = [&](int, double value) { parameters.push_back(value); };
    ImageCanvas canvas(250, 250);

    int status = 0;
    std::optional<StartResult> result;
    std::string errorJson = "null";
    try {
        result = runStartCommand(texts, canvas, options);
    } catch (const std::exception& error) {
        const std::string text = errorBoxText(error.what());
        std::cerr << text << std::endl;
        errorJson = std::string("{\"kind\": ") + jsonString(errorKindName(error)) + ", \"message\": " + jsonString(text) + "}";
        status = 1;
    }

    // What was drawn and computed is kept, also when the command failed.
    if (curve) {
        curve->flush();
        if (!*curve) {
            std::cerr << "brenvik-cli: cannot write the curve file" << std::endl;
            status = 1;
        }
    }
    if (parser.isSet(QStringLiteral("plot"))) {
        const QString path = parser.value(QStringLiteral("plot"));
        if (!canvas.image().save(path, "PNG")) {
            std::cerr << "brenvik-cli: cannot write " << path.toStdString() << std::endl;
            status = 1;
        }
    }
    const bool json = parser.isSet(QStringLiteral("json"));
    if (!json) {
        if (result)
            for (int i = 0; i < kFieldCount; ++i) std::cout << kResultNames[i] << ' ' << result->texts[i] << '\n';
        std::cout.flush();
        return status;
    }

    // One object, for a failed press too: what was read, and what ended it.
    std::cout << "{\n  \"inputs\": {";
    for (int i = 0; i < kFieldCount; ++i)
        std::cout << (i ? ", " : "") << jsonString(kFieldOptions[i]) << ": " << jsonString(texts[i]);
    std::cout << "},\n  \"parameters\": {";
    for (size_t i = 0; i < parameters.size(); ++i)
        std::cout << (i ? ", " : "") << jsonString(kFieldOptions[i]) << ": " << json17(parameters[i]);
    std::cout << "},\n";
    if (result) {
        const CellFigures& f = result->figures;
        const double values[kFieldCount] = {f.Voc, f.Isc, f.Pmax, f.FF, f.efficiency, f.Roc, f.Rsc};
        std::cout << "  \"results\": {";
        for (int i = 0; i < kFieldCount; ++i)
            std::cout << (i ? ", " : "") << jsonString(kResultNames[i]) << ": " << jsonString(result->texts[i]);
        std::cout << "},\n  \"figures\": {";
        for (int i = 0; i < kFieldCount; ++i)
            std::cout << (i ? ", " : "") << jsonString(kResultNames[i]) << ": " << json17(values[i]);
        std::cout << "},\n";
    } else {
        std::cout << "  \"results\": null,\n  \"figures\": null,\n";
    }
    std::cout << "  \"units\": {";
    for (int i = 0; i < kFieldCount; ++i)
        std::cout << (i ? ", " : "") << jsonString(kResultNames[i]) << ": " << jsonString(kResultUnits[i]);
    std::cout << "},\n";
    std::cout << "  \"error\": " << errorJson << "\n}" << std::endl;
    return status;
}
