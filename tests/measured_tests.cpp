// The measured-curve reader: one small file per format trait, and the
// errors that name the line and the reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/measured.h"

using namespace brenvik;

namespace {

// One row of the table. The text is read as a whole file; an empty error means the read must
// succeed and give exactly these points, otherwise the message must match character for character.
struct ReadCase {
    const char* name;
    std::string text;
    std::vector<MeasuredPoint> points;  // expected when error is empty
    std::string error;
    // Null leaves the choice of columns to the reader. Anything else goes through
    // parseMeasuredColumns first and must be accepted there, so bad column options belong in the
    // ColumnsOption test.
    const char* columns = nullptr;      // as given to --columns
    // An area other than 1 makes the multiplication visible: 5 mA/cm2 over 2 cm^2 must read as
    // 0.01 A, while a plain current of 5 mA stays 0.005 A.
    double S = 2;                       // cm^2
};

const ReadCase kCases[] = {
    // Separators and decimal marks
    {"comma, no header", "0,0.01\n0.5,-2e-3\n", {{0, 0.01}, {0.5, -2e-3}}, ""},
    {"semicolon, decimal comma", "V;I\n0;0,01\n0,5;-0,002\n", {{0, 0.01}, {0.5, -0.002}}, ""},
    {"tab, decimal comma", "0\t0,01\n0,5\t-2e-3\n", {{0, 0.01}, {0.5, -2e-3}}, ""},
    {"tab, decimal point", "V\tI\n0.25\t+3.5e-3\n", {{0.25, 3.5e-3}}, ""},
    {"semicolon wins a tie with a decimal comma", "0,1;0,2\n0,3;0,4\n", {{0.1, 0.2}, {0.3, 0.4}}, ""},
    {"comma with blanks, CRLF, comments", "# cell 7\r\nV , I\r\n\r\n0 , 0.01\r\n  # dark\r\n0.5,-0.002\r\n",
     {{0, 0.01}, {0.5, -0.002}}, ""},
    {"every cell quoted", "\"V\",\"I\"\n\"0.1\",\"0.2\"\n\"0.3\",\"0.4\"\n", {{0.1, 0.2}, {0.3, 0.4}}, ""},
    {"every cell quoted, semicolon, decimal comma", "\"0,1\";\"0,2\"\n\"0,3\";\"0,4\"\n", {{0.1, 0.2}, {0.3, 0.4}}, ""},
    {"blanks, as numpy.savetxt writes", "# V I\n1.000000000000000056e-01 5.000000000000000104e-03\n2e-01 4e-03\n",
     {{0.1, 0.005}, {0.2, 0.004}}, ""},
    {"blanks lined up, units in brackets", "  Voltage (V)   Current [mA]  \r\n   0.1 \t  5\r\n   0.2     4\r\n",
     {{0.1, 0.005}, {0.2, 0.004}}, ""},
    {"blanks, a quoted name kept whole", "\"my V\"  I\n0.1  5\n", {}, "line 1: the first column, \"my V\", is not a voltage "
     "(V, U, Voltage): name the columns to read"},
    {"blanks, decimal comma", "0,1 0,005\n0,2 0,004\n", {{0.1, 0.005}, {0.2, 0.004}}, ""},
    {"blanks, a bad cell", "V I\n0.1 5\n0.2 x\n", {}, "line 3: the current \"x\" is not a number"},
    {"byte-order mark", "\xEF\xBB\xBFV,I\n0.1,0.2\n", {{0.1, 0.2}}, ""},
    // Header units
    {"V [V], I(A)", "V [V],I(A)\n0.1,0.2\n", {{0.1, 0.2}}, ""},
    {"Voltage (mV), Current [mA]", "Voltage (mV),Current [mA]\n100,20\n", {{0.1, 0.02}}, ""},
    {"uV and nA", "U [uV];I [nA]\n5;7\n", {{5e-6, 7e-9}}, ""},
    {"J [mA/cm2] times the area", "V,J [mA/cm2]\n0.1,5\n", {{0.1, 0.01}}, ""},
    {"J [A/m^2] times the area", "V,J [A/m^2]\n0.1,50\n", {{0.1, 0.01}}, ""},
    {"J without unit: A/cm^2", "v,j\n0.1,0.5\n", {{0.1, 1}}, ""},
    {"this program's own curve file: Jc in A", "V,Jc,Jref\n0.1,-0.005,-0.0049\n", {{0.1, -0.005}}, ""},
    {"its exact current by name", "V,Jc,Jref\n0.1,-0.005,-0.0049\n", {{0.1, -0.0049}}, "", "V,Jref"},
    {"names over a units row", "Voltage,Current\nV,mA\n0.1,5\n", {{0.1, 0.005}}, ""},
    {"units row agreeing with the header", "Voltage (V),Current (uA)\nV,\xC2\xB5" "A\n0.1,5\n", {{0.1, 5e-6}}, ""},
    {"micro sign and Greek mu", "V [\xC2\xB5V],I [\xCE\xBC" "A]\n5,7\n", {{5e-6, 7e-6}}, ""},
    {"UTF-16 LE with a mark", std::string("\xFF\xFE" "V\0,\0I\0 \0[\0\xBC\x03" "A\0]\0\n\0" "1\0,\0" "2\0\n\0", 28),
     {{1, 2e-6}}, ""},
    {"UTF-16 BE with a mark", std::string("\xFE\xFF\0V\0;\0I\0\n\0" "1\0;\0" "2\0\n", 18), {{1, 2}}, ""},
    {"names over bracketed units, preamble above", "Origin export\nV,J\n[mV],(mA/cm2)\n100,5\n", {{0.1, 0.01}}, ""},
    // Columns and preamble
    {"extra columns: the first two", "V,I,T\n0.1,0.2,300\n", {{0.1, 0.2}}, ""},
    {"columns by name", "Time [s];Current [mA];Voltage [V]\n1;20;0,5\n", {{0.5, 0.02}}, "", "voltage,current"},
    {"columns by number, no header", "1,0.5,0.02\n2,0.6,0.01\n", {{0.5, 0.02}, {0.6, 0.01}}, "", "2,3"},
    {"preamble skipped", "Keithley 2400\nDate: 2026-12-16, 10:00\nArea;1\nV;I\n0;1\n", {{0, 1}}, ""},
    // Errors name the line and the reason
    {"not a number", "V,I\n0,0.01\n0.1,abc\n", {}, "line 3: the current \"abc\" is not a number"},
    {"plus-minus is no number", "V,I\n0,0.01\n0.1,+-0.5\n", {}, "line 3: the current \"+-0.5\" is not a number"},
    {"double plus is no number", "V,I\n0,0.01\n++0.1,0.5\n", {}, "line 3: the voltage \"++0.1\" is not a number"},
    {"infinite", "0,0.01\ninf,0\n", {}, "line 2: the voltage \"inf\" is not a number"},
    {"a decimal comma in a comma file", "0,5,0,01\n0,6,0,02\n0.7;1\n", {}, "line 3: the row has 1 cells; the columns read need 2"},
    {"a bad first row reads as a row", "0.1,x\n0.2,1\n", {}, "line 1: the current \"x\" is not a number"},
    {"short row", "V;I\n0;1\n0,1\n", {}, "line 3: the row has 1 cells; the columns read need 2"},
    {"empty cell", "0,1\n0.1,\n", {}, "line 2: the current \"\" is not a number"},
    {"footer", "V,I\n0,1\n0.1,2\nend of data\n", {}, "line 4: the row has 1 cells; the columns read need 2"},
    {"unknown unit named", "V [V],I [mW]\n0,1\n", {},
     "line 1: unknown current unit \"mW\" (known: A, mA, uA, \xC2\xB5" "A, \xCE\xBC" "A, nA, pA, or one of them per cm2 or m2)"},
    {"unknown voltage unit", "V [Volt],I\n0,1\n", {},
     "line 1: unknown voltage unit \"Volt\" (known: V, mV, uV, \xC2\xB5V, \xCE\xBCV, kV)"},
    {"header and units row disagree", "Voltage (V),Current (A)\nV,mA\n0.1,5\n", {},
     "line 2: the units \"mA\" disagree with the header's \"A\" in column 2"},
    {"a voltage unit over another", "V [mV];I\n[V];[A]\n1;2\n", {},
     "line 2: the units \"V\" disagree with the header's \"mV\" in column 1"},
    {"UTF-16 without its mark", std::string("\0V\0,\0I\0\n\0" "1\0,\0" "2\0\n", 16), {},
     "the file holds NUL bytes, as UTF-16 text without a byte-order mark does: save it as UTF-8 or plain text"},
    {"UTF-16 with a broken surrogate", std::string("\xFF\xFE" "V\0,\0I\0\n\0\x00\xD8" "0\0", 14), {},
     "the file starts as UTF-16 text but is not valid UTF-16: save it as UTF-8 or plain text"},
    {"not a current", "V,P\n0,1\n", {}, "line 1: the second column, \"P\", is not a current (I, J, Current): name the columns to read"},
    {"not a voltage", "t,I\n0,1\n", {}, "line 1: the first column, \"t\", is not a voltage (V, U, Voltage): name the columns to read"},
    {"named column missing", "V,I\n0,1\n", {}, "line 1: the header has no column \"Vbias\"", "Vbias,I"},
    {"named columns without a header", "0,1\n", {}, "line 1: there is no header row to find the named columns in", "V,I"},
    {"a column number past every row", "V,I\n0,1\n0.1,2\n", {}, "the rows have at most 2 cells; the columns read need 5", "5,1"},
    {"one column for both, by name and number", "V,I\n0,1\n", {},
     "line 1: the voltage and the current cannot both be read from column 1", "V,1"},
    {"a column past a wide header", "V,I,X\n0,1\n0.1,2\n", {}, "the rows have at most 2 cells; the columns read need 3", "3,1"},
    {"a column past a wide preamble", "Sample,cell 7,date,today\n0,1\n0.1,2\n", {}, "the rows have at most 2 cells; the columns read need 3", "3,1"},
    {"density without an area", "V,J\n0,1\n", {}, "line 1: current densities need a cell area S above 0 cm^2", nullptr, 0},
    {"only comments", "# nothing\n\n", {}, "no rows of numbers separated by ',', ';', a tab or blanks at the end of the file"},
    {"unclosed quote", "V,I\n0,1\n\"0.1,2\n", {}, "line 3: a quoted cell is not closed before the end of the file"},
    {"long cell cut in the message", "V,I\n0,1\n0.1," + std::string(100, 'x') + "\n", {},
     "line 3: the current \"" + std::string(40, 'x') + "... (100 bytes)\" is not a number"},
};

}  // namespace

