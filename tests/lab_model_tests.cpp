// The analysis window's lab extras without a screen: the measured reader's
// chosen units and columns, the measured curve read again with them, the
// zoom history, and saved sessions restored into the model.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysismodel.h"
#include "analysis/session.h"
#include "analysis/zoomhistory.h"
#include "core/fields.h"
#include "text/measured.h"

using namespace brenvik;
using namespace brenvik::analysis;

namespace {

std::string says(const Message& m) { return messageText(m); }

// A tracer's export whose first column is the time: the default reading
// refuses it and asks for the columns.
constexpr char kTimeFirst[] = "Time [s],Voltage (mV),Current (mA)\n0,100,5\n1,200,4\n2,300,2\n";

}  // namespace

TEST(MeasuredUnits, ChosenUnitsStandOverTheHeadersAndGiveUnitsToBareColumns)
{
    struct Case {
        const char* name;
        std::string text;
        const char* voltageUnit;
        const char* currentUnit;
        double S;
        MeasuredPoint first;  // expected when error is empty
        std::string error;
    };
    const Case cases[] = {
        {"bare numbers in mV and mA", "100,5\n200,4\n", "mV", "mA", 1, {0.1, 0.005}, ""},
        {"only the current's unit", "0.1,5\n", "", "uA", 1, {0.1, 5e-6}, ""},
        {"over the header's units", "V [V],I [A]\n100,5\n", "mV", "mA", 1, {0.1, 0.005}, ""},
        {"the header's units where none is chosen", "V [mV],I [mA]\n100,5\n", "", "", 1, {0.1, 0.005}, ""},
        {"a chosen density times the area", "V,I\n0.1,5\n", "", "mA/cm2", 2, {0.1, 0.01}, ""},
        {"a chosen density without an area", "0.1,5\n", "", "mA/cm2", 0, {},
         "line 1: current densities need a cell area S above 0 cm^2"},
        {"an unknown voltage unit", "0.1,5\n", "mv", "", 1, {}, "unknown voltage unit \"mv\""},
        {"an unknown current unit", "0.1,5\n", "", "A/cm3", 1, {}, "unknown current unit \"A/cm3\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = readMeasuredCurve(c.text, MeasuredReadOptions{c.S, std::nullopt, c.voltageUnit, c.currentUnit});
        if (!c.error.empty()) {
            ASSERT_FALSE(r);
            EXPECT_EQ(says(r.why()), c.error);
            continue;
        }
        ASSERT_TRUE(r) << says(r.why());
        EXPECT_DOUBLE_EQ(r->points.front().V, c.first.V);
        EXPECT_DOUBLE_EQ(r->points.front().I, c.first.I);
    }
}

TEST(MeasuredUnits, AProbeFindsTheColumnsOfAFileTheDefaultReadingRefuses)
{
    EXPECT_FALSE(readMeasuredCurve(kTimeFirst, {}));
    const auto probe = probeMeasuredColumns(kTimeFirst);
    ASSERT_TRUE(probe) << says(probe.why());
    EXPECT_EQ(probe->header, (std::vector<std::string>{"Time [s]", "Voltage (mV)", "Current (mA)"}));
    EXPECT_EQ(probe->columnCount, 3u);
    // Without a header: the widest data row's cells, no names.
    const auto bare = probeMeasuredColumns("1;2;3;4\n5;6;7;8\n");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->header.empty());
    EXPECT_EQ(bare->columnCount, 4u);
    EXPECT_FALSE(probeMeasuredColumns("just words\n"));
    // The chooser's first guess: the columns named as a voltage and a current.
    EXPECT_EQ(guessMeasuredColumns(probe->header), (MeasuredColumns{"2", "3"}));
    EXPECT_EQ(guessMeasuredColumns({"J [mA/cm2]", "T", "U (V)", "V"}), (MeasuredColumns{"3", "1"}));
    EXPECT_EQ(guessMeasuredColumns({"a", "b"}), (MeasuredColumns{"", ""}));
}

