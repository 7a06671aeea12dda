/*
 * Turns the argument list into an Options record, or into a UsageError that says why it is
 * refused. For each argument, optionName splits off the name and an "=" value, optionSyntax says
 * whether the name takes a value, and apply stores that value in its member. Combinations are
 * judged by conflict only after the whole list is read, so options may come in any order. Most
 * values are kept as typed; the decimal mark and the shard are checked on the way in. The help
 * text and the printing of usage errors are here as well.
 */
#include "cli/args.h"

#include <limits>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "cli/conditions.h"
#include "cli/echo.h"
#include "cli/reverse.h"
#include "cli/shading.h"
#include "cli/twodiode.h"
#include "text/readers.h"

namespace brenvik::cli {

namespace {

// Whether an option stands alone or takes the next argument (or "=VALUE").
enum class Arity { Flag, Value };

// An option other than the seven fields: its long name and arity.
struct OptionSyntax {
    // Without the dashes, since optionSyntax compares it with the name optionName has already
    // stripped.
    const char* name;
    // Decides whether parseArguments takes the following argument as this option's value; a wrong
    // arity would shift the reading of the rest of the line.
    Arity arity;
};

// A new entry also needs a place in apply, under exactly the same name: a name listed here that
// apply does not know is accepted and then sets nothing. The seven fields and the options
// recognised by the is...Option functions are not listed.
constexpr OptionSyntax kOptions[] = {
    {"decimal-mark", Arity::Value}, {"json", Arity::Flag},   {"reference", Arity::Flag},
    {"plain-scan", Arity::Flag},    {"curve", Arity::Value}, {"plot", Arity::Value},
    {"batch", Arity::Value},        {"vary", Arity::Value},  {"output-csv", Arity::Value},
    {"fit", Arity::Value},          {"help", Arity::Flag},   {"version", Arity::Flag},
    {"dark", Arity::Flag},          {"columns", Arity::Value},
    {"from-datasheet", Arity::Flag}, {"exact-only", Arity::Flag}, {"shard", Arity::Value},
    {"quiet", Arity::Flag},         {"model", Arity::Value}, {"free-n", Arity::Flag},
};

// Whether two paths name one file, also before either exists ("a.csv" and
// "./a.csv"): a relative path with no existing part stays relative under
// weakly_canonical, so each is made absolute first.
bool samePath(const std::string& a, const std::string& b)
{
    // Equal spellings need no look at the file system.
    if (a == b) return true;
    std::error_code e1, e2, e3, e4;  // one each: a later call would clear an earlier failure
    // In the directory /work, "./a.csv" becomes "/work/./a.csv" and then "/work/a.csv", the same
    // path that "a.csv" gives. Links in the part that exists are resolved, and the rest is only
    // normalised as text.
    const auto ca = std::filesystem::weakly_canonical(std::filesystem::absolute(a, e1), e2);
    const auto cb = std::filesystem::weakly_canonical(std::filesystem::absolute(b, e3), e4);
    // A failed call returns an empty path, so without the four error tests two failures would
    // compare equal and pass for one file. Differing paths do not settle the matter either: two
    // hard links to one file have different canonical paths, which is why equivalent is asked
    // next. It gives false on an error, for instance when neither file exists.
    if (!e1 && !e2 && !e3 && !e4 && ca == cb) return true;
    std::error_code e5;
    return std::filesystem::equivalent(a, b, e5);
}

// One option as written: its name without dashes and the value given with
// "=", if any.
struct Written {
    std::string name;
    // Empty optional when no "=" was written, which differs from an empty value: "--S=" gives the
    // field an empty text, while "--S" takes the next argument.
    std::optional<std::string> inlineValue;
};

// The option `arg` names ("--name[=value]", -h, -?, -v, or a one-letter
// field as -S, -n, -T), or why it names none.
Result<Written, UsageError> optionName(const std::string& arg)
{
    // A bare "--" has no name after the dashes, so it is left to the tests further down.
    if (arg.rfind("--", 0) == 0 && arg.size() > 2) {
        Written w{arg.substr(2), std::nullopt};
        // Only the first "=" separates, so a value may contain more of them: "--vary=S=1:2:3"
        // gives the name "vary" and the value "S=1:2:3".
        const auto eq = w.name.find('=');
        if (eq != std::string::npos) {
            // Copied out before the next line cuts the name at the "=", which would discard the
            // value.
            w.inlineValue = w.name.substr(eq + 1);
            w.name.resize(eq);
        }
        return w;
    }
    if (arg == "-h" || arg == "-?") return Written{"help", std::nullopt};
    if (arg == "-v") return Written{"version", std::nullopt};
    // Short fields are exactly two characters, so their value is always the next argument: "-S
    // 0.5" is read, but "-S=0.5" is longer and ends as an unknown option.
    if (arg.size() == 2 && arg[0] == '-' && fieldIndex(arg.substr(1)) >= 0) return Written{arg.substr(1), std::nullopt};
    // The text is echoed in escaped form because it comes straight from the command line and may
    // hold control characters.
    if (arg.size() > 1 && arg[0] == '-') return UsageError{"unknown option '" + escapeForTerminal(arg) + "'"};
    // Reached by an argument without a leading dash, by an empty one and by a lone "-". The "-" of
    // "--batch -" does not get here, as parseArguments has already consumed it as a value.
    return UsageError{"unexpected argument '" + escapeForTerminal(arg) + "'"};
}

// Gives the syntax of a known option, or nullptr. The pointer refers to static storage and stays
// valid, but the names recognised by the other modules share one entry with an empty name, so only
// the arity of the result may be relied on.
const OptionSyntax* optionSyntax(const std::string& name)
{
    for (const OptionSyntax& s : kOptions)
        if (name == s.name) return &s;
    // The numbers of operating conditions, modules and datasheets (cli/conditions.h).
    static constexpr OptionSyntax kNumber{"", Arity::Value};
    // Each of these modules knows its own names, so an option added there is accepted here without
    // a change to the table, provided it takes a value.
    if (isConditionOption(name) || isReverseOption(name) || isShadingOption(name) || isTwoDiodeOption(name))
        return &kNumber;
    return nullptr;
}

// "K/N": shard K (1 to N) of N (at least 1).
Result<Shard, UsageError> parseShard(std::string_view text)
{
    const auto slash = text.find('/');
    constexpr long kMost = std::numeric_limits<long>::max();
    // Without a slash both parts stay empty and go through the same number check and error message
    // as any other malformed text.
    const std::string_view kText = slash == std::string_view::npos ? std::string_view() : text.substr(0, slash);
    const std::string_view nText = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
    const auto k = readWholeNumber(kText, 1, kMost);
    const auto n = readWholeNumber(nText, 1, kMost);
    // K above N must be refused because the rows are picked by index modulo N: K - 1 would then
    // never be a remainder, and the shard would be empty. N at least 1 also keeps that modulo from
    // dividing by zero. For 2/5 the 0-based indices are 1, 6, 11, which are the rows numbered 2,
    // 7, 12.
    if (!k || !n || *k > *n)
        return UsageError{"--shard takes K/N, whole numbers with N at least 1 and K from 1 to N; got '" +
                          escapeForTerminal(text) + "'"};
    return Shard{*k, *n};
}

// Stores one option's value (or sets its flag) in `o`; a bad value gives
// the reason.
std::optional<UsageError> apply(Options& o, const std::string& name, const std::string& value)
{
    // Fields are tested before all other names, in the same order of precedence as in
    // parseArguments. The text is stored unread, and a field given twice keeps the later text,
    // unlike the options below that refuse a repeat.
    if (const int field = fieldIndex(name); field >= 0) {
        o.fields[static_cast<std::size_t>(field)] = value;
    } else if (name == "decimal-mark") {
        if (!validDecimalMark(value))
            return UsageError{"--decimal-mark takes one character that is not otherwise part of a "
                              "number (not a digit, sign, e, E, quote, space or control character); got '" +
                              escapeForTerminal(value) + "'"};
        // The check above has ensured exactly one character.
        o.decimalMark = value[0];
    } else if (name == "vary") {
        // Repeats add up here, and their order matters: the last range given varies fastest in the
        // batch.
        o.vary.push_back(value);
    } else if (isConditionOption(name)) {
        // Given twice, one of the two would be dropped in silence.
        if (!o.numbers.emplace(name, value).second) return UsageError{"--" + name + " is given twice"};
    } else if (isReverseOption(name)) {
        // The map's emplace leaves an existing entry alone and reports false, so the repeat is
        // noticed without a separate lookup.
        if (!o.reverse.emplace(name, value).second) return UsageError{"--" + name + " is given twice"};
    } else if (isShadingOption(name)) {
        if (!o.shading.emplace(name, value).second) return UsageError{"--" + name + " is given twice"};
    } else if (isTwoDiodeOption(name)) {
        if (!o.diode2.emplace(name, value).second) return UsageError{"--" + name + " is given twice"};
    } else if (name == "shard") {
        // Parsed at once, so a malformed shard is reported before any later argument is looked at.
        auto shard = parseShard(value);
        if (!shard) return shard.why();
        o.shard = *shard;
    } else {
        // The flags and the file names, each to its member.
        static const std::pair<const char*, bool Options::*> flags[] = {
            {"json", &Options::json}, {"reference", &Options::reference}, {"plain-scan", &Options::plainScan},
            {"help", &Options::help}, {"version", &Options::version}, {"dark", &Options::dark},
            {"from-datasheet", &Options::fromDatasheet}, {"exact-only", &Options::exactOnly},
            {"quiet", &Options::quiet}, {"free-n", &Options::freeN}};
        // Not only file names: the texts of --columns and --model are stored the same way, since
        // they too are optional strings.
        static const std::pair<const char*, std::optional<std::string> Options::*> files[] = {
            {"curve", &Options::curve}, {"plot", &Options::plot}, {"batch", &Options::batch},
            {"output-csv", &Options::outputCsv}, {"fit", &Options::fit}, {"columns", &Options::columns},
            {"model", &Options::model}};
        // For a flag the value passed in is empty and is not used. The names in the two lists are
        // distinct, so at most one member is set although neither loop stops at a match.
        for (const auto& [flagName, member] : flags)
            if (name == flagName) o.*member = true;
        for (const auto& [fileName, member] : files)
            if (name == fileName) o.*member = value;
    }
    return std::nullopt;
}

// The reverse-bias options' combinations.
std::optional<UsageError> reverseConflict(const Options& o)
{
    // The tests below concern only command lines with at least one reverse-bias option.
    if (o.reverse.empty()) return std::nullopt;
    if (o.fit || o.fromDatasheet)
        return UsageError{"--breakdown-*, --at-voltage, --at-current and --curve-from do not apply to --fit or "
                          "--from-datasheet"};
    // Both are needed: --curve names the file, and --reference gives the Jref column that is to be
    // extended.
    if (o.reverse.count("curve-from") && !(o.curve && o.reference))
        return UsageError{"--curve-from sets the lowest voltage of the --curve file's Jref column: it needs --curve "
                          "and --reference"};
    return std::nullopt;
}

// The combinations of options that make no sense together.
std::optional<UsageError> conflict(const Options& o)
{
    // An empty name can come from "--curve=" or from a quoted empty argument. The list holds
    // pointers to the options, so no text is copied.
    for (const auto& [path, name] : {std::pair{&o.curve, "--curve"}, {&o.plot, "--plot"}, {&o.batch, "--batch"},
                                     {&o.outputCsv, "--output-csv"}, {&o.fit, "--fit"}})
        if (*path && (*path)->empty()) return UsageError{std::string(name) + " needs a file name, not an empty text"};
    // True when the run makes many rows instead of a single press; several of the tests below
    // depend on it. The order of the tests decides which message appears when several combinations
    // are wrong.
    const bool rows = o.batch || !o.vary.empty();
    if (o.batch && !o.vary.empty()) return UsageError{"--batch and --vary cannot be combined"};
    if (auto error = checkShadingOptions(o)) return UsageError{*error};
    if (auto error = checkConditionOptions(o)) return *error;
    // As --fit excludes rows here, the tests below that demand rows also refuse --output-csv and
    // --shard beside --fit.
    if (o.fit && (rows || o.curve || o.plot))
        return UsageError{"--fit cannot be combined with --batch, --vary, --curve or --plot"};
    if (rows && (o.curve || o.plot)) return UsageError{"--curve and --plot are for single presses, not batches"};
    if ((o.dark || o.columns) && !o.fit) return UsageError{"--dark and --columns need --fit"};
    // Since the table already implies rows, the --quiet test further down needs to look only for
    // --output-csv.
    if (o.outputCsv && !rows) return UsageError{"--output-csv needs --batch or --vary"};
    if (o.shard && !rows) return UsageError{"--shard needs --batch or --vary"};
    // Without the table a quiet run would write nothing at all; --json asks
    // for the very lines --quiet leaves out.
    if (o.quiet && !o.outputCsv) return UsageError{"--quiet needs --output-csv (and --batch or --vary)"};
    if (o.quiet && o.json) return UsageError{"--quiet and --json cannot be combined"};
    if (o.exactOnly && (o.curve || o.plot || o.plainScan || o.fit || o.fromDatasheet))
        return UsageError{"--exact-only skips the legacy press: --curve, --plot, --plain-scan, --fit and "
                          "--from-datasheet do not apply"};
    if (auto error = reverseConflict(o)) return error;
    if (auto error = twoDiodeConflict(o)) return error;
    // Compares the files and not only the spellings, so "out.csv" and "./out.csv" are caught even
    // before either exists.
    if (o.curve && o.plot && samePath(*o.curve, *o.plot))
        return UsageError{"--curve and --plot name the same file '" + escapeForTerminal(*o.curve) + "'"};
    return std::nullopt;
}

}  // namespace

bool validDecimalMark(const std::string& c)
{
    // Counts bytes, so an empty text fails, and so does a single character that UTF-8 writes in
    // two or more bytes.
    if (c.size() != 1) return false;
    // As an unsigned value a byte such as 0xE9 falls in the upper range tested next, whether or
    // not plain char is signed.
    const auto u = static_cast<unsigned char>(c[0]);
    if (u <= 0x20 || u >= 0x7F) return false;  // space, controls, DEL, non-ASCII
    // A quote would also break the quoting of CSV cells and of echoed texts.
    return !((u >= '0' && u <= '9') || u == '+' || u == '-' || u == 'e' || u == 'E' || u == '"');
}

// Reads from left to right and returns the first fault found. The list must not include the
// program name, because every element is read as an option or as an option's value.
Result<Options, UsageError> parseArguments(const std::vector<std::string>& args)
{
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto named = optionName(args[i]);
        if (!named) return named.why();
        const auto& [name, inlineValue] = *named;

        const bool field = fieldIndex(name) >= 0;
        // May be null for a field, so it is only followed where the name is known not to be one.
        const OptionSyntax* option = optionSyntax(name);
        if (!field && !option) return UsageError{"unknown option '" + escapeForTerminal(args[i]) + "'"};

        std::string value;
        // The field test has to come first: it keeps a null option from being dereferenced.
        if (field || option->arity == Arity::Value) {
            // The value after "=" wins; otherwise the next argument is taken whatever it looks
            // like, and the index moves past it. In "--S --json" the text of S is therefore
            // "--json", and the JSON flag stays unset.
            if (inlineValue)
                value = *inlineValue;
            else if (i + 1 < args.size())
                value = args[++i];
            else
                return UsageError{"missing value after '--" + escapeForTerminal(name) + "'"};
        } else if (inlineValue) {
            // Any "=" after a flag is refused, even with nothing behind it as in "--json=". The
            // name needs no escaping because it has matched a known option.
            return UsageError{"'--" + name + "' takes no value"};
        }
        if (auto error = apply(o, name, value)) return *error;
    }
    // Help and version skip the combination tests, so "--help --shard 1/2" is accepted although no
    // batch is given. Faults in single arguments are still reported, as the whole list has been
    // read by now.
    if (o.help || o.version) return o;
    if (auto error = conflict(o)) return *error;
    return o;
}