// Runs every row through the same steps: parse the columns if given, read the text, compare the
// message, then compare the points.
TEST(MeasuredReader, FormatsAndErrors)
{
    for (const ReadCase& c : kCases) {
        // All rows fail at the same few source lines, so the trace is what tells which row it was.
        SCOPED_TRACE(c.name);
        // The unset optional means that no columns were asked for; it is replaced below only when
        // the row names some.
        MeasuredReadOptions o{c.S, std::nullopt};
        if (c.columns) {
            const auto cols = parseMeasuredColumns(c.columns);
            // The value is dereferenced next, so a refusal has to stop here. ASSERT leaves the
            // whole test, and the rows after this one are then not run.
            ASSERT_TRUE(cols.ok());
            o.columns = *cols;
        }
        const auto r = readMeasuredCurve(c.text, o);
        // One comparison covers both outcomes, as success counts as an empty message. An
        // unexpected failure therefore prints the reader's own reason, and an unexpected success
        // shows as an empty string against the wanted text.
        EXPECT_EQ(r.ok() ? "" : messageText(r.why()), c.error);
        // A failed read has no points to look at, and whether it should have failed is already
        // settled above.
        if (!r.ok()) continue;
        // Both vectors are indexed by the same i below, so a difference in length must end the
        // test first.
        ASSERT_EQ(r->points.size(), c.points.size());
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            // The comparison allows 4 units in the last place, because scaling a cell by its unit,
            // such as 100 mV to 0.1 V, may round differently from the literal in the table.
            EXPECT_DOUBLE_EQ(r->points[i].V, c.points[i].V) << i;
            EXPECT_DOUBLE_EQ(r->points[i].I, c.points[i].I) << i;
        }
    }
}

