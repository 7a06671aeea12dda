// Where the analysis window goes: beside the main window where the screen
// allows, never off the screen.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace brenvik::analysis {

struct Placement {
    QRect frame;                        // the analysis window's outer frame
    std::optional<QPoint> moveMainTo;   // the main window's new frame corner, if it must move
};

// The analysis window's frame of (at most) `wanted` size beside the main
// window's frame `main` within the screen's `available` area: to its right,
// else to its left; when neither side has room but the screen holds both,
// the main window moves to the screen's left edge and the analysis window
// goes to its right, narrowed down to `narrowest` wide if need be; else at
// the screen's right edge, over the main window.  The frame is always inside
// `available`.
Placement placeBeside(const QRect& main, const QSize& wanted, const QRect& available, int narrowest);

// A frame moved (and if need be shrunk) into `available`.
QRect keptOnScreen(const QRect& frame, const QRect& available);

// The size (client area) of a window opened anew: `base` on a small
// screen; on a larger one as much of the room beside the main window's
// frame `main` as kRoomShare of the `available` area allows (at most
// kRoomShare of its width, 90 % of its height), never below `base`.
inline constexpr double kRoomShare = 0.6;
QSize roomySize(const QSize& base, const QRect& available, const QRect& main);

// A remembered frame kept on the screen's `available` area, or none when it
// would cover any part of the main window's frame `main` (an empty `main`:
// no main window): the remembered place then gives way to placeBeside.
std::optional<QRect> rememberedFrame(const QRect& remembered, const QRect& main, const QRect& available);

// Places `window`, not yet shown, on the screen of `main` (nullptr: the
// primary screen): at its `saved` geometry (QWidget::saveGeometry) kept on
// that screen while it leaves the main window whole in view
// (rememberedFrame), else by placeBeside at `defaultSize` (client area).
void placeWindow(QWidget& window, QWidget* main, const QSize& defaultSize, const QByteArray& saved);

}  // namespace brenvik::analysis
