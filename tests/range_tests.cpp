// The text layer's parameter ranges, --vary texts, batch tables and CSV
// record caps; and the same range giving the same value texts in the
// command-line tool and in the analysis window's family.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysismodel.h"
#include "text/batchtable.h"
#include "text/csv.h"
#include "text/readers.h"
#include "text/readtext.h"
#include "text/numtext.h"
#include "text/ranges.h"

using namespace brenvik;

namespace {

// Checks how typed texts become numbers, ranges and table rows, and which message a refused text
// gets. A --vary text is parsed into a ParameterRange, whose at(k) gives the values from 0 to
// count - 1, and fieldTextFor writes each as text; the tool's output and the window's family are
// both held against that path. The readers return either a value or a reason that is turned into
// words. For batch input the bytes are read under a size cap, the whole table is checked, and only
// then are rows taken from it.
std::vector<std::string> textsOf(const ParameterRange& r)
{
    std::vector<std::string> texts;
    for (long k = 0; k < r.count; ++k) texts.push_back(fieldTextFor(r.at(k), '.'));
    return texts;
}

}  // namespace

TEST(ParameterRange, ValuesAsTyped)
{
    // A linear range moves by (to - from) / (count - 1), so 0 to 20 in 3 values steps by 10; a
    // logarithmic one steps the exponent evenly, so 1 to 100 in 5 values multiplies by the square
    // root of 10. With a count of 1 there is no step to divide for, and the one value is from: 7
    // to 9 gives just 7.
    struct Case {
        // from may be the larger one; the values then run downward.
        double from, to;
        long count;
        bool log;
        std::vector<std::string> texts;
    } cases[] = {
        // Decades land on the powers of ten exactly, ascending or descending.
        {1e-13, 1e-9, 5, true, {"1e-13", "1e-12", "1e-11", "1e-10", "1e-09"}},
        {1e-14, 1e-12, 3, true, {"1e-14", "1e-13", "1e-12"}},
        {1e300, 1e-300, 3, true, {"1e+300", "1", "1e-300"}},
        {1, 1e6, 7, true, {"1", "10", "100", "1000", "10000", "1e+05", "1e+06"}},
        {1e-323, 1e-321, 3, true, {"1e-323", "1e-322", "1e-321"}},
        {5, 5, 3, true, {"5", "5", "5"}},
        // Half decades between powers of ten.
        {1, 100, 5, true, {"1", "3.1622776601683795", "10", "31.622776601683793", "100"}},
        // Linear: the ends exact, also where to - from is not.
        {0, 20, 3, false, {"0", "10", "20"}},
        {0.25, 0.75, 3, false, {"0.25", "0.5", "0.75"}},
        {0.1, 0.7, 7, false, {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7"}},
        {20, 0, 3, false, {"20", "10", "0"}},
        {7, 9, 1, false, {"7"}},
        {5, 5, 3, false, {"5", "5", "5"}},
        // to - from overflows; the steps do not.
        {-1e308, 1e308, 3, false, {"-1e+308", "0", "1e+308"}},
        {-DBL_MAX, DBL_MAX, 5, false,
         {"-1.7976931348623157e+308", "-8.988465674311578e+307", "0", "8.988465674311578e+307",
          "1.7976931348623157e+308"}},
        {DBL_MAX, -DBL_MAX, 3, false, {"1.7976931348623157e+308", "0", "-1.7976931348623157e+308"}},
    };
    // Texts are compared and not doubles because the text is what a user sees. A value one
    // rounding step off would show as 0.30000000000000004 where 0.3 is expected.
    for (const Case& c : cases) EXPECT_EQ(textsOf({c.from, c.to, c.count, c.log}), c.texts) << c.from << ':' << c.to;
}

TEST(ParameterRange, HundredMillionValuesStayInOrderBetweenTheEnds)
{
    // The widest spans for both kinds of range, at the largest count that parseVarySpec accepts.
    // From -DBL_MAX to DBL_MAX the difference itself overflows, and DBL_TRUE_MIN is the smallest
    // positive double there is.
    const ParameterRange ranges[] = {
        {0, 50, kMaxRangeCount, false},
        {-DBL_MAX, DBL_MAX, kMaxRangeCount, false},
        {1e-300, 1e300, kMaxRangeCount, true},
        {DBL_TRUE_MIN, DBL_MAX, kMaxRangeCount, true},
    };
    for (const ParameterRange& r : ranges) {
        // Lower than any finite value, so the first one passes the order check.
        double previous = -INFINITY;
        // Both ends, their neighbours and two places inside stand for the whole range, as walking
        // all hundred million values would take too long.
        for (const long k : {0L, 1L, 2L, r.count / 3, r.count / 2, r.count - 3, r.count - 2, r.count - 1}) {
            const double v = r.at(k);
            // The order check allows equal neighbours. Close to DBL_TRUE_MIN one step is a factor
            // of about 1.000014, far less than the gap between two doubles there, so several
            // values round to the same one.
            EXPECT_TRUE(std::isfinite(v) && v >= r.from && v <= r.to && v >= previous) << k << ' ' << v;
            previous = v;
        }
        // The last value has to be the typed end itself, not a sum or power that comes close to
        // it.
        EXPECT_EQ(r.at(r.count - 1), r.to);
    }
}

TEST(VarySpec, ReadsOrSaysWhy)
{
    // Accepted texts have the form NAME=FROM:TO:COUNT with an optional ":log". COUNT is plain
    // digits from 1 to 100000000, so "+3" and " 3" are refused. With ":log" both ends must be
    // above zero, since zero and negative numbers have no logarithm. FROM and TO are read with the
    // given decimal mark, so "0.5" fails where the mark is a comma.
    struct Case {
        const char* given;
        char mark;
        const char* says;  // "" when read
        // Index of the varied value in a row: 0 is S, 1 Jo, 3 Rs, 4 Rsh and 6 T. In refused cases
        // this and the numbers after it are just fillers.
        int field;
        double from, to;
        long count;
        bool log;
        // Stays -1 unless the name has an item in brackets. The typed item counts from 1 and the
        // stored one from 0, so cell-irradiance[72] gives 71; items 0 and 100001 are refused.
        int item = -1;
    } cases[] = {
        {"Rs=0:50:100000000", '.', "", 3, 0, 50, 100000000, false},
        {"Rsh=-1e308:1e308:3", '.', "", 4, -1e308, 1e308, 3, false},
        {"Jo=1e-13:1e-9:5:log", '.', "", 1, 1e-13, 1e-9, 5, true},
        {"S=0,25:0,75:3", ',', "", 0, 0.25, 0.75, 3, false},
        {"T=300:300:1", '.', "", 6, 300, 300, 1, false},
        // The row's own conditions (text/rowcolumns.h): index 7 is G, 8 is Tc.
        {"irradiance=0:1000:3", '.', "", 7, 0, 1000, 3, false},
        {"cell-temperature=250:350:3", '.', "", 8, 250, 350, 3, false},
        // The second diode and an item of a string's list.
        {"Jo2=0:1e-8:3", '.', "", kRowJo2, 0, 1e-8, 3, false},
        {"n2=1:2:3", '.', "", kRowN2, 1, 2, 3, false},
        {"cell-irradiance[1]=100:1000:10", '.', "", kRowCellIrradiance, 100, 1000, 10, false, 0},
        {"cell-irradiance[72]=1e2:1e3:3:log", '.', "", kRowCellIrradiance, 100, 1000, 3, true, 71},
        {"cell-irradiance=100:1000:10", '.', "item K", 0, 0, 0, 0, false},
        {"cell-irradiance[0]=100:1000:10", '.', "item K", 0, 0, 0, 0, false},
        {"cell-irradiance[]=100:1000:10", '.', "item K", 0, 0, 0, 0, false},
        {"cell-irradiance[x]=100:1000:10", '.', "item K", 0, 0, 0, 0, false},
        {"cell-irradiance[100001]=100:1000:10", '.', "item K", 0, 0, 0, 0, false},
        {"cell-irradiance[2=100:1000:10", '.', "NAME", 0, 0, 0, 0, false},
        {"Rs[1]=1:2:3", '.', "only cell-irradiance[K]", 0, 0, 0, 0, false},
        {"cell_irradiance[1]=1:2:3", '.', "NAME", 0, 0, 0, 0, false},
        {"G=0:1000:3", '.', "NAME", 0, 0, 0, 0, false},
        {"Rs=0:50:100000001", '.', "COUNT", 0, 0, 0, 0, false},
        {"S=1:2:0", '.', "COUNT", 0, 0, 0, 0, false},
        {"S=1:2:x", '.', "COUNT", 0, 0, 0, 0, false},
        {"S=1:2:+3", '.', "COUNT", 0, 0, 0, 0, false},
        {"S=1:2: 3", '.', "COUNT", 0, 0, 0, 0, false},
        {"S=1:2:99999999999999999999", '.', "COUNT", 0, 0, 0, 0, false},
        {"S=-1:2:3:log", '.', "above zero", 0, 0, 0, 0, false},
        {"S=0:2:3:log", '.', "above zero", 0, 0, 0, 0, false},
        {"S=1:0:3:log", '.', "above zero", 0, 0, 0, 0, false},
        {"S=1:-2:3:log", '.', "above zero", 0, 0, 0, 0, false},
        {"Q=1:2:3", '.', "NAME must be one of S, Jo, Jph, Rs, Rsh, n, T, irradiance, cell-temperature, breakdown-factor, breakdown-voltage, breakdown-exp, Jo2, n2, cell-irradiance[K]", 0, 0, 0, 0, false},
        {"=1:2:3", '.', "NAME", 0, 0, 0, 0, false},
        {"S", '.', "NAME", 0, 0, 0, 0, false},
        {"S=1:2", '.', "expected", 0, 0, 0, 0, false},
        {"S=1:2:3:lin", '.', "expected", 0, 0, 0, 0, false},
        {"S=1:2:3:log:x", '.', "expected", 0, 0, 0, 0, false},
        {"S=a:2:3", '.', "numbers", 0, 0, 0, 0, false},
        {"S=1e999:2:3", '.', "numbers", 0, 0, 0, 0, false},
        {"S=0.5:1:3", ',', "numbers", 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const auto v = parseVarySpec(c.given, c.mark);
        // A non-empty text marks a case that must be refused, and part of the message has to match
        // it.
        if (*c.says) {
            ASSERT_FALSE(v) << c.given;
            const std::string text = messageText(v.why());
            EXPECT_NE(text.find(c.says), std::string::npos) << c.given << ": " << text;
            EXPECT_EQ(text.rfind(std::string("'") + c.given + "'", 0), 0u) << text;  // names the text first
            // There is no value behind a refused text, so the field checks below must not be
            // reached.
            continue;
        }
        ASSERT_TRUE(v) << c.given << ": " << messageText(v.why());
        EXPECT_EQ(v->field, c.field) << c.given;
        EXPECT_EQ(v->range.from, c.from) << c.given;
        EXPECT_EQ(v->range.to, c.to) << c.given;
        EXPECT_EQ(v->range.count, c.count) << c.given;
        EXPECT_EQ(v->range.logarithmic, c.log) << c.given;
        EXPECT_EQ(v->item, c.item) << c.given;
    }
}

// The texts brenvik-cli prints for --vary TEXT, one per row.
std::vector<std::string> cliTexts(const std::string& given, const std::string& name)
{
    // popen runs the line in a shell, which is what makes the redirection of stderr work. The
    // range text is put in unquoted, so it may hold no character the shell acts on; those built
    // below have just letters, digits, '=', ':', '-' and '.'.
    const std::string command = std::string(BRENVIK_TEST_CLI) + " --decimal-mark . --vary " + given + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buf[4096];
    // Reads until fread returns nothing. If the pipe could not be opened, the loop does not run,
    // the list stays empty and the caller's comparison fails.
    for (std::size_t got; pipe && (got = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, got);
    if (pipe) pclose(pipe);
    // "inputs" is the one object holding the field as a string.
    const std::string key = "\"" + name + "\":\"";
    std::vector<std::string> texts;
    // Each hit is stepped over before the value is cut out up to its closing quote, so the next
    // search starts behind the key and cannot find it again. From "Jo":"1e-13" it takes 1e-13.
    for (std::size_t at = out.find(key); at != std::string::npos; at = out.find(key, at)) {
        at += key.size();
        const std::size_t end = out.find('"', at);
        // A value without a closing quote means the output was cut off; the texts found so far are
        // returned.
        if (end == std::string::npos) break;
        texts.push_back(out.substr(at, end - at));
    }
    return texts;
}

TEST(ParameterRange, CommandLineAndWindowFamilyGiveTheSameTexts)
{
    // The ends and the count are kept as typed texts, because both sides have to do their own
    // reading of them.
    struct Case {
        int field;
        const char *from, *to, *count;
        bool log;
    } cases[] = {
        {1, "1e-13", "1e-9", "5", true},  {4, "1e2", "1e6", "9", true},   {3, "0", "50", "11", false},
        {5, "1", "2", "7", false},        {0, "0.1", "0.7", "7", false}, {2, "0.03", "0.001", "4", true},
    };
    for (const Case& c : cases) {
        analysis::AnalysisModel model;
        // Stops the test if the window's model refuses the input, as there would be no curves to
        // compare.
        ASSERT_TRUE(model.setFamily(c.field, c.from, c.to, c.count, c.log, '.').ok());
        std::vector<std::string> window;
        // The window's values go through the function the range tests use, so a difference found
        // here comes from the values or from how the tool prints them.
        for (const analysis::FamilyCurve& curve : model.familyCurves()) window.push_back(fieldTextFor(curve.value, '.'));
        const std::string name = kParameterFields[static_cast<std::size_t>(c.field)].name;
        // Puts the same input into the form the tool takes, for example Jo=1e-13:1e-9:5:log.
        const std::string given = name + "=" + c.from + ":" + c.to + ":" + c.count + (c.log ? ":log" : "");
        EXPECT_EQ(cliTexts(given, name), window) << given;
    }
}

// The readers of typed values: the value, or the reason with the range.
TEST(Readers, NumbersAndWholeNumbers)
{
    using K = ReadWhy::Kind;
    // Blanks around a number are accepted, and one too large for a double is told apart from a
    // text that is no number. The last column counts just for refused texts; where a value is
    // given it is a filler.
    const struct {
        const char* text;
        char mark;
        std::optional<double> value;
        K why;
    } numbers[] = {
        {"0,5", ',', 0.5, K::NotANumber}, {" 1e3 ", '.', 1000.0, K::NotANumber}, {"0.5", ',', {}, K::NotANumber},
        {"", '.', {}, K::NotANumber},      {"1e999", '.', {}, K::TooLarge},     {"-1e309", '.', {}, K::TooLarge},
    };
    for (const auto& c : numbers) {
        const auto v = readNumber(c.text, c.mark);
        ASSERT_EQ(v.ok(), c.value.has_value()) << c.text;
        if (v) EXPECT_EQ(*v, *c.value) << c.text;
        else EXPECT_EQ(v.why().kind, c.why) << c.text;
    }
    // Stricter than the number reader: digits only, with no sign, blank or decimal part, though
    // leading zeros are allowed. The limits 1 and 100000 belong to the range, while 0 and 100001
    // fall outside it.
    const struct {
        const char* text;
        std::optional<long> value;
    } wholes[] = {{"1", 1}, {"100000", 100000}, {"007", 7}, {"0", {}},   {"100001", {}}, {"-1", {}},
                  {"+5", {}}, {" 5", {}},        {"5 ", {}},  {"1.5", {}}, {"", {}},        {"99999999999999999999", {}}};
    for (const auto& c : wholes) {
        const auto v = readWholeNumber(c.text, 1, 100000);
        ASSERT_EQ(v.ok(), c.value.has_value()) << c.text;
        // A refusal carries the range that was asked for, so the message can name it.
        if (v) EXPECT_EQ(*v, *c.value) << c.text;
        else EXPECT_EQ(v.why().lowest, 1) << c.text;
    }
}

// A request reads every entry given, or names the first it cannot read.
TEST(Readers, RequestsNameTheEntry)
{
    // The comma is the decimal mark here, so "800,5" is read as 800.5. A condition that was not
    // given stays empty and is not set to some default.
    const auto conditions = readConditionsRequest({{"irradiance", "800,5"}, {"cells", "60"}}, ',');
    ASSERT_TRUE(conditions.ok());
    EXPECT_TRUE(conditions->active);
    EXPECT_EQ(conditions->conditions.G, 800.5);
    EXPECT_EQ(conditions->conditions.cells, 60);
    EXPECT_FALSE(conditions->conditions.Tc.has_value());
    EXPECT_TRUE(readConditionsRequest({{"degdt", "0"}}, '.')->active);  // any entry translates
    EXPECT_FALSE(readConditionsRequest({{"Voc", "38"}}, '.')->active);   // not one of them

    // Entries are read in turn and the first bad one is reported: with Voc "x" and Isc "y" it is
    // Voc, and with Voc "38" and cells "0" the good Voc is passed over. The last case has no
    // entries, so the fault comes from the S text itself.
    const struct {
        EntryTexts texts;
        const char* S;
        const char* entry;
        const char* option;  // its words on the command line
        const char* label;   // and in a form
    } bad[] = {
        {{{"Voc", "38"}, {"cells", "0"}}, "1", "cells", "--cells takes a whole number from 1 to 100000; got '0'",
         "cells: '0' is not a whole number from 1 to 100000"},
        {{{"Voc", "x"}, {"Isc", "y"}}, "1", "Voc", "--Voc takes a number; got 'x'", "Voc: 'x' is not a number"},
        {{{"alpha-isc", "1e999"}}, "1", "alpha-isc", "--alpha-isc takes a number; got '1e999'",
         "alpha-isc: '1e999' is too large"},
        {{{"eg-ref", "one"}}, "1", "eg-ref", "--eg-ref takes a number; got 'one'", "eg-ref: 'one' is not a number"},
        {{}, "half", "S", "--S takes a number; got 'half'", "S: 'half' is not a number"},
    };
    for (const auto& c : bad) {
        // T is readable in each case, so it can never be the entry named.
        const auto d = readDatasheetRequest(c.texts, c.S, "300", '.');
        ASSERT_FALSE(d.ok()) << c.entry;
        EXPECT_EQ(d.why().entry, c.entry);
        // One reason gives two wordings, one with the option's name for the command line and one
        // with the label for a form.
        EXPECT_EQ(messageText(entryMessage(d.why(), EntryStyle::Option)), c.option);
        EXPECT_EQ(messageText(entryMessage(d.why(), EntryStyle::Label)), c.label);
    }
    // S is fine with a comma as the mark, so the reader has to go on and name T.
    const auto fit = readFitRequest("0,5", "1e999", ',');
    ASSERT_FALSE(fit.ok());
    EXPECT_EQ(fit.why().entry, "T");
    // A number that is too large and a text that is no number become different fault kinds.
    EXPECT_EQ(fieldReadFault(fit.why()).kind, "EOverflow");
    EXPECT_EQ(fieldReadFault(EntryWhy{"S", "x", {ReadWhy::Kind::NotANumber}}).kind, "EConvertError");
}

// A cell that would end its record or column, or open a quote, is quoted
// whole; any other is written as it is.
TEST(CsvCell, QuotesWhatWouldSplitARecord)
{
    // Inside a quoted cell each quote is doubled, so say "x" is written as "say ""x""". A
    // semicolon does not separate cells here and needs no quotes.
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},         {"", ""},
        {"a,b", "\"a,b\""},         {"say \"x\"", "\"say \"\"x\"\"\""},
        {"a\nb", "\"a\nb\""},       {"a\rb", "\"a\rb\""},
        {"a\r\nb", "\"a\r\nb\""},   {"semi;colon", "semi;colon"},
    };
    for (const auto& [given, written] : cases) EXPECT_EQ(csvCell(given), written) << given;
}

TEST(CsvReader, RecordCapsAndLoneCarriageReturns)
{
    using Records = std::vector<std::vector<std::string>>;
    struct Case {
        std::string bytes;
        // In order: the most cells in a record, the most bytes in a cell and the most bytes in a
        // record. A value equal to its limit still reads, as the five-byte cell under a limit of 5
        // shows.
        CsvLimits limits;
        // Records in front of the bad one are still handed out; the bad one itself is not, not
        // even in part.
        Records records;   // read before the error, or all
        const char* says;  // "" when the whole input reads
    } cases[] = {
        {"a,b\n", {2, 100, 100}, {{"a", "b"}}, ""},
        {"a,b,c\n", {2, 100, 100}, {}, "line 1: more than 2 cells"},
        {"a,b\nc,,,,,,,,\n", {2, 100, 100}, {{"a", "b"}}, "line 2: more than 2 cells"},
        {"abcde\n", {9, 5, 100}, {{"abcde"}}, ""},
        {"abcdef\n", {9, 5, 100}, {}, "line 1: a cell longer than 5 bytes"},
        {"x\nabcdef", {9, 5, 100}, {{"x"}}, "line 2: a cell longer than 5 bytes"},  // cut by the file's end
        {"\"abcdef\"\n", {9, 5, 100}, {}, "a cell longer than 5 bytes"},
        {"ab,cd\n", {9, 9, 6}, {{"ab", "cd"}}, ""},
        {"abc,def\n", {9, 9, 6}, {}, "line 1: a record longer than 6 bytes"},
        // A lone CR is part of the cell; CRLF ends the record.
        {"a\rb,c\n", {}, {{"a\rb", "c"}}, ""},
        {"a\r\nb\r\n", {}, {{"a"}, {"b"}}, ""},
        {"a\r", {}, {{"a\r"}}, ""},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.bytes);
        CsvReader reader(in);
        // The limits have to be in place before the first record is read.
        reader.setLimits(c.limits);
        Records records;
        // next() returns false both at the end of the input and on an error, so only error() tells
        // the two apart.
        for (std::vector<std::string> cells; reader.next(cells);) records.push_back(cells);
        EXPECT_EQ(records, c.records) << c.bytes;
        if (*c.says)
            EXPECT_NE(reader.error().find(c.says), std::string::npos) << c.bytes << ": " << reader.error();
        else
            EXPECT_EQ(reader.error(), "") << c.bytes;
    }
}

// `n` cells of the largest size a batch cell may have.
std::string fullCells(int n)
{
    std::string record;
    // Commas go between the cells, so 17 cells of 65536 bytes make 17 * 65536 + 16 = 1114128
    // bytes. That is over the record limit of 1048576, although each cell is within its own limit
    // and 17 is well under the 64 cells allowed.
    for (int i = 0; i < n; ++i) record += (i ? "," : "") + std::string(kBatchLimits.cellBytes, '1');
    return record;
}

TEST(BatchTable, ChecksEveryRowBeforeAnyRuns)
{
    struct Case {
        std::string bytes;
        const char* says;  // "" when the table is good
        // For each column of the file, in file order, its index in a row: "Jph,S" gives 2 and 0.
        // The header names differ from those of --vary: G is a column here and irradiance is not.
        std::vector<int> columns;
        // Counts the data rows. Empty lines are skipped, but a line holding just "" is a row with
        // one empty cell, and a file with a header alone is good with 0 rows.
        long rows;
    } cases[] = {
        {"Jph,S\n1,2\n3,4\n", "", {2, 0}, 2},
        {"Tc,S,G\n1,2,3\n", "", {8, 0, 7}, 1},
        {"S,irradiance\n1,2\n", "unknown column 'irradiance'", {}, 0},
        {"G,n,G\n", "line 1: column 'G' appears twice", {}, 0},
        {"\xEF\xBB\xBFS\n0.5\n", "", {0}, 1},
        {"S\n\n\n0.5\r\n", "", {0}, 1},
        {"S,n\n", "", {0, 5}, 0},
        {"S\n\"\"\n", "", {0}, 1},
        {"", "the file has no header line", {}, 0},
        {"S,Volts\n0.5,1\n", "line 1: unknown column 'Volts' (the columns are S, Jo, Jph, Rs, Rsh, n, T, G, Tc, breakdown_factor, breakdown_voltage, breakdown_exp, cell_irradiance, bypass_groups, Jo2, n2)", {}, 0},
        {"S,n,S\n", "line 1: column 'S' appears twice", {}, 0},
        {"S,n\n1,2\n3\n", "line 3: 1 cells, the header has 2", {}, 0},
        {"S\n\"0.5\n", "line 2: a quoted cell is not closed", {}, 0},
        {"S\n\"a\"b\n", "text after a closing quote", {}, 0},
        {"S\n" + std::string(65537, '1') + "\n", "line 2: a cell longer than 65536 bytes", {}, 0},
        {"S\n" + std::string(65536, '1') + "\n", "", {0}, 1},
        {"S\n" + std::string(100, ',') + "\n", "line 2: more than 64 cells", {}, 0},
        {"S\n" + fullCells(17) + "\n", "line 2: a record longer than 1048576 bytes",
         {}, 0},
    };
    for (const Case& c : cases) {
        const auto table = checkBatchTable(c.bytes);
        // Some inputs are longer than 65536 bytes, so a failure shows just the first 40.
        const std::string shown = c.bytes.substr(0, 40);
        if (*c.says) {
            ASSERT_FALSE(table) << shown;
            EXPECT_NE(messageText(table.why()).find(c.says), std::string::npos) << messageText(table.why());
            continue;
        }
        ASSERT_TRUE(table) << shown << ": " << messageText(table.why());
        EXPECT_EQ(table->columns, c.columns) << shown;
        EXPECT_EQ(table->rows, c.rows) << shown;
    }
}

TEST(BatchTable, RowsComeFromTheBytesChecked)
{
    // The quoted cells hold a comma and a line break, so this passes only if rows are split by the
    // CSV rules and not at each comma or line end. The check looks at the table's shape: "a\nb" is
    // no number and still passes.
    std::string bytes = "Rs,S\n1,\"0,5\"\n2,\"a\nb\"\n";
    const auto table = checkBatchTable(bytes);
    ASSERT_TRUE(table);
    bytes += "3,4\n";  // the caller's copy changes; the table does not
    // Values for the columns the file does not have. Each is named after its index, so a text that
    // ends up in the wrong place can be seen.
    const RowTexts defaults = {"d0", "d1", "d2", "d3", "d4", "d5", "d6"};
    BatchRows rows(*table);
    RowTexts texts;
    ASSERT_TRUE(rows.next(defaults, texts));
    // The header is "Rs,S", so the first cell goes to index 3 and the second to index 0; the other
    // places take their default.
    EXPECT_EQ(texts, (RowTexts{"0,5", "d1", "d2", "1", "d4", "d5", "d6"}));
    ASSERT_TRUE(rows.next(defaults, texts));
    // Starts from the defaults again, so nothing of the row before is left in texts.
    EXPECT_EQ(texts, (RowTexts{"a\nb", "d1", "d2", "2", "d4", "d5", "d6"}));
    // The row added to the caller's string does not turn up: the table ends after the two rows
    // that were checked.
    EXPECT_FALSE(rows.next(defaults, texts));
}

// A stream of `size` zero bytes that holds only one small buffer.
class Zeros : public std::streambuf {
public:
    explicit Zeros(std::size_t size) : left_(size) {}

protected:
    // Called when the buffer is used up. It offers up to 64 KiB more, lowers the amount left and
    // returns the first byte without consuming it, as a streambuf must.
    int_type underflow() override
    {
        if (left_ == 0) return traits_type::eof();
        const std::size_t n = std::min(left_, sizeof chunk_);
        left_ -= n;
        // The same zeroed buffer is offered again each time, since nothing writes to it; that is
        // how a gigabyte can be read without being held here.
        setg(chunk_, chunk_, chunk_ + n);
        return traits_type::to_int_type(chunk_[0]);
    }

private:
    std::size_t left_;
    char chunk_[1 << 16] = {};
};

TEST(BatchTable, FileCap)
{
    // An empty file, one exactly at the cap, one byte over it and 1 GiB. The cap itself is still
    // accepted.
    for (const std::size_t size : {std::size_t{0}, kMaxBatchBytes, kMaxBatchBytes + 1, std::size_t{1} << 30}) {
        Zeros zeros(size);
        std::istream in(&zeros);
        const auto bytes = readBatchBytes(in);
        if (size <= kMaxBatchBytes) {
            ASSERT_TRUE(bytes) << size;
            // The length shows that all of the input was kept and not cut at some block boundary.
            EXPECT_EQ(bytes->size(), size);
        } else {
            ASSERT_FALSE(bytes) << size;
            EXPECT_EQ(messageText(bytes.why()), "the file is larger than 64 MiB");
        }
    }
}
