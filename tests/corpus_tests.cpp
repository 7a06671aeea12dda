// The golden corpus in tests/data replayed against today's program: every
// press with the fast search, the marked sample with the plain scan, every
// field text and every figure text.  The corpus was written by this
// program (`make corpus`); for the legacy core any difference is a fault
// unless a deliberate change says otherwise.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "text/numtext.h"
#include "tests/corpus/record.h"

using namespace brenvik;
using namespace brenvik::corpus;

namespace {

// The lines of a corpus file, comments left out; a missing file fails.
std::vector<std::string> corpusLines(const char* name)
{
    const std::string path = std::string(BRENVIK_CORPUS_DIR) + "/" + name;
    // Binary mode keeps the bytes as stored, so a line is compared without any newline
    // translation.
    std::ifstream f(path, std::ios::binary);
    std::vector<std::string> lines;
    if (!f) {
        // The failure is recorded without stopping the test. The empty list then also falls short
        // of the caller's minimum count, if it has one.
        ADD_FAILURE() << "cannot read " << path;
        return lines;
    }
    for (std::string l; std::getline(f, l);)
        if (!l.empty() && l[0] != '#') lines.push_back(l);
    return lines;
}

// A line that can't be parsed fails the test but is skipped, so the remaining presses are still
// replayed.
std::vector<Press> presses()
{
    std::vector<Press> out;
    for (const std::string& l : corpusLines("presses.tsv")) {
        auto p = parsePressLine(l);
        if (!p) {
            ADD_FAILURE() << "unreadable press line: " << l.substr(0, 80);
            continue;
        }
        out.push_back(std::move(*p));
    }
    return out;
}

// Splits at every single space and keeps empty words, so the result has one word more than the
// text has spaces: "" gives one empty word, "a  b" gives three.
std::vector<std::string> words(const std::string& s)
{
    std::vector<std::string> out(1);
    for (const char c : s) {
        if (c == ' ')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// The entry and the first item that differs, or "": a column, or within
// the result texts and the figures the first of the seven.
std::string difference(const Press& p, const std::array<std::string, kOutcomeColumns>& got)
{
    static const char* const figureNames[kFigureCount] = {"Voc", "Isc", "Pmax", "FF", "efficiency", "Roc", "Rsc"};
    for (int i = 0; i < kOutcomeColumns; ++i) {
        if (got[i] == p.outcome[i]) continue;
        std::string item = kOutcomeNames[i], a = got[i], b = p.outcome[i];
        // Columns 2 and 3 hold seven space-separated items only when both sides are ok. With any
        // other outcome the column is reported whole.
        const bool seven = p.outcome[0] == "ok" && got[0] == "ok" && (i == 2 || i == 3);
        const std::vector<std::string> wa = words(a), wb = words(b);
        // Both counts are checked before indexing. As the columns differ and have equally many
        // words, some word must differ, so the loop always ends at its break.
        if (seven && wa.size() == kFigureCount && wb.size() == kFigureCount)
            for (int k = 0; k < kFigureCount; ++k)
                if (wa[k] != wb[k]) {
                    item += std::string(" of ") + figureNames[k];
                    a = wa[k];
                    b = wb[k];
                    break;
                }
        return "press \"" + p.id + "\": " + item + " is «" + a + "», the corpus has «" + b + "»";
    }
    return "";
}

// The minimum count keeps a truncated corpus from passing merely because few presses were
// compared.
void replay(SolverKind solver, bool sampleOnly, std::size_t atLeast)
{
    std::size_t replayed = 0, differing = 0;
    for (const Press& p : presses()) {
        // Skipped before counting, so the minimum applies to the presses really run.
        if (sampleOnly && !p.plainSample) continue;
        ++replayed;
        const std::string d = difference(p, runPress(p.texts, p.mark, solver));
        // Every difference is counted, but only the first ten are printed. The order of the &&
        // matters: a matching press must not raise the count.
        if (!d.empty() && ++differing <= 10) ADD_FAILURE() << d;
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_GE(replayed, atLeast) << "the corpus is shorter than it was written";
}

}  // namespace

TEST(Corpus, EveryPressWithTheFastSearch) { replay(SolverKind::Fast, false, 2000); }

TEST(Corpus, SampleWithThePlainScan) { replay(SolverKind::Plain, true, 50); }

TEST(Corpus, FieldTexts)
{
    std::size_t n = 0, differing = 0;
    for (const std::string& l : corpusLines("field-texts.tsv")) {
        const auto cols = splitTabs(l);
        // The column count is tested first, so the mark is a single character that can be read
        // below. A malformed line and a text that can't be unescaped both end up as nullopt.
        const auto text = cols.size() == 3 && cols[0].size() == 1 ? unescape(cols[1]) : std::nullopt;
        if (!text) {
            ADD_FAILURE() << "unreadable field-text line: " << l.substr(0, 80);
            continue;
        }
        ++n;
        const std::string got = parseResult(*text, cols[0][0]);
        if (got != cols[2] && ++differing <= 10)
            ADD_FAILURE() << "field text «" << std::string(cols[1]).substr(0, 80) << "» with mark " << cols[0]
                          << ": " << got << ", the corpus has " << cols[2];
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_GE(n, 20000u);
}

TEST(Corpus, FigureTexts)
{
    std::size_t n = 0, differing = 0;
    for (const std::string& l : corpusLines("figure-texts.tsv")) {
        const auto cols = splitTabs(l);
        std::uint64_t bits = 0;
        const std::string hex(cols[0]);
        // The length test comes first, so the end pointer stays within the string. Parsing must
        // stop exactly there, which rejects a non-hex character anywhere, and 16 hex digits can't
        // overflow 64 bits.
        if (cols.size() != 3 || hex.size() != 16 ||
            std::from_chars(hex.data(), hex.data() + 16, bits, 16).ptr != hex.data() + 16) {
            ADD_FAILURE() << "unreadable figure line: " << l.substr(0, 80);
            continue;
        }
        ++n;
        // Taking the value from its bits avoids any rounding by a decimal parser.
        const double v = std::bit_cast<double>(bits);
        for (int k = 0; k < 2; ++k) {
            // k = 0 checks 8 decimals against column 1, k = 1 checks 9 decimals against column 2.
            const int decimals = 8 + k;
            const std::string expected(cols[1 + k]);
            // The corpus stores only the point form. The comma form is derived from it, "0.5"
            // becoming "0,5", so the two may differ in nothing but the mark.
            std::string comma = expected;
            for (char& c : comma)
                if (c == '.') c = ',';
            const std::string got = formatFigure(v, decimals, '.');
            const std::string gotComma = formatFigure(v, decimals, ',');
            // Counted per number of decimals, so one line can add two differences.
            if ((got != expected || gotComma != comma) && ++differing <= 10)
                ADD_FAILURE() << "figure " << hex << " with " << decimals << " decimals: «" << got << "» / «"
                              << gotComma << "», the corpus has «" << expected << "»";
        }
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_GE(n, 20000u);
}
