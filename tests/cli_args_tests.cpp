// brenvik-cli's command line: what each option sets, and every way a
// command line is refused (exit status 2 in the program).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/args.h"

using namespace brenvik;
using namespace brenvik::cli;

namespace {

// Takes the vector by value so that a test can write its command line as a braced list. The list
// holds the arguments alone, with no program name in front.
Result<Options, UsageError> parse(std::vector<std::string> args) { return parseArguments(args); }

}  // namespace

TEST(CliArguments, WhatEachOptionSets)
{
    // Values come in three forms here: as the next argument (--S 0.25), after an equals sign
    // (--T=310) and empty after one (--Jo=).
    const auto parsed = parse({"--S", "0.25", "-n", "1.5", "--T=310", "--Jo=", "--decimal-mark", ",", "--json",
                               "--reference", "--plain-scan", "--curve", "c.csv", "--plot=p.png"});
    ASSERT_TRUE(parsed.ok()) << parsed.why().message;
    const Options& o = parsed.value();
    // Slots follow the field order, not the command line: 0 is S, 1 is Jo, 5 is n and 6 is T. An
    // empty text differs from no text: --Jo= stores "", while a field left out stays nullopt.
    const std::array<std::optional<std::string>, kFieldCount> fields = {"0.25", "", std::nullopt, std::nullopt,
                                                                         std::nullopt, "1.5", "310"};
    EXPECT_EQ(o.fields, fields);
    EXPECT_EQ(o.decimalMark, ',');
    EXPECT_TRUE(o.json && o.reference && o.plainScan);
    EXPECT_FALSE(o.help || o.version);
    EXPECT_EQ(o.curve, "c.csv");
    EXPECT_EQ(o.plot, "p.png");

    // A repeated --vary adds to the list in command-line order instead of replacing the earlier
    // text. In --vary=n=1:2:3:log only the first equals sign ends the option's name, so the value
    // keeps its own: n=1:2:3:log.
    const auto rows = parse({"--vary", "Rs=1:2:2", "--vary=n=1:2:3:log", "--output-csv", "t.csv"});
    ASSERT_TRUE(rows.ok());
    EXPECT_EQ(rows.value().vary, (std::vector<std::string>{"Rs=1:2:2", "n=1:2:3:log"}));
    EXPECT_EQ(rows.value().outputCsv, "t.csv");

    // A field text that looks like an option is the field's text.
    const auto dash = parse({"--Rs", "-reverse", "--batch", "b.csv", "--fit=f.csv"});
    ASSERT_FALSE(dash.ok());  // --fit with --batch
    // Without --batch the same field text gets through, so the refusal above is not due to the
    // leading dash. Slot 3 is Rs.
    const auto text = parse({"--Rs", "-reverse", "--fit", "f.csv"});
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text.value().fields[3], "-reverse");
    EXPECT_EQ(text.value().fit, "f.csv");

    struct Short {
        const char* arg;
        // A pointer to member lets one loop check either flag, help or version, as the row says.
        bool Options::*member;
    } shorts[] = {{"-h", &Options::help}, {"-?", &Options::help}, {"--help", &Options::help},
                  {"-v", &Options::version}, {"--version", &Options::version}};
    for (const Short& s : shorts) {
        // Help and version answer even a command line that would conflict.
        const auto parsed = parse({"--batch", "b.csv", "--vary", "Rs=1:2:2", s.arg});
        ASSERT_TRUE(parsed.ok()) << s.arg;
        EXPECT_TRUE(parsed.value().*(s.member)) << s.arg;
    }
}

