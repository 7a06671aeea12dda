/*
 * Computes the pens of the pins and the colours of the family, and paints the family's colour bar.
 * The bar samples the same familyColour() that gives a member its colour, so a change to the stops
 * shows in both.
 */
#include "app/analysis/chartstyle.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

namespace brenvik::analysis {

LineStyle pinStyle(int number)
{
    // Okabe-Ito blue, bluish green, reddish purple; Tol indigo, olive, wine.
    static const std::array<QColor, kPinColours> colours = {
        QColor(0x00, 0x72, 0xB2), QColor(0x00, 0x9E, 0x73), QColor(0xCC, 0x79, 0xA7),
        QColor(0x33, 0x22, 0x88), QColor(0x99, 0x99, 0x33), QColor(0x88, 0x22, 0x55)};
    static const std::array<Qt::PenStyle, 4> styles = {Qt::SolidLine, Qt::DashDotLine, Qt::DotLine,
                                                       Qt::DashDotDotLine};
    // Numbers below 1 count as pin 1. Pin 7 gives k = 6: colour 6 % 6 = 0, the first again, and
    // style 6 / 6 = 1, dash-dot. The 24 pairs run out at pin 25, which looks like pin 1.
    const int k = std::max(number, 1) - 1;
    return {colours[static_cast<std::size_t>(k % kPinColours)], 1.8,
            styles[static_cast<std::size_t>((k / kPinColours) % static_cast<int>(styles.size()))]};
}

QColor familyColour(double t)
{
    // Light orange -> orange -> dark brown (ColorBrewer YlOrBr, its light
    // yellow end left out: too faint on white).
    static const std::array<QColor, 3> stops = {QColor(0xFE, 0xB2, 0x4C), QColor(0xE3, 0x6A, 0x0E),
                                                QColor(0x66, 0x25, 0x06)};
    // NaN passes through std::clamp and must not reach the cast to int, so any non-finite t
    // becomes 0, the light end. For t = 0.75, x = 1.5, i = 1 and f = 0.5: halfway from orange to
    // dark brown.
    const double x = std::clamp(std::isfinite(t) ? t : 0.0, 0.0, 1.0) * 2;
    // At t = 1, x is 2; the limit keeps i at 1 with f = 1, so i + 1 stays within the three stops.
    const int i = std::min(static_cast<int>(x), 1);
    const double f = x - i;
    const QColor& a = stops[static_cast<std::size_t>(i)];
    const QColor& b = stops[static_cast<std::size_t>(i + 1)];
    auto mix = [f](int u, int v) { return static_cast<int>(std::lround(u + (v - u) * f)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

ColourScale::ColourScale(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(34);
}

void ColourScale::setRange(const QString& low, const QString& high, const QString& title)
{
    low_ = low;
    high_ = high;
    title_ = title;
    // An empty title clears the description too, and paintEvent() then draws nothing.
    setAccessibleDescription(title.isEmpty() ? QString() : tr("%1: from %2 (light) to %3 (dark)").arg(title, low, high));
    update();
}

void ColourScale::paintEvent(QPaintEvent*)
{
    if (title_.isEmpty()) return;
    QPainter p(this);
    const QRect bar(4, 2, width() - 8, 12);
    QLinearGradient g(bar.topLeft(), bar.topRight());
    for (int i = 0; i <= 10; ++i) g.setColorAt(i / 10.0, familyColour(i / 10.0));
    p.fillRect(bar, g);
    p.setPen(palette().color(QPalette::WindowText));
    // The text row starts below the bar, and the minimum height of 34 leaves it 18 px.
    const QRect text(4, 16, width() - 8, height() - 16);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, low_);
    p.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter, title_);
    p.drawText(text, Qt::AlignRight | Qt::AlignVCenter, high_);
}

}  // namespace brenvik::analysis
