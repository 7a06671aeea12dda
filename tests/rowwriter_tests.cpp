// A batch row's JSON line, written straight from its values, against the
// toolkit's compact form of the row's --json object (the single run's
// document with "row"), for presses and exact-only rows, with and without
// the exact figures and the operating conditions, failed ones too; its
// table row against the header's columns; the UTF-8 of texts against the
// toolkit's conversion.
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/conditions.h"
#include "cli/exact.h"
#include "cli/press.h"
#include "cli/reference.h"
#include "cli/rowwriter.h"
#include "cli/echo.h"
#include "text/csv.h"

namespace {

using namespace brenvik;
using namespace brenvik::cli;

// Field texts that reach every branch: the start-up cell, texts that are
// not numbers (one not UTF-8, one with controls and quotes), a dark cell,
// parameters outside the model, a press that fails, huge and tiny values.
std::vector<FieldTexts> rowTexts()
{
    std::vector<FieldTexts> rows;
    const auto with = [&](int field, const std::string& text) {
        FieldTexts t = kStartupFieldTexts;
        t[static_cast<std::size_t>(field)] = text;
        rows.push_back(t);
    };
    rows.push_back(kStartupFieldTexts);
    with(0, "x\"y,\n\t\x01\\");
    with(0, "\xe9t\xc3\xa9");
    with(0, "\xef\xbb\xbf" "0.5");
    with(1, "");
    with(2, "0");
    with(2, "0.5");  // beyond one sun: a translated cell gets its warnings
    with(3, "-1");
    with(4, "1e300");
    with(2, "1e300");
    with(3, "1e300");
    with(5, "1e-300");
    with(6, "1e-300");
    with(1, "1e-320");
    return rows;
}

// The conditions a row may be under: none; all rows at G, Tc and a module;
// a dark module; G and Tc of the row's own that cannot be read or met.
struct ConditionsCase {
    ConditionsRequest request;
    std::string rowG, rowTc;
};

std::vector<ConditionsCase> conditionsCases()
{
    ConditionsRequest none;
    ConditionsRequest hot{true, {}};
    hot.conditions.G = 800;
    hot.conditions.Tc = 320.5;
    hot.conditions.cells = 3;
    ConditionsRequest dark{true, {}};
    dark.conditions.G = 0;
    dark.conditions.cells = 60;
    ConditionsRequest plain{true, {}};
    return {{none, "", ""}, {hot, "", ""}, {dark, "", ""}, {plain, "x", ""}, {plain, "", "-5"}, {plain, "-1", "y"},
            {plain, "900", ""}};
}

std::string documentLine(QJsonObject json, long row)
{
    json["row"] = static_cast<double>(row);
    return QJsonDocument(json).toJson(QJsonDocument::Compact).toStdString() + '\n';
}

// The table row has the header's number of cells.
void expectColumns(const std::string& header, const std::string& line, const std::string& what)
{
    std::istringstream in(header + line);
    CsvReader reader(in);
    std::vector<std::string> names, cells;
    ASSERT_TRUE(reader.next(names)) << what;
    ASSERT_TRUE(reader.next(cells)) << what << ": " << reader.error();
    EXPECT_EQ(cells.size(), names.size()) << what << ": " << line;
    EXPECT_FALSE(reader.next(cells)) << what << ": one row only";
}

TEST(RowWriter, ExactRowsAreTheirDocuments)
{
    long row = 0;
    for (const ConditionsCase& c : conditionsCases()) {
        for (const FieldTexts& texts : rowTexts()) {
            const ExactOutcome o = runExact(texts, '.', c.request, c.rowG, c.rowTc);
            std::string json, csv;
            writeExactRow({&json, &csv}, ++row, o);
            EXPECT_EQ(json, documentLine(exactJson(o), row)) << "row " << row;
            expectColumns(exactCsvHeader(c.request.active), csv, "row " + std::to_string(row));
            // Each output alone is the same line.
            std::string alone;
            writeExactRow({nullptr, &alone}, row, o);
            EXPECT_EQ(alone, csv);
        }
    }
}

TEST(RowWriter, PressRowsAreTheirDocuments)
{
    long row = 1000000;  // the row numbers of a large study
    for (const ConditionsCase& c : {conditionsCases()[0], conditionsCases()[1], conditionsCases()[3]}) {
        for (const bool reference : {false, true}) {
            for (const FieldTexts& texts : rowTexts()) {
                NullCanvas canvas;
                const PressOutcome o = runPress(texts, '.', SolverKind::Fast, canvas, nullptr);
                std::optional<ConditionsOutcome> translated;
                if (c.request.active) translated = translatePress(c.request, o, '.', c.rowG, c.rowTc);
                QJsonObject document = pressJson(o, reference && !translated);
                if (translated) addConditionsJson(document, *translated);
                std::string json, csv;
                writePressRow({&json, &csv}, ++row, o, reference, translated ? &*translated : nullptr);
                EXPECT_EQ(json, documentLine(document, row)) << "row " << row;
                // The header of the legacy table: the seven texts, result
                // texts, figures, error, then the reference or conditions.
                std::string header = "row";
                for (const ParameterField& f : kParameterFields) header += std::string(",") + f.name;
                for (const FigureField& f : kFigureFields) header += std::string(",") + f.name + "_text";
                for (const FigureField& f : kFigureFields) header += std::string(",") + f.name;
                header += ",error_kind,error_message";
                if (translated)
                    header += conditionsCsvHeader();
                else if (reference)
                    header += referenceCsvHeader();
                expectColumns(header + '\n', csv, "row " + std::to_string(row));
            }
        }
    }
}

TEST(RowWriter, TextsAsTheToolkitConvertsThem)
{
    // Random bytes, mostly well-formed sequences with broken ones among them.
    std::mt19937 rng(39);
    const std::vector<std::string> pieces = {"a", ",", "\"", "\n", "\x01", "\x7f", "\xc3\xa9", "\xe2\x80\xa8",
                                             "\xf0\x9f\x98\x80", "\xef\xbb\xbf", "\xef\xbf\xbe", "\xed\xa0\x80",
                                             "\xc0\xaf", "\xe9", "\xf4\x90\x80\x80", "\xe2\x82", "\x80", "\xff"};
    std::string scratch;
    for (int i = 0; i < 20000; ++i) {
        std::string s;
        for (int k = static_cast<int>(rng() % 6); k-- > 0;) s += pieces[rng() % pieces.size()];
        const std::string expected = fromBytes(s).toStdString();
        ASSERT_EQ(std::string(utf8Text(s, scratch)), expected) << testing::PrintToString(s);
    }
}

}  // namespace