TEST(CliArguments, RefusedCommandLines)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "brenvik-cli-args-test";
    std::filesystem::create_directories(dir);
    const std::string same = (dir / "x.out").string();
    // The extra "." step makes a different string for the same place, so comparing the texts alone
    // would miss the clash. The test creates the directory but not x.out itself.
    const std::string sameOther = (dir / "." / "x.out").string();
    struct Case {
        std::vector<std::string> args;
        // Only the start of the expected message; whatever the parser writes after it is not
        // checked.
        std::string message;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--help-all"}, "unknown option '--help-all'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-Rs", "1"}, "unknown option '-Rs'"},
        {{"--"}, "unknown option '--'"},
        {{"word"}, "unexpected argument 'word'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--bad\x1b[0m"}, "unknown option '--bad\\x1b[0m'"},
        {{"--Rs"}, "missing value after '--Rs'"},
        {{"--S", "1", "--curve"}, "missing value after '--curve'"},
        {{"--json=yes"}, "'--json' takes no value"},
        {{"--help=1"}, "'--help' takes no value"},
        {{"--decimal-mark", "ab"}, "--decimal-mark takes one character"},
        {{"--decimal-mark", "e"}, "--decimal-mark takes one character"},
        {{"--decimal-mark="}, "--decimal-mark takes one character"},
        {{"--batch", "b.csv", "--vary", "Rs=1:2:2"}, "--batch and --vary cannot be combined"},
        {{"--fit", "f.csv", "--vary", "Rs=1:2:2"}, "--fit cannot be combined"},
        {{"--fit", "f.csv", "--curve", "c.csv"}, "--fit cannot be combined"},
        {{"--fit", "f.csv", "--plot", "p.png"}, "--fit cannot be combined"},
        {{"--batch", "b.csv", "--curve", "c.csv"}, "--curve and --plot are for single presses"},
        {{"--vary", "Rs=1:2:2", "--plot", "p.png"}, "--curve and --plot are for single presses"},
        {{"--output-csv", "t.csv"}, "--output-csv needs --batch or --vary"},
        {{"--vary", "Rs=1:2:2", "--quiet"}, "--quiet needs --output-csv"},
        {{"--quiet"}, "--quiet needs --output-csv"},
        {{"--vary", "Rs=1:2:2", "--output-csv", "t.csv", "--quiet", "--json"}, "--quiet and --json cannot be combined"},
        {{"--quiet=1"}, "'--quiet' takes no value"},
        {{"--curve", ""}, "--curve needs a file name"},
        {{"--plot="}, "--plot needs a file name"},
        {{"--batch", ""}, "--batch needs a file name"},
        {{"--vary", "Rs=1:2:2", "--output-csv", ""}, "--output-csv needs a file name"},
        {{"--fit", ""}, "--fit needs a file name"},
        {{"--curve", same, "--plot", same}, "--curve and --plot name the same file"},
        {{"--curve", same, "--plot", sameOther}, "--curve and --plot name the same file"},
        // Neither file exists yet: a relative name and its spellings.
        {{"--curve", "not-yet.out", "--plot", "./not-yet.out"}, "--curve and --plot name the same file"},
        {{"--curve", "not-yet.out", "--plot", "none/../not-yet.out"}, "--curve and --plot name the same file"},
        {{"--curve", "not-yet.out", "--plot", (std::filesystem::current_path() / "not-yet.out").string()},
         "--curve and --plot name the same file"},
    };
    for (const Case& c : cases) {
        const auto parsed = parseArguments(c.args);
        // ASSERT, because why() below has a meaning only for a refusal. The label reads args[0],
        // so a case needs at least one argument.
        ASSERT_FALSE(parsed.ok()) << c.args[0];
        const std::string& message = parsed.why().message;
        // substr cuts the message to the length of the expected text. A message shorter than that
        // is taken whole and then fails the comparison.
        EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.args[0];
    }
    std::filesystem::remove_all(dir);
}

TEST(CliArguments, DecimalMarks)
{
    // Digits, signs and exponent letters occur inside numbers themselves, so they cannot be the
    // mark. "\xc2" is the first byte of a two-byte UTF-8 character and is refused on its own, as
    // are the empty text and two marks in a row.
    struct Case {
        const char* mark;
        bool valid;
    } cases[] = {{",", true}, {".", true}, {";", true}, {"'", true}, {"~", true}, {"!", true},
                 {"0", false}, {"9", false}, {"+", false}, {"-", false}, {"e", false}, {"E", false},
                 {"\"", false}, {" ", false}, {"\t", false}, {"\x7f", false}, {"\xc2", false}, {"", false},
                 {",,", false}};
    for (const Case& c : cases) EXPECT_EQ(validDecimalMark(c.mark), c.valid) << c.mark;
}

TEST(CliArguments, HelpFitsAnEightyColumnTerminal)
{
    const std::string help = helpText();
    std::size_t start = 0, lineNumber = 1;
    // Each turn measures one line without its newline, in bytes. For "ab\ncd\n" start goes 0, 3, 6
    // and ends at the size; without the last newline it would stay at 3, the tail would go
    // unmeasured, and the check after the loop would fail.
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1, ++lineNumber)
        EXPECT_LE(end - start, 80u) << "line " << lineNumber << ": " << help.substr(start, end - start);
    EXPECT_EQ(start, help.size()) << "the help ends with a newline";
}
