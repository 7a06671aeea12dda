// The shading tab's model without a screen: the layout's entries, shading
// cells, the string it computes, the hot spot, pins and the cells' CSV.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "analysis/curves.h"
#include "analysis/shadingmodel.h"
#include "text/numtext.h"

using namespace brenvik;
using namespace brenvik::analysis;

namespace {

// Turns a refusal's Message into its final text, so that the tests can compare a reason with the
// whole sentence the user would read.
std::string says(const Message& m) { return messageText(m); }

// A layout built member by member (GCC 12 warns of a braced one in a table).
StringLayout layoutOf(int cells, std::vector<int> groups, double vf)
{
    StringLayout l;
    l.cells = cells;
    l.groups = std::move(groups);
    l.bypassVoltage = vf;
    return l;
}

// The default string of 72 cells with only the last one shaded: cells count from 0 and both ends
// of the range are included, so 71 to 71 is one cell, in the third group of 24. Nothing is
// computed yet; a test that needs a result calls compute() first.
ShadingModel oneShaded(double G = 200)
{
    ShadingModel m;
    m.shade(71, 71, G);
    return m;
}

}  // namespace

TEST(ShadingLayout, EntriesRead)
{
    // `mark` is the decimal mark, and it also settles how a list of groups is separated: ',' when
    // the mark is '.', ';' when the mark is ','.
    struct Case {
        const char *cells, *groups, *vf;
        char mark;
        std::vector<int> expected;
        double vfExpected;
    } cases[] = {
        {"72", "24", "0.5", '.', {24, 24, 24}, 0.5},  // one number: cells per diode
        {" 72 ", " 24 , 48 ", "0.7", '.', {24, 48}, 0.7},
        {"96", "24;48;24", "0,5", ',', {24, 48, 24}, 0.5},  // ';' beside the decimal comma
        {"10", "", "0.5", '.', {}, 0.5},                    // no bypass diode
        {"10", "10", "0.5", '.', {10}, 0.5},
        {"72", "0", "0.5", '.', {0}, 0.5},  // core/mismatch.h refuses it, not the reader
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cells) + " / " + c.groups);
        const auto layout = readStringLayout(c.cells, c.groups, c.vf, c.mark);
        ASSERT_TRUE(layout) << says(layout.why());
        // std::stoi skips leading blanks and stops at the first character that is no digit, so "
        // 72 " gives 72 here as well.
        EXPECT_EQ(layout->cells, std::stoi(c.cells));
        // A single number is repeated until the cells are used up: 72 cells with "24" give {24,
        // 24, 24}, while 10 cells with "10" give the one group {10}.
        EXPECT_EQ(layout->groups, c.expected);
        EXPECT_EQ(layout->bypassVoltage, c.vfExpected);
    }
}