TEST(MeasuredColumnsChosen, TheLastFileTriedIsReadAgainWithTheChoice)
{
    MeasuredFit m;
    EXPECT_FALSE(m.reread({}, 1)) << "nothing tried yet";
    EXPECT_FALSE(m.triedColumns());
    ASSERT_TRUE(m.load("V,I\n0.1,0.5\n", "first.csv", 1));
    // A refused file keeps the curve read before, and is the one to choose for.
    const auto refused = m.load(kTimeFirst, "tracer.csv", 1);
    ASSERT_FALSE(refused);
    EXPECT_NE(says(refused.why()).find("name the columns to read"), std::string::npos);
    EXPECT_EQ(m.name(), "first.csv");
    EXPECT_EQ(m.triedName(), "tracer.csv");
    const auto columns = m.triedColumns();
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->size(), 3u);
    EXPECT_EQ(columns->at(1), "Voltage (mV)");

    const MeasuredChoice wrong{MeasuredColumns{"1", "9"}, "", ""};
    EXPECT_FALSE(m.reread(wrong, 1));
    EXPECT_EQ(m.name(), "first.csv") << "a failed choice changes nothing";

    const MeasuredChoice choice{MeasuredColumns{"2", "3"}, "", "uA"};
    ASSERT_TRUE(m.reread(choice, 1)) << says(m.reason());
    EXPECT_EQ(m.name(), "tracer.csv");
    EXPECT_EQ(m.choice(), choice);
    ASSERT_EQ(m.points().size(), 3u);
    EXPECT_DOUBLE_EQ(m.points()[0].V, 0.1);   // the header's mV
    EXPECT_DOUBLE_EQ(m.points()[0].I, 5e-6);  // the chosen uA over the header's mA
    EXPECT_EQ(m.lines(), (std::vector<long>{2, 3, 4}));
    // A new file starts with the reader's own choice again.
    ASSERT_TRUE(m.load("V,I\n0.1,0.5\n", "next.csv", 1));
    EXPECT_EQ(m.choice(), MeasuredChoice{});
}

TEST(ZoomHistory, BackAndForwardAsABrowserGoesThroughPages)
{
    const ChartBox all{0, 0.7, 0, 0.04}, zoom1{0.2, 0.5, 0, 0.03}, zoom2{0.3, 0.4, 0.01, 0.02}, other{0.1, 0.2, 0, 0.01};
    ZoomHistory h;
    EXPECT_FALSE(h.back());
    EXPECT_FALSE(h.forward());
    h.visit(all);
    h.visit(zoom1);
    h.visit(zoom1);  // the same view again is nothing new
    h.visit({0.2 * 1000 * 0.001, 0.5, 0, 0.03 * (1 + 1e-12)});  // nor one rounded by a change of unit
    h.visit(zoom2);
    EXPECT_EQ(h.views().size(), 3u);
    EXPECT_EQ(h.back(), zoom1);
    EXPECT_EQ(h.back(), all);
    EXPECT_FALSE(h.back()) << "nothing before the first view";
    EXPECT_EQ(h.forward(), zoom1);
    // A new view after going back drops the ones ahead.
    h.visit(other);
    EXPECT_FALSE(h.canForward());
    EXPECT_EQ(h.views(), (std::vector<ChartBox>{all, zoom1, other}));
    EXPECT_EQ(h.back(), zoom1);
    // A view on the log axis starts anew.
    h.visit({0, 0.7, 1e-9, 0.04, true});
    EXPECT_EQ(h.views().size(), 1u);
    EXPECT_FALSE(h.canBack());
}

TEST(ZoomHistory, TheOldestViewsGoFirst)
{
    ZoomHistory h;
    for (std::size_t k = 0; k < kMaxViews + 5; ++k) h.visit({0, 1.0 + static_cast<double>(k), 0, 1});
    ASSERT_EQ(h.views().size(), kMaxViews);
    EXPECT_EQ(h.views().front().v1, 6.0);
    EXPECT_EQ(h.views().back().v1, static_cast<double>(kMaxViews + 5));
}

