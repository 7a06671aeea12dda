/*
 * Works out window frames as plain rectangles and moves no window itself. placeBeside tries one
 * position after another and passes its choice through keptOnScreen, so its branches need not
 * check the vertical fit.
 */
#include "app/analysis/placement.h"

#include <algorithm>

namespace brenvik::analysis {

QRect keptOnScreen(const QRect& frame, const QRect& available)
{
    const QSize size = frame.size().boundedTo(available.size());
    // QRect's right() is the last column inside, hence the + 1. Bounding the size first keeps the
    // upper limit from falling below the lower, which std::clamp requires.
    const int x = std::clamp(frame.left(), available.left(), available.right() + 1 - size.width());
    const int y = std::clamp(frame.top(), available.top(), available.bottom() + 1 - size.height());
    return {QPoint(x, y), size};
}

Placement placeBeside(const QRect& main, const QSize& wanted, const QRect& available, int narrowest)
{
    const QSize size = wanted.boundedTo(available.size());
    const int y = main.top();
    Placement placed;
    if (available.right() - main.right() >= size.width()) {
        placed.frame = QRect(QPoint(main.right() + 1, y), size);
    } else if (main.left() - available.left() >= size.width()) {
        placed.frame = QRect(QPoint(main.left() - size.width(), y), size);
    } else if (available.width() >= main.width() + std::min(narrowest, size.width())) {
        // The inner max keeps the limits in order when the main window is taller than the screen;
        // it then goes to the top.
        placed.moveMainTo = QPoint(available.left(), std::clamp(main.top(), available.top(),
                                                                 std::max(available.top(), available.bottom() + 1 - main.height())));
        // With 1920 available, a main window of 1200 and 800 wanted, the width becomes 720.
        const int width = std::min(size.width(), available.width() - main.width());
        placed.frame = QRect(QPoint(available.left() + main.width(), y), QSize(width, size.height()));
    } else {
        placed.frame = QRect(QPoint(available.right() + 1 - size.width(), y), size);
    }
    placed.frame = keptOnScreen(placed.frame, available);
    return placed;
}

}  // namespace brenvik::analysis
