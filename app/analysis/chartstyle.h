// How the analysis chart draws each kind of series, and its axis ticks.
//
// One palette in which every kind is told apart by colour and by form, and
// that stays apart for the common colour-vision deficiencies: the exact
// reference a black dashed line; the legacy points grey dots (points, as
// the press computed them); measured points hollow markers; the fit a
// magenta line; the slider a cyan line; pins from a qualitative set
// (Okabe & Ito 2008; Tol 2021, "bright"/"muted") that holds no orange,
// brown or yellow, because those belong to the family, whose sequential
// scale runs from light orange to dark brown (light to dark, so it also
// reads in grey).
#pragma once

#include <QColor>
#include <QWidget>
#include <Qt>

#include "analysis/axes.h"  // niceStep, stepDecimals

namespace brenvik::analysis {

struct LineStyle {
    QColor colour;
    qreal width;  // px
    Qt::PenStyle style;
};

namespace palette {
inline const QColor kReference{0x00, 0x00, 0x00};
inline const QColor kLegacy{0x80, 0x80, 0x80};
inline const QColor kMeasured{0x33, 0x33, 0x33};
inline const QColor kFit{0xEE, 0x33, 0x77};
inline const QColor kSlider{0x33, 0xBB, 0xEE};
inline const QColor kMaximumPower{0x00, 0x00, 0x00};
// Power curves: the curve's own colour, dotted, this wide in px; the legacy
// points' a wide line of their grey under the reference's, as their dots
// lie under its current curve.
inline constexpr qreal kPowerWidth = 1.5;
inline constexpr qreal kLegacyPowerWidth = 3.5;
}  // namespace palette

inline constexpr int kPinColours = 6;
// Pin `number` (1, 2, ...): colours cycle every kPinColours pins, and each
// cycle draws with another dash pattern, so that pins 1 and 7 still differ.
LineStyle pinStyle(int number);

// The family's sequential scale at t in [0, 1] (clamped): light orange at
// the range's start, dark brown at its end.
QColor familyColour(double t);

// The colour bar of a family, with its first and last value.
class ColourScale : public QWidget {
    Q_OBJECT
public:
    explicit ColourScale(QWidget* parent = nullptr);
    void setRange(const QString& low, const QString& high, const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString low_, high_, title_;
};

}  // namespace brenvik::analysis
