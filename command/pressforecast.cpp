/*
 * Rehearses a press of Start without drawing and, when it fails, chooses the message that explains
 * why. The press alone decides whether there is a message; the exact figures are computed
 * afterwards and only select its wording, from a specific cause down to a general one.
 */
#include "command/pressforecast.h"

#include "command/pressrecord.h"
#include "core/reference.h"
#include "core/sweep.h"
#include "plot/nullcanvas.h"
#include "text/numtext.h"

namespace brenvik {

namespace {

// Four digits: enough to see how far beyond the window the cell lies.
std::string brief(double v, char mark) { return significantText(v, 4, mark); }

}  // namespace

std::optional<Message> legacyPressForecast(const FieldTexts& texts, char mark)
{
    NullCanvas canvas;
    const PressRecord press = recordPress(texts, mark, canvas);
    if (!press.failed()) return std::nullopt;
    const auto cell = press.parameters();
    // Reading ends at the first bad text, before the sweep, so there is no cell to take figures
    // from.
    if (!cell)
        return Message{BRENVIK_TRANSLATE_NOOP("Messages",
                                              "Start in the main window will stop with an error box: a field's text is not a number"),
                       {}};
    const ReferenceFigures f = referenceFigures(*cell);
    // A cell beyond both limits is told only of its current. The 5 mA and 0.8 V in the texts are
    // literals and must follow kScanLimit and kSweepEnd.
    if (f.Isc && *f.Isc > kScanLimit)
        return Message{BRENVIK_TRANSLATE_NOOP("Messages",
                                              "Start in the main window cannot finish this cell and will "
                                              "stop with an error box: its scan follows currents up to 5 mA, and "
                                              "this cell's short-circuit current is %1 A (a smaller area S brings "
                                              "it within reach)"),
                       {brief(*f.Isc, mark)}};
    // For example, n = 2, Jo = 1e-13 and Jph = 10e-3 at 300 K give about 2 * 0.0259 * 25.3 = 1.31
    // V.
    if (f.Voc && *f.Voc > kSweepEnd)
        return Message{BRENVIK_TRANSLATE_NOOP("Messages",
                                              "Start in the main window cannot finish this cell and will "
                                              "stop with an error box: its sweep ends at 0.8 V, and this cell's "
                                              "open-circuit voltage is %1 V"),
                       {brief(*f.Voc, mark)}};
    // Also reached when Isc or Voc has no value.
    return Message{BRENVIK_TRANSLATE_NOOP("Messages",
                                          "Start in the main window cannot finish this cell and will stop "
                                          "with an error box: its fixed scan cannot follow this cell's curve"),
                   {}};
}

}  // namespace brenvik
