#include "app/analysis/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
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

QSize roomySize(const QSize& base, const QRect& available, const QRect& main)
{
    constexpr int kFrameSlack = 16;  // px, the window manager's frame
    const double budget = kRoomShare * available.width() * available.height();
    const int room = available.width() - main.width() - kFrameSlack;
    const int width = std::max(base.width(), std::min(room, static_cast<int>(kRoomShare * available.width())));
    const int tallest = static_cast<int>(0.9 * available.height()) - kFrameSlack;
    const int height = std::max(base.height(), std::min(tallest, static_cast<int>(budget / width)));
    return {width, height};
}

std::optional<QRect> rememberedFrame(const QRect& remembered, const QRect& main, const QRect& available)
{
    const QRect kept = available.contains(remembered) ? remembered : keptOnScreen(remembered, available);
    if (!main.isEmpty() && kept.intersects(main)) return std::nullopt;
    return kept;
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
    } else if (available.width() >= main.width()) {
        // The main window to the screen's left edge, this one beside it as
        // narrow as it must be; narrower than it can be (1280 x 720, a
        // 2560 x 1440 screen at scale 2): flush right at its narrowest, over
        // as little of the main window as there is no room for.
        placed.moveMainTo = QPoint(available.left(), std::clamp(main.top(), available.top(),
                                                                 std::max(available.top(), available.bottom() + 1 - main.height())));
        const int width = std::max(std::min(size.width(), available.width() - main.width()), std::min(narrowest, size.width()));
        const int x = std::min(available.left() + main.width(), available.right() + 1 - width);
        placed.frame = QRect(QPoint(x, y), QSize(width, size.height()));
    } else {
        placed.frame = QRect(QPoint(available.right() + 1 - size.width(), y), size);
    }
    placed.frame = keptOnScreen(placed.frame, available);
    return placed;
}

void placeWindow(QWidget& window, QWidget* main, const QSize& defaultSize, const QByteArray& saved)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (main && main->screen()) screen = main->screen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    // The frame around the client area, as the window manager draws it for
    // the main window (ours is not framed before it is shown).
    const QMargins frame = main ? QMargins(main->geometry().left() - main->frameGeometry().left(),
                                           main->geometry().top() - main->frameGeometry().top(),
                                           main->frameGeometry().right() - main->geometry().right(),
                                           main->frameGeometry().bottom() - main->geometry().bottom())
                                : QMargins();
    const QRect mainFrame = main ? main->frameGeometry() : QRect(available.topLeft(), QSize(0, 0));
    if (!saved.isEmpty() && window.restoreGeometry(saved)) {
        // Remembered on another screen, or on a larger one: back onto this
        // one; over the main window (another screen, another scale, the main
        // window moved): placed beside it anew.
        const QRect remembered = window.geometry().marginsAdded(frame);
        if (const auto kept = rememberedFrame(remembered, mainFrame, available)) {
            if (*kept == remembered) return;
            window.resize(kept->size().shrunkBy(frame));
            window.move(kept->topLeft() + QPoint(frame.left(), frame.top()));
            return;
        }
    }
    const QSize wanted = defaultSize.grownBy(frame);
    const int narrowest = window.minimumSizeHint().grownBy(frame).width();
    const Placement placed = placeBeside(mainFrame, wanted, available, narrowest);
    if (placed.moveMainTo && main) main->move(*placed.moveMainTo);
    window.resize(placed.frame.size().shrunkBy(frame));
    // Not yet framed, the window is moved by its client area's corner.
    window.move(placed.frame.topLeft() + QPoint(frame.left(), frame.top()));
}

}  // namespace brenvik::analysis