int usageError(const std::string& message)
{
    // The message is printed as it comes, so callers must escape the command-line or file texts
    // they quote in it. The status is returned, not acted on, which lets a caller write "return
    // usageError(...)".
    std::cerr << "brenvik-cli: " << message << "\nTry 'brenvik-cli --help'." << std::endl;
    return 2;
}

std::string helpText()
{
    // A raw string, printed exactly as laid out; it begins right after the opening parenthesis so
    // that no blank line comes first. A closing parenthesis directly followed by a double quote
    // would end it early. The names, defaults and exit statuses are typed out here by hand, so a
    // change to any of them in the code has to be repeated in this text.
    return R"(Usage: brenvik-cli [options]
Simulates the I-V curve of an illuminated solar cell (single-diode model) and
prints Voc, Isc, Pmax, FF, efficiency, Roc and Rsc exactly as the Brenvik window
shows them.

Field texts (as typed into the window; an absent field keeps its start-up text):
  --S TEXT            Cell area S [cm^2] (default "0.5").
  --Jo TEXT           Saturation current density Jo [A/cm^2] (default "1e-13").
  --Jph TEXT          Photocurrent density Jph [A/cm^2] (default "10e-3").
  --Rs TEXT           Series resistance Rs [ohm] (default "10").
  --Rsh TEXT          Shunt resistance Rsh [ohm] (default "50e3").
  --n TEXT            Ideality factor n (default "1").
  --T TEXT            Temperature T [K] (default "300").

Options:
  --decimal-mark C    Decimal mark of inputs and results
                      (default: the user's locale).
  --json              Print the results as JSON.
  --reference         Add the exact figures of the same cell (reference solver).
  --curve FILE.csv    Write the curve points (V, Jc) as CSV.
  --plot FILE.png     Write the 250 x 250 plot as PNG.
  --plain-scan        Use the plain upward scan instead of the fast search.
  --batch FILE.csv    One press per CSV row (header: any of S,Jo,Jph,Rs,Rsh,
                      n,T, and G,Tc, breakdown_factor,..., Jo2,n2); prints
                      JSON Lines.
                      "-" reads standard input.
  --vary NAME=FROM:TO:COUNT[:log]
                      Generate the rows instead: COUNT values of field NAME,
                      evenly or logarithmically spaced; repeat for all
                      combinations.
  --output-csv FILE   With --batch or --vary: also write a flat CSV table.
  --quiet             With --output-csv: write only the table, no JSON Lines
                      on standard output.
  --exact-only        Skip the legacy press: only the exact figures of each cell
                      ("reference"; with conditions those at the conditions).
                      The exit status is 1 when a cell has none.
  --shard K/N         With --batch or --vary: only rows K, K+N, K+2N, ...
                      (K from 1 to N; rows numbered from 1), each with its
                      own row number, so that N runs give the whole batch.
  --fit FILE.csv      Fit Jo, Jph, Rs, Rsh and n to a measured curve at the
                      area --S and temperature --T.  Separator ',', ';', tab
                      or blanks (then also a decimal comma); header units as
                      V [mV], Current (mA), J [mA/cm2]; a preamble before the
                      header is skipped.
  --dark              With --fit: a dark curve (Jph = 0; otherwise detected).
  --columns V,I       With --fit: the voltage and current columns, by header
                      name or number from 1 (default: the first two).
  -h, --help          Show this help.
  -v, --version       Show the version.

Operating conditions (the fields hold at 1000 W/m^2 and the temperature T; the
legacy results stay those of the fields as typed, "reference" and "conditions"
are those of the cell or module at these conditions):
  --irradiance G      Irradiance [W/m^2] (default 1000; 0 is a dark cell).
  --cell-temperature TC
                      Cell temperature [K] (default T).
  --eg-ref EV         Band gap at T [eV] (default 1.121, silicon).
  --degdt K           Relative change of the band gap [1/K]
                      (default -0.0002677).
  --alpha-jsc A       Change of Jph with temperature [A/cm^2/K] (default 0).
  --cells NS          Identical cells in series: the figures of the module
                      (default 1).
                      Any of these translates (alone, --eg-ref, --degdt and
                      --alpha-jsc leave the figures as at reference).
                      Per row: --vary irradiance=... or cell-temperature=...,
                      or --batch columns G and Tc.

Reverse bias (Bishop's breakdown term; with any of these the output gains
the points and "breakdown", and "reference" is that of the cell with it):
  --breakdown-factor B
                      Breakdown factor B >= 0 (default 0: no breakdown).
  --breakdown-voltage VBR
                      Breakdown voltage VBR < 0 [V per cell] (default -5.5).
  --breakdown-exp M   Breakdown exponent M >= 0 (default 3.28).
  --at-voltage V1,V2,...
                      The exact current at each terminal voltage [V].
  --at-current I1,I2,...
                      The exact voltage at each delivered current [A]
                      (positive at short circuit).  Items are separated by
                      ',' (by ';' when the decimal mark is ',').  In a batch
                      each row has them (table: at_voltage_K_V, _I, _Vd, ...).
  --curve-from V      With --curve and --reference: the Jref column from V
                      (1 mV apart, Jc empty) up to the sweep's first voltage.
                      Per row: --vary breakdown-factor=... (-voltage, -exp),
                      or --batch columns breakdown_factor, breakdown_voltage,
                      breakdown_exp.

Two-diode model (a second diode beside --Jo and --n; the press stays the
single-diode one, "reference" is the exact figures of this model, also with
the conditions and reverse-bias options, and the JSON gains "model"):
  --Jo2 TEXT          Second diode's saturation current density Jo2 >= 0
                      [A/cm^2] (selects the model; 0 is the single-diode
                      cell).  Follows temperature as Jo, the band-gap
                      exponent divided by n2.
  --n2 TEXT           Second diode's ideality n2 > 0 (default "2").
                      Per row: --vary Jo2=... or n2=..., or --batch columns
                      Jo2 and n2 (n2 needs a Jo2: option, column or --vary).
  --model two-diode   With --fit: fit Jo, Jo2, Jph, Rs and Rsh with n = 1 and
                      n2 = 2 held (--n, --n2 hold other values), and compare
                      with the single-diode fit (residuals, BIC).
  --free-n            With --fit --model two-diode: fit n too.

Parameters from a datasheet (prints Jo, Jph, Rs, Rsh and n per cell):
  --from-datasheet --Voc V --Isc A --Vmp V --Imp A
                   --alpha-isc A/K --beta-voc V/K --cells NS
                   [--S CM2] [--T K] [--eg-ref EV] [--degdt K]

Shaded strings (the fields' cell, each at its own irradiance, in series):
  --cell-irradiance LIST
                      Each cell's G [W/m^2] in string order, items G or GxN
                      (N cells at G): 1000x71,200 is 72 cells.  Prints the
                      string's Voc, Isc, maximum, every local maximum, the
                      bypassed groups and the hottest cell; --curve writes the
                      string's V,I,P.  With the cell temperature and the
                      breakdown options.
  --bypass-groups LIST
                      Cells per bypass diode in string order, summing to the
                      number of cells (default: no bypass diode).
  --bypass-voltage VF Bypass diode's voltage [V] (default 0.5).
  --at-current I1,... With --cell-irradiance: the string's and each group's
                      voltage at these currents [A].
                      Per row: --batch columns cell_irradiance and
                      bypass_groups.
  --vary 'cell-irradiance[K]=FROM:TO:COUNT[:log]'
                      With --cell-irradiance: a study of the string, the G
                      of its item K (from 1; an item GxN keeps its N cells)
                      varied: 1000x71,200 with cell-irradiance[2]=100:1000:10
                      darkens the one shaded cell step by step.

Exit status: 0 success; 1 a press, a row, a fit or an output file failed;
2 bad usage, an unreadable input file, or an output file written but not put
in place.
)";
}

}  // namespace brenvik::cli
