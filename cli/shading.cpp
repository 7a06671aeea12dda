/*
 * Turns a list of per-cell irradiances, optional bypass groups and the single-cell fields into the
 * figures of a series string, then reports them as JSON, plain text or a table row. runShading
 * serves one string from the command line and stringRow serves one batch or study row. Both fill a
 * StringSetup and pass it to runString, which solves the cell first, since the string is built on
 * that cell's parameters, and then the string. Problems travel as text in StringRun::error, and
 * the figures are present only when the cell, the string and its figures all succeeded. Cells and
 * groups are indexed from 0 inside and shown from 1 in the output.
 */
#include "cli/shading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>
#include <iostream>

#include "cli/conditions.h"
#include "cli/exact.h"
#include "cli/output.h"
#include "cli/reverse.h"
#include "cli/echo.h"
#include "text/readers.h"
#include "core/mismatch.h"
#include "text/mismatchtext.h"
#include "text/csv.h"
#include "text/numtext.h"

namespace brenvik::cli {

namespace {

// These names are also the keys looked up in Options::shading, so a renamed option must change
// here and at each find, count and at of that map.
constexpr std::string_view kShadingOptions[] = {"cell-irradiance", "bypass-groups", "bypass-voltage"};
// Points of the --curve file at least (more where the curve bends).
constexpr int kCurvePoints = 400;

std::optional<double> number(std::string_view text, char mark)
{
    const auto v = readNumber(text, mark);
    return v ? std::optional<double>(*v) : std::nullopt;
}

// A count of cells: 1 to the most cells a string may have.
std::optional<long> whole(std::string_view text)
{
    const auto n = readWholeNumber(text, 1, kMaxSeriesCells);
    return n ? std::optional<long>(*n) : std::nullopt;
}

// Splits a list without trimming or dropping anything: an empty text gives one empty item, and a
// trailing separator gives an empty last item. The views point into the caller's text, so that
// text must outlive them.
std::vector<std::string_view> items(std::string_view text, char mark)
{
    // The separator gives way to the decimal mark: with ',' as the mark "0,5;0,7" is two numbers,
    // and with '.' the same list is "0.5,0.7". separatorName and listSeparator make the same
    // choice and must stay in step.
    const char separator = mark == ',' ? ';' : ',';
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        out.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

std::string separatorName(char mark) { return mark == ',' ? "';'" : "','"; }

QJsonArray numbers(const std::vector<double>& v)
{
    QJsonArray a;
    for (const double x : v) a.append(jsonNumber(x));
    return a;
}

QJsonArray cellsJson(const std::vector<CellPoint>& cells)
{
    QJsonArray a;
    for (const CellPoint& c : cells) {
        QJsonObject p;
        p["V"] = jsonNumber(c.V);
        p["I"] = jsonNumber(c.I);
        a.append(p);
    }
    return a;
}

// The index is from 0 and the reported cell from 1: cell 2 reads diss[2] and is written as "cell":
// 3. The index must lie inside diss, so the caller has to rule out a string without a maximum
// before asking for the one at the maximum.
QJsonObject hottestJson(int cell, const std::vector<double>& diss)
{
    QJsonObject h;
    h["cell"] = cell + 1;
    h["P"] = jsonNumber(diss[static_cast<std::size_t>(cell)]);
    return h;
}

// The keys are the same for every string. What does not exist is written as null or an empty
// array, so a reader of the JSON need not test for missing keys.
QJsonObject mismatchJson(const StringSetup& setup, const StringFigures& f)
{
    QJsonObject m;
    m["cells"] = f.cells;
    m["groups"] = f.groups;
    m["bypass_voltage"] = f.groups ? jsonNumber(setup.bypassVoltage) : QJsonValue::Null;
    // Without an operating temperature the cells are at the temperature of the reference
    // parameters; printPlain and the table row fall back the same way.
    m["cell_temperature"] = jsonNumber(setup.Tc ? *setup.Tc : setup.reference.T);
    m["Voc"] = jsonNumber(f.Voc);
    m["Isc"] = jsonNumber(f.Isc);
    // An empty list of local maxima is the sign that the string has no maximum power point. Vmp,
    // Imp, Pmax and hottestAtMpp are then not to be read, which is why the ternaries below test
    // this first.
    const bool mpp = !f.localMaxima.empty();
    m["Vmp"] = mpp ? jsonNumber(f.Vmp) : QJsonValue::Null;
    m["Imp"] = mpp ? jsonNumber(f.Imp) : QJsonValue::Null;
    m["Pmax"] = mpp ? jsonNumber(f.Pmax) : QJsonValue::Null;
    QJsonArray maxima;
    for (const PowerPoint& p : f.localMaxima) {
        QJsonObject o;
        o["V"] = jsonNumber(p.V);
        o["I"] = jsonNumber(p.I);
        o["P"] = jsonNumber(p.P);
        maxima.append(o);
    }
    m["local_maxima"] = maxima;
    QJsonArray turnOn, bypassed;
    // A group without a turn-on current keeps its place as null, so positions in the array still
    // match the group numbers. Without bypass groups the whole array is replaced by an empty one
    // below.
    for (const auto& t : f.turnOn) turnOn.append(t && f.groups ? jsonNumber(*t) : QJsonValue::Null);
    for (const bool b : f.bypassedAtMpp) bypassed.append(b);
    m["turn_on_currents"] = f.groups ? QJsonValue(turnOn) : QJsonValue(QJsonArray());
    m["bypassed_at_mpp"] = bypassed;
    m["group_voltages_at_mpp"] = numbers(f.groupVoltagesAtMpp);
    m["group_voltages_at_isc"] = numbers(f.groupVoltagesAtIsc);
    m["cells_at_mpp"] = cellsJson(f.cellsAtMpp);
    m["cells_at_isc"] = cellsJson(f.cellsAtIsc);
    m["dissipation_at_mpp"] = numbers(f.dissipationAtMpp);
    m["dissipation_at_isc"] = numbers(f.dissipationAtIsc);
    m["hottest_at_mpp"] = mpp ? QJsonValue(hottestJson(f.hottestAtMpp, f.dissipationAtMpp)) : QJsonValue::Null;
    m["hottest_at_isc"] = hottestJson(f.hottestAtIsc, f.dissipationAtIsc);
    return m;
}

// Follows exactJson's counterpart, printExactPlain, on the same stream, hence the leading blank
// line. Numbers use the user's decimal mark here, unlike those in the curve file and the table.
void printPlain(std::ostream& out, const StringSetup& setup, const StringFigures& f, char mark)
{
    auto t = [mark](double v) { return fieldTextFor(v, mark); };
    out << "\nString: " << f.cells << " cells, ";
    if (f.groups)
        out << f.groups << " bypass diodes (VF " << t(setup.bypassVoltage) << " V)";
    else
        out << "no bypass diode";
    out << ", " << t(setup.Tc ? *setup.Tc : setup.reference.T) << " K\n";
    out << "Voc = " << t(f.Voc) << " V\nIsc = " << t(f.Isc) << " A\n";
    if (f.localMaxima.empty()) {
        out << "No maximum power point\n";
    } else {
        out << "Pmax = " << t(f.Pmax) << " W at Vmp = " << t(f.Vmp) << " V, Imp = " << t(f.Imp) << " A\n";
        out << "Local maxima (" << f.localMaxima.size() << ", by rising V):\n";
        for (const PowerPoint& p : f.localMaxima)
            out << "  V " << t(p.V) << " V, I " << t(p.I) << " A, P " << t(p.P) << " W\n";
        if (f.groups) {
            out << "Bypassed at the maximum:";
            // Chooses the text before each group number and the ending: groups 1 and 3 give
            // "Bypassed at the maximum: group 1, 3", and no bypassed group gives "Bypassed at the
            // maximum: none".
            bool any = false;
            for (std::size_t g = 0; g < f.bypassedAtMpp.size(); ++g)
                if (f.bypassedAtMpp[g]) {
                    out << (any ? ", " : " group ") << g + 1;
                    any = true;
                }
            out << (any ? "\n" : " none\n");
        }
        // Indexing by hottestAtMpp is valid only in this branch, where a maximum exists. The cell
        // at Isc below is reported in either case.
        const auto& c = f.cellsAtMpp[static_cast<std::size_t>(f.hottestAtMpp)];
        out << "Hottest cell at the maximum: cell " << f.hottestAtMpp + 1 << " at " << t(c.V) << " V, " << t(c.I)
            << " A, dissipating " << t(f.dissipationAtMpp[static_cast<std::size_t>(f.hottestAtMpp)]) << " W\n";
    }
    const auto& c = f.cellsAtIsc[static_cast<std::size_t>(f.hottestAtIsc)];
    out << "Hottest cell at Isc: cell " << f.hottestAtIsc + 1 << " at " << t(c.V) << " V, " << t(c.I)
        << " A, dissipating " << t(f.dissipationAtIsc[static_cast<std::size_t>(f.hottestAtIsc)]) << " W\n";
}

// The decimal mark is fixed at '.' whatever the user's mark is, because a ',' inside a number
// would split it into two columns.
std::string curveText(const std::vector<StringCurvePoint>& points)
{
    std::string s = "V,I,P\n";
    for (const StringCurvePoint& p : points)
        s += fieldTextFor(p.V, '.') + ',' + fieldTextFor(p.I, '.') + ',' + fieldTextFor(p.P, '.') + '\n';
    return s;
}

// The string of one run or row.
struct StringRun {
    // The single cell's outcome, kept even when the string fails, because the JSON object is built
    // from it by exactJson.
    ExactOutcome cell;
    StringSetup setup;
    // Can be set while figures is empty, when the string was made but its figures could not be
    // computed. The reverse does not happen: figures present means string present.
    std::optional<ShadedString> string;
    std::optional<StringFigures> figures;
    // Filled by runShading in the order of the requested currents, and left empty for batch rows.
    std::vector<Result<StringPoint, MismatchWhy>> points;
    // Empty on success; otherwise the reason from the cell, the making of the string or its
    // figures, whichever failed first.
    std::string error;
    bool usage = false;  // the groups do not fit the cells
};

// The fields as the Start command reads them, then the string.
StringRun runString(const FieldTexts& texts, const StringSetup& given, char mark)
{
    StringRun run;
    run.setup = given;
    // The cell is run without operating conditions, because the temperature and material belong to
    // the string and reach it through setup. Its parameters then serve as the string's reference.
    run.cell = runExact(texts, mark, ConditionsRequest{});
    const ExactOutcome& cell = run.cell;
    if (!cell.errorKind.empty()) {
        run.error = cell.errorText;
    } else if (cell.figures && cell.figures->invalid) {
        // A cell can be reported as invalid without a text of its own, and callers detect failure
        // by a non-empty error, so a general reason stands in.
        run.error = cell.errorText.empty() ? "the fields lie outside the model" : cell.errorText;
    } else if (cell.cell) {
        // Overwrites whatever reference the caller's setup had. Callers must therefore use
        // run.setup afterwards, not the setup they passed in, for temperatures and messages.
        run.setup.reference = *cell.cell;
        auto made = ShadedString::make(run.setup);
        if (!made) {
            const auto k = made.why().kind;
            // Groups that do not add up or are not positive are a mistake in the options rather
            // than in the physics. runShading answers them as a usage error, while stringRow just
            // puts the text in the row.
            run.usage = k == MismatchWhy::Kind::GroupsNotSumming || k == MismatchWhy::Kind::GroupNotPositive;
            run.error = mismatchText(made.why(), run.setup.reference, mark);
        } else {
            // The string is moved into run before the figures are asked for, so it stays available
            // for points at given currents even when the figures fail.
            run.string.emplace(std::move(made.value()));
            auto f = run.string->figures();
            if (!f)
                run.error = mismatchText(f.why(), run.setup.reference, mark);
            else
                run.figures = std::move(f.value());
        }
    }
    return run;
}

}  // namespace

bool isShadingOption(std::string_view name)
{
    for (const std::string_view n : kShadingOptions)
        if (name == n) return true;
    return false;
}

std::optional<std::string> checkShadingOptions(const Options& o)
{
    // With none of the shading options there is nothing to check. Beyond this the tests run in
    // order and the first conflict is the one reported.
    if (o.shading.empty()) return std::nullopt;
    // A batch and a study both take many rows, but they part below: a study may use
    // --cell-irradiance, and a batch must use its columns instead.
    const bool rows = o.batch || !o.vary.empty();
    if (rows && !o.shading.count("cell-irradiance") && !o.shading.count("bypass-groups")) return std::nullopt;  // --bypass-voltage for a batch's strings
    if (!o.shading.count("cell-irradiance")) return "--bypass-groups and --bypass-voltage need --cell-irradiance";
    if (o.numbers.count("cells") || o.numbers.count("irradiance"))
        return "--cell-irradiance gives each cell's irradiance and the number of cells: --cells and --irradiance do "
               "not apply";
    if (o.batch)
        return "--cell-irradiance is for one string or a --vary study; a batch takes the columns cell_irradiance and "
               "bypass_groups";
    if (!o.diode2.empty()) return "a shaded string's cells are single-diode cells: --Jo2 and --n2 do not apply";
    if (o.fit || o.fromDatasheet || o.plot || o.plainScan || o.reference || o.exactOnly)
        return "--cell-irradiance runs the string, not the legacy press: --fit, --from-datasheet, --plot, "
               "--plain-scan, --reference and --exact-only do not apply";
    // A study's point lists are refused with the rows (cli/batch.cpp).
    if ((o.reverse.count("at-voltage") && !rows) || o.reverse.count("curve-from"))
        return "--at-voltage and --curve-from are for single cells; the string takes --at-current";
    return std::nullopt;
}

// Expands the list to one irradiance per cell in string order: with '.' as the mark, "1000x3,200"
// gives 1000, 1000, 1000, 200. The number of cells is the length of the result; there is no
// separate count.
Result<std::vector<double>, std::string> readCellIrradiance(std::string_view text, char mark)
{
    std::vector<double> G;
    for (const std::string_view item : items(text, mark)) {
        const std::size_t x = item.find('x');
        // Without an 'x' the find gives npos and substr(0, npos) is the whole item, so both forms
        // are read by this one line. A wrong count is reported before a wrong irradiance, since g
        // is tested only after the count.
        const std::optional<double> g = number(item.substr(0, x), mark);
        long n = 1;
        if (x != std::string_view::npos) {
            const auto count = whole(item.substr(x + 1));
            if (!count || *count < 1)
                return std::string("--cell-irradiance: the count after 'x' must be a whole number from 1, in '") +
                       escapeForTerminal(item) + "'";
            n = *count;
        }
        if (!g)
            return "--cell-irradiance takes irradiances G or GxN (N cells at G) separated by " + separatorName(mark) +
                   "; got '" + escapeForTerminal(item) + "'";
        // Compares with the room left instead of adding to the size. G never grows past the limit,
        // so the difference is not negative, and the test runs before the insert, so an oversized
        // list is refused without being built.
        if (n > kMaxSeriesCells - static_cast<long>(G.size()))
            return "--cell-irradiance: a string has at most " + std::to_string(kMaxSeriesCells) + " cells";
        G.insert(G.end(), static_cast<std::size_t>(n), *g);
    }
    return G;
}

// Keeps the items as typed: "1000x3" stays one item and is not expanded to three cells, and
// nothing is validated. The items are copied into strings, so they do not depend on the lifetime
// of text.
std::vector<std::string> cellIrradianceItems(std::string_view text, char mark)
{
    std::vector<std::string> out;
    for (const std::string_view item : items(text, mark)) out.emplace_back(item);
    return out;
}

char listSeparator(char mark) { return mark == ',' ? ';' : ','; }

// Reads the size of each group, in order along the string. Whether the sizes add up to the number
// of cells is not known here; readStringOptions checks it for the options, and ShadedString::make
// for a row.
Result<std::vector<int>, std::string> readBypassGroups(std::string_view text, char mark)
{
    std::vector<int> groups;
    for (const std::string_view item : items(text, mark)) {
        const auto n = whole(item);
        if (!n || *n < 1 || *n > kMaxSeriesCells)
            return "--bypass-groups takes whole numbers of cells from 1, separated by " + separatorName(mark) + "; got '" +
                   escapeForTerminal(item) + "'";
        groups.push_back(static_cast<int>(*n));
    }
    return groups;
}

Result<double, std::string> readBypassVoltage(const Options& o, char mark)
{
    const auto it = o.shading.find("bypass-voltage");
    // An option that was not given yields the default, while one that was given but is unreadable
    // is an error.
    if (it == o.shading.end()) return kDefaultBypassVoltage;
    const std::optional<double> VF = number(it->second, mark);
    if (!VF) return "--bypass-voltage takes a number; got '" + escapeForTerminal(it->second) + "'";
    return *VF;
}

// Requires that --cell-irradiance was given, because at() throws for a missing key; the bypass
// options may be absent. Fills only the irradiances, groups and bypass voltage, and leaves
// temperature, material, breakdown and reference to the caller.
Result<StringSetup, std::string> readStringOptions(const Options& o, char mark)
{
    StringSetup setup;
    auto G = readCellIrradiance(o.shading.at("cell-irradiance"), mark);
    if (!G) return G.why();
    setup.irradiance = std::move(G.value());
    if (const auto it = o.shading.find("bypass-groups"); it != o.shading.end()) {
        auto groups = readBypassGroups(it->second, mark);
        if (!groups) return groups.why();
        setup.groups = std::move(groups.value());
    }
    const auto VF = readBypassVoltage(o, mark);
    if (!VF) return VF.why();
    setup.bypassVoltage = *VF;
    // Catching a wrong sum here lets runShading refuse it before the curve file is opened or the
    // cell is run: "1000x4" with groups 2 and 3 gives a sum of 5 for 4 cells. An empty group list
    // is valid and skips the test.
    if (!setup.groups.empty()) {
        long sum = 0;
        for (const int n : setup.groups) sum += n;
        if (sum != static_cast<long>(setup.irradiance.size())) {
            MismatchWhy why{MismatchWhy::Kind::GroupsNotSumming};
            why.value = static_cast<double>(sum);
            why.count = static_cast<double>(setup.irradiance.size());
            // No cell has been read at this point, so default parameters are passed to satisfy the
            // signature.
            return mismatchText(why, CellParameters{}, mark);
        }
    }
    return setup;
}

// Returns 0 on success, 1 when the string fails or an output could not be written, and 2 when the
// curve file was written but could not be put in place; usage errors return what usageError gives.
// The steps run in a fixed order: options, curve file, string, curve contents, standard output.
int runShading(const Options& o, const FieldTexts& texts, char mark)
{
    // The options first: a usage error prints nothing else.
    const auto conditions = readConditions(o, mark);
    if (!conditions) return usageError(conditions.why().message);
    const auto reverse = readReverse(o, mark);
    if (!reverse) return usageError(reverse.why().message);
    const ReverseRequest& r = *reverse;
    auto read = readStringOptions(o, mark);
    if (!read) return usageError(read.why());
    StringSetup setup = std::move(read.value());
    const Conditions& c = conditions->conditions;
    setup.Tc = c.Tc;
    setup.material = c.material;
    setup.breakdown = r.breakdown;

    // The curve goes to the path given by writePath and reaches its final name only at commit. A
    // return before that leaves the target uncommitted, as for a usage error found by runString.
    std::optional<OutputFile> curveFile;
    std::ofstream curveOut;
    if (o.curve) {
        curveFile.emplace(*o.curve);
        if (curveFile->open()) curveOut.open(curveFile->writePath(), std::ios::binary | std::ios::trunc);
    }

    StringRun run = runString(texts, setup, mark);
    // Either one entry is added per requested current or, without a string, none at all. The plain
    // output relies on this when it pairs points[i] with r.atCurrent[i].
    for (const double I : r.atCurrent)
        if (run.string) run.points.push_back(run.string->atCurrent(I));
    const ExactOutcome& cell = run.cell;
    const std::string& error = run.error;
    const bool usage = run.usage;
    const std::optional<ShadedString>& string = run.string;
    const std::optional<StringFigures>& figures = run.figures;
    const std::vector<Result<StringPoint, MismatchWhy>>& points = run.points;
    // Takes back the setup completed by runString, whose reference now holds the cell's own
    // parameters; the messages and the temperature shown below need them.
    setup = run.setup;
    if (usage) return usageError(error);
    if (!error.empty()) std::cerr << "brenvik-cli: " << escapeForTerminal(error) << std::endl;

    // Two distinct failures, because they lead to different messages and exit codes: the contents
    // could not be produced or written (1), or the finished file could not be given its name (2).
    bool notInPlace = false, notWritten = false;
    if (curveFile) {
        if (!curveOut.is_open()) {
            notWritten = true;
        } else if (figures) {
            // Dereferencing string is valid because figures are set only after the string was
            // made.
            const auto curve = string->curve(kCurvePoints);
            if (curve) curveOut << curveText(*curve);
            // The stream must be finished successfully before commit; otherwise a truncated file
            // could take the place of the target.
            if (!curve || !finishFile(curveOut))
                notWritten = true;
            else if (!curveFile->commit())
                notInPlace = true;
        } else {
            notWritten = true;  // no curve: the temporary file is removed
        }
        if (notWritten || notInPlace)
            std::cerr << "brenvik-cli: " << (notInPlace ? "cannot put the curve file in place" : "cannot write the curve file")
                      << " '" << echoText(*o.curve) << "'" << std::endl;
    }

    if (o.json) {
        QJsonObject json = exactJson(cell);
        // On failure the object is still printed, with "mismatch" as null and the reason under
        // "error", so the JSON reader gets a document in both cases.
        json["mismatch"] = figures ? QJsonValue(mismatchJson(setup, *figures)) : QJsonValue::Null;
        if (r.active) {
            QJsonObject b;
            b["factor"] = jsonNumber(r.breakdown.factor);
            b["voltage"] = jsonNumber(r.breakdown.voltage);
            b["exp"] = jsonNumber(r.breakdown.exp);
            json["breakdown"] = b;
        }
        if (!r.atCurrent.empty()) {
            QJsonArray at;
            QJsonObject notes;
            for (std::size_t i = 0; i < points.size(); ++i) {
                // A current the string cannot carry keeps its place as null, and its reason goes
                // to points_notes under its index from 0: a failure of the second current is noted
                // as "at_current[1]".
                if (!points[i]) {
                    at.append(QJsonValue::Null);
                    notes[QStringLiteral("at_current[%1]").arg(i)] =
                        QString::fromStdString(mismatchText(points[i].why(), setup.reference, mark));
                    continue;
                }
                QJsonObject p;
                p["I"] = jsonNumber(points[i]->I);
                p["V"] = jsonNumber(points[i]->V);
                p["group_voltages"] = numbers(points[i]->groupVoltages);
                QJsonArray by;
                // Without bypass groups the array stays empty, so that no "bypassed" flag is
                // reported for a string that has no diodes.
                if (!setup.groups.empty())
                    for (const bool b : points[i]->bypassed) by.append(b);
                p["bypassed"] = by;
                at.append(p);
            }
            json["at_current"] = figures ? QJsonValue(at) : QJsonValue::Null;
            json["points_notes"] = notes;
        }
        // An error that exactJson already wrote for the cell has precedence, since it carries its
        // own kind. The string's error fills in only when that entry is missing or null.
        if (!error.empty() && (!json.contains("error") || json["error"].isNull())) {
            QJsonObject e;
            e["kind"] = QStringLiteral("EString");
            e["message"] = fromBytes(error);
            json["error"] = e;
        }
        std::cout << QJsonDocument(json).toJson(QJsonDocument::Indented).toStdString();
    } else if (figures) {
        printExactPlain(std::cout, cell, mark);
        printPlain(std::cout, setup, *figures, mark);
        for (std::size_t i = 0; i < points.size(); ++i) {
            std::cout << "At I = " << fieldTextFor(r.atCurrent[i], mark) << " A: ";
            if (!points[i]) {
                std::cout << "none (" << mismatchText(points[i].why(), setup.reference, mark) << ")\n";
                continue;
            }
            std::cout << "V " << fieldTextFor(points[i]->V, mark) << " V; groups";
            // The flag is read only within the size of bypassed, as the two lists are not assumed
            // to be equally long, and only when groups were given.
            for (std::size_t g = 0; g < points[i]->groupVoltages.size(); ++g)
                std::cout << (g ? ", " : " ") << fieldTextFor(points[i]->groupVoltages[g], mark) << " V"
                          << (g < points[i]->bypassed.size() && points[i]->bypassed[g] && !setup.groups.empty() ? " (bypassed)"
                                                                                                              : "");
            std::cout << '\n';
        }
    }
    const bool written = finishStandardOutput();
    // Tested first, so a curve file that could not be put in place gives 2 even if standard output
    // failed as well.
    if (notInPlace) return 2;
    return !error.empty() || notWritten || !written ? 1 : 0;
}

// The columns must match the order in which stringRow appends its values: the row number, the
// parameter fields, the two list columns, fourteen figures and the error text.
std::string stringCsvHeader()
{
    std::string h = "row";
    for (const ParameterField& f : kParameterFields) h += std::string(",") + f.name;
    return h + ",cell_irradiance,bypass_groups,Tc,cells,groups,Voc,Isc,Vmp,Imp,Pmax,maxima,bypassed_at_mpp,"
               "hottest_cell,hottest_dissipation,hottest_cell_at_isc,hottest_dissipation_at_isc,error_message\n";
}

// Does for one row what runShading does for the command line, but a failure becomes part of the
// row and nothing is printed. The JSON line is produced in either case; csv stays empty unless
// table is set.
StringRow stringRow(long rowNumber, const RowTexts& texts, const Options& o, const Conditions& conditions, char mark,
                    bool table)
{
    StringSetup setup;
    setup.Tc = conditions.Tc;
    setup.material = conditions.material;
    std::string error;
    bool got = false;
    // The options' breakdown.
    const auto reverse = readReverse(o, mark);
    if (reverse) setup.breakdown = reverse->breakdown;
    // The row's own breakdown over the options'.
    double* breakdown[] = {&setup.breakdown.factor, &setup.breakdown.voltage, &setup.breakdown.exp};
    for (int i = 0; i < 3 && error.empty(); ++i) {
        const std::string& text = texts[static_cast<std::size_t>(kRowBreakdownFactor + i)];
        if (text.empty()) continue;
        if (const auto v = number(text, mark))
            *breakdown[i] = *v;
        else
            error = std::string(rowColumnName(kRowBreakdownFactor + i)) + " is not a number: '" + text + "'";
    }
    if (const auto it = o.shading.find("bypass-voltage"); it != o.shading.end())
        if (const auto VF = number(it->second, mark)) setup.bypassVoltage = *VF;
    // The first matching branch decides the row's reason, so a bad breakdown text hides later
    // problems. Only the last branch sets got, which means that the string's inputs can be tried.
    if (!error.empty()) {
        // a breakdown text that is not a number: the row's reason
    } else if (!texts[kRowIrradiance].empty()) {
        error = "a row of a string gives each cell's irradiance in cell_irradiance, not G";
    } else if (texts[kRowCellIrradiance].empty()) {
        error = "the row has no cell_irradiance";
    } else if (auto G = readCellIrradiance(texts[kRowCellIrradiance], mark); !G) {
        error = G.why();
    } else {
        setup.irradiance = std::move(G.value());
        got = true;
        if (!texts[kRowBypassGroups].empty()) {
            auto groups = readBypassGroups(texts[kRowBypassGroups], mark);
            if (!groups) {
                error = groups.why();
                got = false;
            } else {
                setup.groups = std::move(groups.value());
            }
        }
        // The row's own temperature replaces the one from the options, which stays in force when
        // the column is empty.
        if (got && !texts[kRowTemperature].empty()) {
            const auto Tc = number(texts[kRowTemperature], mark);
            if (!Tc) {
                error = "Tc is not a number: '" + texts[kRowTemperature] + "'";
                got = false;
            } else {
                setup.Tc = *Tc;
            }
        }
    }
    StringRun run;
    if (got) {
        run = runString(rowFields(texts), setup, mark);
        error = run.error;
    } else {
        // The string is not attempted, but the cell is still run so that the JSON line has the
        // usual exactJson content next to the error.
        run.setup = setup;
        run.cell = runExact(rowFields(texts), mark, ConditionsRequest{});
    }
    StringRow out;
    out.failed = !error.empty();
    QJsonObject json = exactJson(run.cell);
    json["row"] = static_cast<double>(rowNumber);
    json["cell_irradiance"] = fromBytes(texts[kRowCellIrradiance]);
    json["bypass_groups"] = fromBytes(texts[kRowBypassGroups]);
    json["mismatch"] = run.figures ? QJsonValue(mismatchJson(run.setup, *run.figures)) : QJsonValue::Null;
    // As in runShading, the cell's own error is kept in the JSON. The table's last column takes
    // its text from error instead.
    if (!error.empty() && (!json.contains("error") || json["error"].isNull())) {
        QJsonObject e;
        e["kind"] = QStringLiteral("EString");
        e["message"] = fromBytes(error);
        json["error"] = e;
    }
    out.json = QJsonDocument(json).toJson(QJsonDocument::Compact).toStdString() + '\n';
    if (table) {
        std::string line = std::to_string(rowNumber);
        for (int i = 0; i < kFieldCount; ++i) line += ',' + csvCell(fromBytes(texts[static_cast<std::size_t>(i)]).toStdString());
        line += ',' + csvCell(fromBytes(texts[kRowCellIrradiance]).toStdString());
        line += ',' + csvCell(fromBytes(texts[kRowBypassGroups]).toStdString());
        // Table numbers use '.' for the same reason as the curve file: ',' separates the columns.
        // Each call brings its own leading comma, so values can simply be joined.
        auto num = [](double v) { return ',' + fieldTextFor(v, '.'); };
        if (run.figures) {
            const StringFigures& f = *run.figures;
            line += num(run.setup.Tc ? *run.setup.Tc : run.setup.reference.T);
            line += ',' + std::to_string(f.cells) + ',' + std::to_string(f.groups);
            line += num(f.Voc) + num(f.Isc);
            const bool mpp = !f.localMaxima.empty();
            // Three commas stand for empty Vmp, Imp and Pmax, which keeps the later columns in
            // place.
            line += mpp ? num(f.Vmp) + num(f.Imp) + num(f.Pmax) : std::string(",,,");
            line += ',' + std::to_string(f.localMaxima.size());
            std::string bypassed;
            // Group numbers are joined by spaces so that they stay in one column: groups 1 and 3
            // give "1 3", and none gives an empty cell.
            for (std::size_t g = 0; g < f.bypassedAtMpp.size(); ++g)
                if (f.bypassedAtMpp[g]) bypassed += (bypassed.empty() ? "" : " ") + std::to_string(g + 1);
            line += ',' + bypassed;
            if (mpp)
                line += ',' + std::to_string(f.hottestAtMpp + 1) + num(f.dissipationAtMpp[static_cast<std::size_t>(f.hottestAtMpp)]);
            else
                line += ",,";
            line += ',' + std::to_string(f.hottestAtIsc + 1) + num(f.dissipationAtIsc[static_cast<std::size_t>(f.hottestAtIsc)]);
        } else {
            // One comma for each of the fourteen columns from Tc to hottest_dissipation_at_isc, so
            // that error_message still lands under its heading. Adding a figure to the header
            // means changing this count too.
            line += std::string(14, ',');
        }
        line += ',' + csvCell(fromBytes(error).toStdString());
        out.csv = line + '\n';
    }
    return out;
}

}  // namespace brenvik::cli