// Each row is wrong in one entry only, so the reason names the entry at fault. "24,48" is refused
// under the mark ',' because the comma is then part of a number and the text is a single entry,
// not a list; "24,,48" fails on the empty piece between its commas.
TEST(ShadingLayout, EntriesRefusedWithTheirReason)
{
    struct Case {
        const char *cells, *groups, *vf;
        char mark;
        const char* reason;
    } cases[] = {
        {"0", "24", "0.5", '.', "Cells: '0' is not a whole number from 1 to 400"},
        {"401", "", "0.5", '.', "Cells: '401' is not a whole number from 1 to 400"},
        {"7.5", "", "0.5", '.', "Cells: '7.5' is not a whole number from 1 to 400"},
        {"72", "25", "0.5", '.', "72 cells do not make groups of 25: give each group's cells in string order, separated by ','"},
        {"72", "24,,48", "0.5", '.', "Bypass groups: '' is not a whole number of cells from 0 to 400"},
        {"72", "24,48", "0.5", ',', "Bypass groups: '24,48' is not a whole number of cells from 0 to 400"},
        {"72", "24", "x", '.', "VF: 'x' is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cells) + " / " + c.groups + " / " + c.vf);
        const auto layout = readStringLayout(c.cells, c.groups, c.vf, c.mark);
        ASSERT_FALSE(layout);
        EXPECT_EQ(says(layout.why()), c.reason);
    }
}

// These layouts skip the reader and go straight to setLayout(), which has to refuse them itself.
// It must do so before it touches anything: the groups and the pattern are checked after each
// refusal.
TEST(ShadingLayout, WhatTheStringRefusesKeepsTheLayout)
{
    ShadingModel m;
    // A cell off full sun marks the pattern, so a layout that was refused but still reset the
    // irradiances would show.
    m.shade(3, 3, 500);
    struct Case {
        StringLayout layout;
        const char* reason;
    } cases[] = {
        {{72, {24, 24}, 0.5}, "the bypass groups hold 48 cells, the string has 72"},
        {{72, {0}, 0.5}, "bypass group 1 must have at least one cell, not 0"},
        {{72, {24, 24, 24}, 0}, "the bypass voltage must be a finite number above 0 V, not 0"},
    };
    for (const Case& c : cases) {
        const auto set = m.setLayout(c.layout, '.');
        ASSERT_FALSE(set);
        EXPECT_EQ(says(set.why()), c.reason);
        EXPECT_EQ(m.layout().groups, (std::vector<int>{24, 24, 24}));
        EXPECT_EQ(m.irradiance().size(), 72u);
        EXPECT_EQ(m.irradiance()[3], 500);
    }
}

// Shrinking cuts cells off the end and growing adds them there; the cells in between keep their
// index and their irradiance.
TEST(ShadingLayout, NewLayoutKeepsTheCellsThatRemain)
{
    ShadingModel m;
    m.shade(3, 3, 500);
    m.shade(71, 71, 200);
    ASSERT_TRUE(m.setLayout({60, {20, 20, 20}, 0.7}, '.'));
    ASSERT_EQ(m.irradiance().size(), 60u);
    EXPECT_EQ(m.irradiance()[3], 500);
    // Cell 59 is the new last cell. The shade of the old last cell, 71, went with that cell and
    // did not move here.
    EXPECT_EQ(m.irradiance()[59], kFullSun);
    ASSERT_TRUE(m.setLayout({62, {}, 0.5}, '.'));
    EXPECT_EQ(m.irradiance()[60], kFullSun);  // new cells at full sun
    EXPECT_EQ(m.irradiance()[61], kFullSun);
    // Without bypass diodes groupOf() answers 0, the same as for the first group, so a caller has
    // to look at the layout's groups to tell the two apart.
    EXPECT_EQ(m.groupOf(61), 0);
    EXPECT_EQ(groupsText(m.layout(), '.'), "");
}

// The text is the reverse of the entry: equal groups shrink to one number, so the default {24, 24,
// 24} reads "24", and uneven groups are listed in full with the separator that suits the decimal
// mark.
TEST(ShadingLayout, GroupsOfCellsAndTheirText)
{
    StringLayout l{96, {24, 48, 24}, 0.5};
    EXPECT_EQ(groupsText(l, '.'), "24,48,24");
    EXPECT_EQ(groupsText(l, ','), "24;48;24");
    EXPECT_EQ(groupsText(StringLayout{}, '.'), "24");
    ShadingModel m;
    ASSERT_TRUE(m.setLayout(l, '.'));
    // The first and last cell of each group.
    for (auto [cell, group] : {std::pair{0, 0}, {23, 0}, {24, 1}, {71, 1}, {72, 2}, {95, 2}}) EXPECT_EQ(m.groupOf(cell), group) << cell;
}

TEST(ShadingCells, ShadeARangeInEitherOrderClipped)
{
    ShadingModel m;
    // The ends may come in either order, as when a drag runs backwards. The returned bool says
    // whether any cell's irradiance changed.
    EXPECT_TRUE(m.shade(10, 5, 300));
    for (int i = 0; i < 72; ++i) EXPECT_EQ(m.irradiance()[static_cast<std::size_t>(i)], i >= 5 && i <= 10 ? 300 : kFullSun) << i;
    EXPECT_FALSE(m.shade(5, 10, 300));  // nothing changed
    EXPECT_TRUE(m.shade(70, 80, 100));  // clipped at the last cell
    EXPECT_EQ(m.irradiance()[71], 100);
    EXPECT_TRUE(m.shade(-3, 0, 150));
    EXPECT_EQ(m.irradiance()[0], 150);
    // A range with no cell of the string in it is dropped; clipping it to the nearest cell would
    // shade cell 71 here and cell 0 in the next call.
    EXPECT_FALSE(m.shade(72, 90, 100));  // wholly outside
    EXPECT_FALSE(m.shade(-5, -1, 100));
    EXPECT_EQ(m.irradiance().size(), 72u);
    // By now cells 5 to 10 are at 300, cells 70 and 71 at 100 and cell 0 at 150, which leaves 72 -
    // 6 - 2 - 1 = 63 at 1000. The levels run from the brightest down and stop after three, so the
    // two cells at 100 are behind the ellipsis.
    EXPECT_EQ(patternText(m.irradiance(), '.'), "63 × 1000, 6 × 300, 1 × 150, …");
    m.shadeAll(kFullSun);
    EXPECT_EQ(patternText(m.irradiance(), '.'), "72 × 1000");
}

TEST(ShadingCells, ShadeIrradianceRead)
{
    const ShadingModel m;
    // The model is const: reading the entry only checks and converts it, and shading the cells is
    // a separate call.
    const auto ok = m.readShade(" 200,5 ", ',');
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, 200.5);
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"0", "G: the irradiance must be above 0 W/m^2, not 0"},
        {"-50", "G: the irradiance must be above 0 W/m^2, not -50"},
        {"abc", "G: 'abc' is not a number"},
        {"", "G: '' is not a number"},
    };
    for (const Case& c : cases) {
        const auto r = m.readShade(c.text, '.');
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(says(r.why()), c.reason);
    }
}

