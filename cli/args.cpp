#include "cli/args.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "cli/text.h"

namespace brenvik::cli {

namespace {

enum class Kind { Flag, Value };

struct OptionSpec {
    const char* name;
    Kind kind;
};

constexpr OptionSpec kOptions[] = {
    {"decimal-mark", Kind::Value}, {"json", Kind::Flag},   {"reference", Kind::Flag},
    {"plain-scan", Kind::Flag},    {"curve", Kind::Value}, {"plot", Kind::Value},
    {"batch", Kind::Value},        {"vary", Kind::Value},  {"output-csv", Kind::Value},
    {"fit", Kind::Value},          {"help", Kind::Flag},   {"help-all", Kind::Flag},
    {"version", Kind::Flag},
};

bool samePath(const std::string& a, const std::string& b)
{
    if (a == b) return true;
    std::error_code e1, e2;
    const auto ca = std::filesystem::weakly_canonical(a, e1);
    const auto cb = std::filesystem::weakly_canonical(b, e2);
    if (!e1 && !e2 && ca == cb) return true;
    std::error_code e3;
    return std::filesystem::equivalent(a, b, e3);
}

}  // namespace

bool validDecimalMark(const std::string& c)
{
    if (c.size() != 1) return false;
    const auto u = static_cast<unsigned char>(c[0]);
    if (u <= 0x20 || u >= 0x7F) return false;  // space, controls, DEL, non-ASCII
    // A quote would also break the quoting of CSV cells and of echoed texts.
    return !((u >= '0' && u <= '9') || u == '+' || u == '-' || u == 'e' || u == 'E' || u == '"');
}

std::variant<Options, UsageError> parseArguments(const std::vector<std::string>& args)
{
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string name;
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0 && arg.size() > 2) {
            name = arg.substr(2);
            const auto eq = name.find('=');
            if (eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name.resize(eq);
            }
        } else if (arg == "-h" || arg == "-?") {
            name = "help";
        } else if (arg == "-v") {
            name = "version";
        } else if (arg.size() == 2 && arg[0] == '-' && fieldIndex(arg.substr(1)) >= 0) {
            name = arg.substr(1);  // -S, -n, -T: the one-letter fields
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError{"unknown option '" + escapeForTerminal(arg) + "'"};
        } else {
            return UsageError{"unexpected argument '" + escapeForTerminal(arg) + "'"};
        }

        const int field = fieldIndex(name);
        const OptionSpec* option = nullptr;
        for (const OptionSpec& s : kOptions)
            if (name == s.name) option = &s;
        if (field < 0 && !option) return UsageError{"unknown option '" + escapeForTerminal(arg) + "'"};

        const bool takesValue = field >= 0 || option->kind == Kind::Value;
        std::string value;
        if (takesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return UsageError{"missing value after '--" + escapeForTerminal(name) + "'"};
            }
        } else if (inlineValue) {
            return UsageError{"'--" + name + "' takes no value"};
        }

        if (field >= 0) {
            o.fields[static_cast<std::size_t>(field)] = value;
        } else if (name == "decimal-mark") {
            if (!validDecimalMark(value))
                return UsageError{"--decimal-mark takes one character that is not otherwise part of a "
                                  "number (not a digit, sign, e, E, quote, space or control character); got '" +
                                  escapeForTerminal(value) + "'"};
            o.decimalMark = value[0];
        } else if (name == "json") {
            o.json = true;
        } else if (name == "reference") {
            o.reference = true;
        } else if (name == "plain-scan") {
            o.plainScan = true;
        } else if (name == "curve") {
            o.curve = value;
        } else if (name == "plot") {
            o.plot = value;
        } else if (name == "batch") {
            o.batch = value;
        } else if (name == "vary") {
            o.vary.push_back(value);
        } else if (name == "output-csv") {
            o.outputCsv = value;
        } else if (name == "fit") {
            o.fit = value;
        } else if (name == "help" || name == "help-all") {
            o.help = true;
        } else if (name == "version") {
            o.version = true;
        }
    }
    if (o.help || o.version) return o;

    const bool rows = o.batch || !o.vary.empty();
    if (o.batch && !o.vary.empty()) return UsageError{"--batch and --vary cannot be combined"};
    if (o.fit && (rows || o.curve || o.plot))
        return UsageError{"--fit cannot be combined with --batch, --vary, --curve or --plot"};
    if (rows && (o.curve || o.plot)) return UsageError{"--curve and --plot are for single presses, not batches"};
    if (o.outputCsv && !rows) return UsageError{"--output-csv needs --batch or --vary"};
    if (o.curve && o.plot && samePath(*o.curve, *o.plot))
        return UsageError{"--curve and --plot name the same file '" + escapeForTerminal(*o.curve) + "'"};
    return o;
}

int usageError(const std::string& message)
{
    std::cerr << "brenvik-cli: " << message << "\nTry 'brenvik-cli --help'." << std::endl;
    return 2;
}

std::string helpText()
{
    return R"(Usage: brenvik-cli [options]
Simulates the I-V curve of an illuminated solar cell (single-diode model) and prints
Voc, Isc, Pmax, FF, efficiency, Roc and Rsc exactly as the Brenvik window shows them.

Field texts (as typed into the window; an absent field keeps its start-up text):
  --S TEXT            Cell area S [cm^2] (default "0.5").
  --Jo TEXT           Saturation current density Jo [A/cm^2] (default "1e-13").
  --Jph TEXT          Photocurrent density Jph [A/cm^2] (default "10e-3").
  --Rs TEXT           Series resistance Rs [ohm] (default "10").
  --Rsh TEXT          Shunt resistance Rsh [ohm] (default "50e3").
  --n TEXT            Ideality factor n (default "1").
  --T TEXT            Temperature T [K] (default "300").

Options:
  --decimal-mark C    Decimal mark of inputs and results (default: the user's locale).
  --json              Print the results as JSON.
  --reference         Add the exact figures of the same cell (reference solver).
  --curve FILE.csv    Write the curve points (V, Jc) as CSV.
  --plot FILE.png     Write the 250 x 250 plot as PNG.
  --plain-scan        Use the plain upward scan instead of the fast search.
  --batch FILE.csv    One press per CSV row (header: any of S,Jo,Jph,Rs,Rsh,n,T);
                      prints JSON Lines.
  --vary NAME=FROM:TO:COUNT[:log]
                      Generate the rows instead: COUNT values of field NAME, evenly
                      or logarithmically spaced; repeat for all combinations.
  --output-csv FILE   With --batch or --vary: also write a flat CSV table.
  --fit FILE.csv      Fit Jo, Jph, Rs, Rsh and n to a measured curve (V,I or V,J)
                      at the area --S and temperature --T.
  -h, --help          Show this help.
  -v, --version       Show the version.

Exit status: 0 success; 1 a press, a row, a fit or an output file failed;
2 bad usage or an unreadable input file.
)";
}

}  // namespace brenvik::cli
