#include "command/pressforecast.h"

#include "command/pressrecord.h"
#include "core/reference.h"
#include "core/sweep.h"
#include "plot/nullcanvas.h"
#include "text/numtext.h"

namespace brenvik {

namespace {

// The error box a failed press shows, as plain words.
const char* plainKind(const std::string& kind)
{
    if (kind == "EZeroDivide") return BRENVIK_TRANSLATE_NOOP("Messages", "a division by zero");
    if (kind == "EInvalidOp") return BRENVIK_TRANSLATE_NOOP("Messages", "an invalid floating-point operation");
    if (kind == "EOverflow") return BRENVIK_TRANSLATE_NOOP("Messages", "a floating-point overflow");
    return BRENVIK_TRANSLATE_NOOP("Messages", "an error");
}

// Four digits: enough to see how far beyond the window the cell lies.
std::string brief(double v, char mark) { return significantText(v, 4, mark); }

}  // namespace

std::optional<Message> legacyPressForecast(const FieldTexts& texts, char mark)
{
    NullCanvas canvas;
    const PressRecord press = recordPress(texts, mark, canvas);
    if (!press.failed()) return std::nullopt;
    const Message kind{plainKind(press.errorKind), {}};
    const auto cell = press.parameters();
    if (!cell)
        return Message{BRENVIK_TRANSLATE_NOOP("Messages",
                                              "Start in the main window will stop: a field's text is not a number"),
                       {}};
    const ReferenceFigures f = referenceFigures(*cell);
    if (f.Isc && *f.Isc > kScanLimit)
        return Message{BRENVIK_TRANSLATE_NOOP("Messages",
                                              "Start in the main window will stop with %1: its scan follows "
                                              "currents up to 5 mA, and this cell's short-circuit current is %2 A "
                                              "(a smaller area S brings it within reach)"),
                       {messageText(kind), brief(*f.Isc, mark)}};
    if (f.Voc && *f.Voc > kSweepEnd)
        return Message{BRENVIK_TRANSLATE_NOOP("Messages",
                                              "Start in the main window will stop with %1: its sweep ends at "
                                              "0.8 V, and this cell's open-circuit voltage is %2 V"),
                       {messageText(kind), brief(*f.Voc, mark)}};
    return Message{BRENVIK_TRANSLATE_NOOP("Messages",
                                          "Start in the main window will stop with %1: its fixed scan cannot "
                                          "follow this cell's curve"),
                   {messageText(kind)}};
}

}  // namespace brenvik