TEST(ShadingString, ComputedAsTheStringOfTheLayout)
{
    // 96 cells 24/48/24, VF 0.7, three levels: the model's string is the
    // one core/mismatch.h computes for the same setup.
    ShadingModel m;
    ASSERT_TRUE(m.setLayout({96, {24, 48, 24}, 0.7}, '.'));
    m.shade(0, 0, 300);
    // Cells 30 and 31 lie in the middle group (24 to 71) and cell 0 in the first, so the three
    // groups see three different patterns.
    m.shade(30, 31, 600);
    ASSERT_TRUE(m.compute('.'));
    StringSetup s;
    s.reference = startupCell();
    s.irradiance = m.irradiance();
    s.groups = {24, 48, 24};
    s.bypassVoltage = 0.7;
    const auto expected = stringFigures(s);
    ASSERT_TRUE(expected);
    const StringFigures& f = m.result()->figures;
    EXPECT_EQ(f.cells, 96);
    EXPECT_EQ(f.groups, 3);
    // Compared exactly, without a tolerance: equal setups must give equal numbers, and a small
    // difference would mean that the model passed on something else than its layout and pattern.
    EXPECT_EQ(f.Pmax, expected->Pmax);
    EXPECT_EQ(f.Vmp, expected->Vmp);
    EXPECT_EQ(f.localMaxima.size(), expected->localMaxima.size());
    EXPECT_EQ(f.bypassedAtMpp, expected->bypassedAtMpp);
    EXPECT_EQ(f.dissipationAtMpp, expected->dissipationAtMpp);
    // The curve from Isc at 0 V to Voc, through the global maximum.
    const StringResult& r = *m.result();
    // At least that many points, not exactly: the curve may hold more than the constant says.
    ASSERT_GE(r.V.size(), static_cast<std::size_t>(kStringCurvePoints));
    EXPECT_EQ(r.I.front(), f.Isc);
    EXPECT_EQ(r.V.back(), f.Voc);
    EXPECT_EQ(r.I.back(), 0);
    bool throughMpp = false;
    for (std::size_t i = 0; i < r.V.size(); ++i) throughMpp = throughMpp || (r.V[i] == f.Vmp && r.I[i] == f.Imp);
    EXPECT_TRUE(throughMpp);
}

