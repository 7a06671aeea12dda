/*
 * Turns one run of the Start command into a PressRecord and recorded points into CSV text.
 * recordPress hooks a recorder's sinks into its own copy of the options, runs the command, then
 * closes the record with complete or fail before take hands it out. Points and fields arrive while
 * the command runs, so a failed press keeps what came before the fault.
 */
#include "command/pressrecord.h"

#include "text/fault.h"
#include "text/numtext.h"

namespace brenvik {

namespace {

// Room for every point of a sweep (1000: kSweepStart to kSweepEnd by
// kSweepStep) and one to spare, reserved once so recording never reallocates.
constexpr std::size_t kSweepPoints = 1001;

}  // namespace

// All or nothing: readFields stops at the first bad text, so a bad third text leaves only fields 0
// and 1 set and gives nullopt.
std::optional<CellParameters> PressRecord::parameters() const
{
    CellParameters p;
    for (int i = 0; i < kFieldCount; ++i) {
        if (!fields[static_cast<std::size_t>(i)]) return std::nullopt;
        p.*kParameterFields[i].member = *fields[static_cast<std::size_t>(i)];
    }
    return p;
}

void PressRecorder::start(int serial, const FieldTexts& texts, char decimalMark, StartOptions& options)
{
    record_ = PressRecord{};
    record_.serial = serial;
    record_.fieldTexts = texts;
    record_.decimalMark = decimalMark;
    record_.points.reserve(kSweepPoints);
    // The sink holds this recorder's address, so the recorder must stay alive and in place while
    // the options are in use.
    options.onPoint = [this, before = std::move(options.onPoint)](const CurvePoint& p) {
        if (before) before(p);
        record_.points.push_back(p);
    };
    options.onField = [this, before = std::move(options.onField)](int field, double value) {
        if (before) before(field, value);
        if (field >= 0 && field < kFieldCount) record_.fields[static_cast<std::size_t>(field)] = value;
    };
}

void PressRecorder::complete(const StartResult& result)
{
    record_.completed = true;
    record_.figures = result.figures;
    record_.resultTexts = result.texts;
}

void PressRecorder::fail(const std::exception& error)
{
    const Fault fault = faultOf(error);
    record_.completed = false;
    record_.errorKind = fault.kind;
    record_.errorMessage = fault.message;
}

PressRecord PressRecorder::take()
{
    PressRecord taken = std::move(record_);
    // Moving leaves plain values such as serial behind; the reset makes pressed() false again.
    record_ = PressRecord{};
    return taken;
}

PressRecord recordPress(const FieldTexts& texts, char decimalMark, PlotCanvas& canvas, StartOptions options,
                        int serial)
{
    PressRecorder recorder;
    options.decimalMark = decimalMark;
    recorder.start(serial, texts, decimalMark, options);
    try {
        recorder.complete(runStartCommand(texts, canvas, options));
    } catch (const std::exception& error) {
        recorder.fail(error);
    }
    return recorder.take();
}

std::string curveCsvText(const std::vector<CurvePoint>& points, const CurveColumn* extra)
{
    std::string out = extra ? "V,Jc," + extra->name + "\n" : std::string("V,Jc\n");
    out.reserve(points.size() * 60 + 16);
    for (const CurvePoint& p : points) {
        out += fieldTextFor(p.V, '.');
        out += ',';
        out += fieldTextFor(p.Jc, '.');
        if (extra) {
            out += ',';
            // Without a value the row ends in its comma, so it still has three columns.
            if (const std::optional<double> v = extra->value(p.V)) out += fieldTextFor(*v, '.');
        }
        out += '\n';
    }
    return out;
}

}  // namespace brenvik