// What the reader says it did: separator, mark, preamble, units.
TEST(MeasuredReader, NotesSayWhatWasRead)
{
    // Two preamble lines, a header with units and decimal commas in one text, so that each note
    // has something to report. The area of 1 plays no part, since the current column is no
    // density.
    const auto r = readMeasuredCurve("Keithley\nrun 3\nV [mV];I [mA]\n100;0,5\n200;0,25\n", {1, std::nullopt});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->separator, ';');
    EXPECT_TRUE(r->decimalComma);
    EXPECT_EQ(r->preambleRows, 2);
    EXPECT_EQ(r->headerLine, 3);
    std::string all;
    // The bar after each note lets a single comparison check the number of notes, their order and
    // their wording.
    for (const Message& m : measuredReadNotes(*r)) all += messageText(m) + "|";
    EXPECT_EQ(all, "2 points, separator ';', decimal comma|skipped 2 rows of preamble|read in mV and mA|");

    // Text without preamble or units; only the first note is compared, for the wording used when
    // blanks separate the cells.
    const auto blanks = readMeasuredCurve("V I\n0.1 5\n0.2 4\n", {1, std::nullopt});
    ASSERT_TRUE(blanks.ok());
    EXPECT_EQ(messageText(measuredReadNotes(*blanks).front()), "2 points, separator blanks");

    // Names over a row of units: one header, the names' line.
    const auto two = readMeasuredCurve("Keithley\nrun 3\nV;I\nmV;mA\n100;0,5\n200;0,25\n", {1, std::nullopt});
    // The reason is streamed so that a refused read explains itself in the test output.
    ASSERT_TRUE(two.ok()) << messageText(two.why());
    EXPECT_EQ(two->preambleRows, 2);
    EXPECT_EQ(two->headerLine, 3);
    // The names row has no units of its own, so mV and mA can only have come from the row beneath
    // it.
    EXPECT_EQ(two->voltageUnit, "mV");
    EXPECT_EQ(two->currentUnit, "mA");
}

// Checks the option's text alone, before any file is read: two different columns, each a name or a
// number.
TEST(MeasuredReader, ColumnsOption)
{
    struct Case {
        const char* text;
        bool ok;
    };
    // Column numbers start at 1, so "0,1" is refused, and 99999999999 is beyond a 32-bit integer.
    // Blanks around a number are accepted. "02, 2" is refused because the numbers are compared by
    // value: the texts differ but both mean column 2.
    const Case cases[] = {{"V,I", true}, {" 2 , 3 ", true}, {"Voltage [V],I", true}, {"V", false}, {",I", false},
                          {"V,", false}, {"V,I,T", false}, {"0,1", false}, {"99999999999,1", false},
                          {"2,2", false}, {"02, 2", false}};
    // The text is streamed because the loop has no trace to tell the cases apart.
    for (const Case& c : cases) EXPECT_EQ(parseMeasuredColumns(c.text).ok(), c.ok) << c.text;
    // One column for both is the option's fault, not a line's.
    EXPECT_EQ(messageText(parseMeasuredColumns("2,02").why()),
              "the voltage and the current cannot both be read from column 2");
}