TEST(ShadingString, CellModelAndTemperatureReachTheString)
{
    // One cell at 200 W/m^2: its reverse voltage and the hot spot follow the
    // cell model tab's breakdown and the string's Tc; the model's string is
    // core/mismatch.h's for the same setup, and a breakdown or a warmer
    // string moves the shaded cell.
    const Breakdown soft{0.1, -5.5, 3.28};
    struct Case {
        const char* name;
        Breakdown breakdown;
        const char* Tc;
    } cases[] = {
        {"plain", {}, ""},
        {"breakdown", soft, ""},
        {"warm", {}, "318.15"},
        {"breakdown, warm", soft, " 318.15 "},
    };
    // 0 stands for "not recorded yet", so the plain case must come first in the table: its voltage
    // is what the other three are compared with.
    double plainV = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShadingModel m = oneShaded();
        CellPhysics physics;
        physics.breakdown = c.breakdown;
        m.setPhysics(physics);
        // An empty entry is accepted and means that the string has no temperature of its own; the
        // setup below then leaves its Tc unset too.
        ASSERT_TRUE(m.setTemperature(c.Tc, '.'));
        ASSERT_TRUE(m.compute('.'));
        StringSetup s;
        s.reference = startupCell();
        s.irradiance = m.irradiance();
        s.groups = {24, 24, 24};
        s.breakdown = c.breakdown;
        if (*c.Tc) s.Tc = 318.15;
        const auto expected = stringFigures(s);
        ASSERT_TRUE(expected);
        const StringFigures& f = m.result()->figures;
        EXPECT_EQ(f.Pmax, expected->Pmax);
        EXPECT_EQ(f.cellsAtMpp[71].V, expected->cellsAtMpp[71].V);
        EXPECT_EQ(f.dissipationAtMpp, expected->dissipationAtMpp);
        ASSERT_TRUE(m.pin('.'));
        // The pin keeps the Tc its string was computed with, and none if none was set.
        EXPECT_EQ(m.pins().back().Tc, s.Tc);
        if (plainV == 0) {
            plainV = f.cellsAtMpp[71].V;
        } else {
            // Without this the test could pass with the breakdown or Tc ignored on both sides, as
            // the figures would still agree.
            EXPECT_NE(f.cellsAtMpp[71].V, plainV);
        }
    }
}