namespace {

FieldTexts startupWith(int field, const char* text)
{
    FieldTexts t = kStartupFieldTexts;
    t[static_cast<std::size_t>(field)] = text;
    return t;
}

// A model with two pins, a family and a measured curve.
AnalysisModel filledModel()
{
    AnalysisModel m;
    PressRecord press;
    press.serial = 1;
    press.fieldTexts = kStartupFieldTexts;
    m.setPress(press);  // not read: the start-up cell
    EXPECT_TRUE(m.restore({{{kStartupFieldTexts, '.', {}}, {startupWith(3, "20"), '.', {}}}, {}, {}, {}}));
    EXPECT_TRUE(m.setFamily(fieldIndex("n"), "1", "2", "5", false, '.'));
    EXPECT_TRUE(m.loadMeasured("V,I\n0,0.03\n0.3,0.02\n0.5,0.001\n", "cell.csv", 1));
    return m;
}

}  // namespace

TEST(Session, ARestoredSessionHoldsWhatWasSaved)
{
    const AnalysisModel saved = filledModel();
    const Session s = sessionOf(saved);
    ASSERT_EQ(s.pins.size(), 2u);
    EXPECT_EQ(s.pins[1].texts[3], "20");
    ASSERT_TRUE(s.family && s.measured);

    AnalysisModel opened;
    ASSERT_TRUE(opened.restore(s));
    ASSERT_EQ(opened.pins().size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(opened.pins()[k].label, saved.pins()[k].label);
        EXPECT_EQ(opened.pins()[k].reference.I, saved.pins()[k].reference.I);
        EXPECT_EQ(opened.pins()[k].press.points.size(), saved.pins()[k].press.points.size());
    }
    EXPECT_EQ(opened.familyRange().parameter, fieldIndex("n"));
    EXPECT_EQ(opened.familyRange().count, 5);
    ASSERT_EQ(opened.familyCurves().size(), saved.familyCurves().size());
    EXPECT_EQ(opened.familyCurves().back().curve.I, saved.familyCurves().back().curve.I);
    EXPECT_EQ(opened.measuredName(), "cell.csv");
    EXPECT_EQ(opened.measuredLines(), saved.measuredLines());
    ASSERT_EQ(opened.measuredPoints().size(), 3u);
    EXPECT_EQ(opened.measuredPoints()[1].I, 0.02);

    // A family drawn around another cell than the one shown now is stale.
    Session moved = s;
    moved.family->base.Rs = 7;
    ASSERT_TRUE(opened.restore(moved));
    EXPECT_TRUE(opened.familyStale());
    // An empty session empties the model.
    ASSERT_TRUE(opened.restore({}));
    EXPECT_TRUE(opened.pins().empty() && opened.familyCurves().empty() && opened.measuredPoints().empty());
}

TEST(Session, ARefusedSessionChangesNothing)
{
    const Session good = sessionOf(filledModel());
    struct Case {
        const char* name;
        Session session;
        std::string error;  // a part of the reason
    };
    std::vector<Case> cases;
    {
        Session s = good;
        s.pins.assign(kMaxPins + 1, good.pins[0]);
        cases.push_back({"too many pins", s, "pins"});
    }
    {
        Session s = good;
        s.family->range.count = 0;
        cases.push_back({"a family of no curves", s, ""});
    }
    {
        Session s = good;
        s.measured->lines.pop_back();
        cases.push_back({"a line short", s, "as many lines as points"});
    }
    {
        Session s = good;
        s.measured->points.clear();
        s.measured->lines.clear();
        cases.push_back({"no points", s, "one point at least"});
    }
    {
        Session s = good;
        s.measured->points[0].I = HUGE_VAL;
        cases.push_back({"an infinite point", s, "not a finite number"});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One pin fewer than the model has: a pin taken before the
        // refusal would show.
        if (c.session.pins.size() == good.pins.size()) c.session.pins.pop_back();
        AnalysisModel m = filledModel();
        const Session before = sessionOf(m);
        const auto r = m.restore(c.session);
        ASSERT_FALSE(r);
        EXPECT_NE(says(r.why()).find(c.error), std::string::npos) << says(r.why());
        const Session after = sessionOf(m);
        EXPECT_EQ(after.pins.size(), before.pins.size());
        EXPECT_EQ(after.family->range.count, before.family->range.count);
        EXPECT_EQ(after.measured->points.size(), before.measured->points.size());
    }
}