TEST(ShadingString, TemperatureEntryRefusedKeepsTheLast)
{
    ShadingModel m;
    // A good value first, so that a refused entry which cleared the temperature could be told from
    // one that kept it.
    ASSERT_TRUE(m.setTemperature("318.15", '.'));
    struct Case {
        const char* text;
        char mark;
        const char* reason;
    } cases[] = {
        {"warm", '.', "Tc: 'warm' is not a number"},
        {"318,15", '.', "Tc: '318,15' is not a number"},
        {"0", '.', "the cell temperature Tc must be greater than 0 K; got 0 K"},
        {"-5", '.', "the cell temperature Tc must be greater than 0 K; got -5 K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = m.setTemperature(c.text, c.mark);
        ASSERT_FALSE(r);
        EXPECT_EQ(says(r.why()), c.reason);
        EXPECT_EQ(m.temperature(), 318.15);
    }
    ASSERT_TRUE(m.setTemperature("300,5", ','));
    EXPECT_EQ(m.temperature(), 300.5);
    // Blanks alone count as an empty entry, which clears the temperature and is no error.
    ASSERT_TRUE(m.setTemperature("  ", '.'));
    EXPECT_FALSE(m.temperature());  // the T field's again
}

TEST(ShadingString, SecondDiodeLeftOutAndBadBreakdownSaid)
{
    ShadingModel m = oneShaded();
    CellPhysics physics;
    physics.diode2 = {1e-8, 2};
    m.setPhysics(physics);
    EXPECT_TRUE(m.secondDiodeLeftOut());
    ASSERT_TRUE(m.compute('.'));  // the single-diode string, said beside it
    // Starting from a fresh CellPhysics also drops the second diode, so the only thing wrong from
    // here on is the breakdown.
    physics = {};
    physics.breakdown = {0.1, 1, 3.28};  // VBR above 0: no breakdown voltage
    m.setPhysics(physics);
    EXPECT_FALSE(m.secondDiodeLeftOut());
    const auto r = m.compute('.');
    ASSERT_FALSE(r);
    EXPECT_FALSE(says(r.why()).empty());
    // The string computed above is gone: a failed compute() leaves no older result behind that
    // could pass for the present one.
    EXPECT_FALSE(m.result());
}

TEST(ShadingString, ComputedAsideAndTakenWhileItStillFits)
{
    // The tab computes a request on another thread while the user goes on
    // shading: a result of an older pattern is shown as of that pattern.
    ShadingModel m = oneShaded();
    // The request is a copy of the inputs at this moment; the shading that follows does not reach
    // it.
    const StringRequest before = m.request();
    m.shade(70, 70, 500);
    auto older = computeString(before, '.');
    ASSERT_TRUE(older);
    // A changed pattern alone does not make a result stale. The result carries its own
    // irradiances, and the table and the pins read those, not the model's current ones.
    ASSERT_TRUE(m.take(std::move(older)));
    EXPECT_EQ(m.result()->irradiance[70], 1000);
    EXPECT_EQ(m.irradiance()[70], 500);
    // The CSV counts cells and groups from 1, so row 71 is cell 70. It shows the 1000 it was
    // computed with, although the model already holds 500.
    EXPECT_NE(m.cellsCsv().find("\n71,3,1000,"), std::string::npos);
    ASSERT_TRUE(m.pin('.'));
    EXPECT_EQ(m.pins().back().pattern, "71 × 1000, 1 × 200");

    // The cell, the model, Tc or the layout changed meanwhile: not taken.
    CellPhysics soft;
    soft.breakdown.factor = 0.1;
    // The first change sets the same cell the model starts with, and the result is still refused:
    // it is the call to setCell() that makes a request stale, not a difference in the values.
    const std::function<void(ShadingModel&)> changes[] = {
        [](ShadingModel& s) { s.setCell(startupCell()); },
        [&](ShadingModel& s) { s.setPhysics(soft); },
        [](ShadingModel& s) { ASSERT_TRUE(s.setTemperature("318.15", '.')); },
        [](ShadingModel& s) { ASSERT_TRUE(s.setLayout({72, {36, 36}, 0.5}, '.')); },
    };
    for (const auto& change : changes) {
        // A fresh model for each change, so that a refusal can come only from the change at hand.
        ShadingModel s = oneShaded();
        const StringRequest asked = s.request();
        change(s);
        auto stale = computeString(asked, '.');
        // The computation itself succeeds; it is take() that turns the result away.
        ASSERT_TRUE(stale);
        EXPECT_FALSE(s.take(std::move(stale)));
        EXPECT_FALSE(s.result());
    }
    // A failure is taken: no string.
    ShadingModel f = oneShaded();
    ASSERT_TRUE(f.compute('.'));
    StringRequest bad = f.request();
    // Only the copy is spoiled. The model is unchanged, so the failure still belongs to its
    // present state and take() accepts it, dropping the string computed before.
    bad.cell.T = -1;
    auto failed = computeString(bad, '.');
    ASSERT_FALSE(failed);
    EXPECT_TRUE(f.take(std::move(failed)));
    EXPECT_FALSE(f.result());
}

TEST(ShadingString, HotSpotOnlyWhereACellDissipates)
{
    ShadingModel uniform;
    ASSERT_TRUE(uniform.compute('.'));
    EXPECT_EQ(uniform.result()->figures.localMaxima.size(), 1u);
    EXPECT_FALSE(uniform.hotSpot());  // every cell generates

    ShadingModel shaded = oneShaded();
    ASSERT_TRUE(shaded.compute('.'));
    const StringFigures& f = shaded.result()->figures;
    EXPECT_EQ(f.localMaxima.size(), 2u);
    ASSERT_TRUE(shaded.hotSpot());
    EXPECT_EQ(*shaded.hotSpot(), 71);
    EXPECT_GT(f.dissipationAtMpp[71], 0);
    // Cell 71 is in the third group, whose diode carries the string's current past it at the
    // maximum.
    EXPECT_EQ(f.bypassedAtMpp, (std::vector<bool>{false, false, true}));
}

TEST(ShadingString, DarkStringHasNoMaximumAndNoHotSpot)
{
    ShadingModel m;
    m.setCell({1, 1e-13, 0, 0.01, 1e9, 1, 300});  // Jph = 0: the string delivers nothing
    m.shade(71, 71, 200);
    // A dark string is a result without a maximum, not a failure. Its CSV is therefore the header
    // alone, where a model with nothing computed gives an empty text.
    ASSERT_TRUE(m.compute('.'));
    EXPECT_FALSE(hasMaximumPower(m.result()->figures));
    EXPECT_FALSE(m.hotSpot());
    EXPECT_EQ(m.cellsCsv(), "cell,group,G,V,I,P_dissipated\n");
}

TEST(ShadingString, ReasonWhenTheCellCannotBeTranslated)
{
    ShadingModel m = oneShaded();
    // A good result first, so that the check for none further down shows the failure cleared it.
    ASSERT_TRUE(m.compute('.'));
    CellParameters bad = startupCell();
    bad.T = -1;  // no temperature for the translation
    m.setCell(bad);
    const auto r = m.compute('.');
    ASSERT_FALSE(r);
    EXPECT_NE(says(r.why()).find("cell 1: "), std::string::npos) << says(r.why());
    EXPECT_FALSE(m.result());
    EXPECT_EQ(m.irradiance()[71], 200);  // the pattern is kept
    // A good cell is enough to recover; the shading need not be entered again.
    m.setCell(startupCell());
    EXPECT_TRUE(m.compute('.'));
}

TEST(ShadingSession, SavedStringRestoredOrRefusedWhole)
{
    ShadingModel m = oneShaded();
    ASSERT_TRUE(m.compute('.'));
    ASSERT_TRUE(m.pin('.'));
    std::vector<double> G(96, 1000);
    G[5] = 300;
    ASSERT_TRUE(m.restore({96, {24, 48, 24}, 0.7}, G, 318.15, '.'));
    EXPECT_EQ(m.layout(), (StringLayout{96, {24, 48, 24}, 0.7}));
    EXPECT_EQ(m.irradiance(), G);
    EXPECT_EQ(m.temperature(), 318.15);
    // restore() sets the inputs only and drops the old string, so compute() has to follow.
    EXPECT_FALSE(m.result());
    EXPECT_EQ(m.pins().size(), 1u);  // pins are the window's, not the session's string
    ASSERT_TRUE(m.compute('.'));
    EXPECT_EQ(m.result()->figures.cells, 96);

    struct Case {
        const char* name;
        StringLayout layout;
        std::vector<double> irradiance;
        std::optional<double> Tc;
        const char* reason;
    };
    // The last two layouts are valid by themselves and fail on a later part. A restore that stored
    // each part as it went would leave a layout of 2 cells behind, so everything must be checked
    // before anything is stored.
    const std::vector<Case> cases = {
        {"a G short", layoutOf(3, {}, 0.5), {1000, 1000}, {}, "the shaded string needs 1 to 400 cells, each with its irradiance"},
        {"no cell", layoutOf(0, {}, 0.5), {}, {}, "the shaded string needs 1 to 400 cells, each with its irradiance"},
        {"groups", layoutOf(3, {1, 1}, 0.5), {1000, 1000, 1000}, {}, "the bypass groups hold 2 cells, the string has 3"},
        {"G = 0", layoutOf(2, {}, 0.5), {1000, 0}, {}, "G: the irradiance must be above 0 W/m^2, not 0"},
        {"Tc = 0", layoutOf(2, {}, 0.5), {1000, 1000}, 0.0, "the cell temperature Tc must be greater than 0 K; got 0 K"},
    };
    // All cases run on the same model, which must come through each refusal with its pattern,
    // layout, temperature and computed string.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = m.restore(c.layout, c.irradiance, c.Tc, '.');
        ASSERT_FALSE(r);
        EXPECT_EQ(says(r.why()), c.reason);
        EXPECT_EQ(m.irradiance(), G);  // nothing changed
        EXPECT_EQ(m.layout().cells, 96);
        EXPECT_EQ(m.temperature(), 318.15);
        EXPECT_TRUE(m.result());
    }
    // Without Tc: the T field's again.
    ASSERT_TRUE(m.restore({2, {}, 0.5}, {1000, 400}, std::nullopt, '.'));
    EXPECT_FALSE(m.temperature());
}

TEST(ShadingPins, KeptWithTheirPatternAndRemoved)
{
    ShadingModel m;
    const auto none = m.pin('.');
    ASSERT_FALSE(none);  // nothing computed yet
    EXPECT_EQ(says(none.why()), "No string to pin: it could not be computed");
    ASSERT_TRUE(m.compute('.'));
    ASSERT_TRUE(m.pin('.'));
    m.shade(71, 71, 200.5);
    ASSERT_TRUE(m.compute('.'));
    // The decimal mark given to pin() goes into the pin's text: 200.5 is kept as "200,5".
    ASSERT_TRUE(m.pin(','));
    ASSERT_EQ(m.pins().size(), 2u);
    const StringPin& p = m.pins()[1];
    EXPECT_EQ(p.number, 2);
    EXPECT_EQ(p.cells, 72);
    EXPECT_EQ(p.pattern, "71 × 1000, 1 × 200,5");
    EXPECT_EQ(p.groups, "24");
    EXPECT_EQ(p.Pmax, m.result()->figures.Pmax);
    EXPECT_EQ(p.V, m.result()->V);
    // removePin() takes a position in the list, not a pin's number, and ignores one beyond the
    // end. Removing position 0 takes number 1 away and leaves number 2.
    m.removePin(5);  // no such pin
    m.removePin(0);
    ASSERT_EQ(m.pins().size(), 1u);
    EXPECT_EQ(m.pins()[0].number, 2);
    ASSERT_TRUE(m.pin('.'));
    // Only one pin was left, but numbering goes on from the highest number given, so a name
    // already shown cannot come to mean another string.
    EXPECT_EQ(m.pins().back().number, 3);  // numbers never reused
    while (m.pins().size() < static_cast<std::size_t>(kMaxStringPins)) ASSERT_TRUE(m.pin('.'));
    // A full list refuses the new pin and does not push out the oldest.
    const auto full = m.pin('.');
    ASSERT_FALSE(full);
    EXPECT_EQ(says(full.why()), "At most 24 strings can be pinned: remove one first");
}

TEST(ShadingCsv, EachCellAtTheMaximum)
{
    ShadingModel m = oneShaded();
    EXPECT_EQ(m.cellsCsv(), "");  // nothing computed
    ASSERT_TRUE(m.compute('.'));
    const std::string csv = m.cellsCsv();
    const StringFigures& f = m.result()->figures;
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "cell,group,G,V,I,P_dissipated");
    // Cell 71 is written as 72 and its group as 3. The numbers are formatted by the same function
    // as in the file, so the row can be compared as text.
    const std::string last = "72,3,200," + fieldTextFor(f.cellsAtMpp[71].V, '.') + ',' + fieldTextFor(f.cellsAtMpp[71].I, '.') +
                             ',' + fieldTextFor(f.dissipationAtMpp[71], '.') + '\n';
    // Guards the subtraction below: sizes are unsigned, and a CSV shorter than the row would wrap
    // round to a huge position.
    ASSERT_GE(csv.size(), last.size());
    EXPECT_EQ(csv.substr(csv.size() - last.size()), last);
    // Cell 24, the first of the second group: it shows that the group changes at the right row.
    EXPECT_NE(csv.find("\n25,2,1000,"), std::string::npos);
    // One header line and 72 cells, each ended by a newline, the last one included.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 73);
}
