// The "Family" tab: the parameter and range of a family of reference
// curves, its colour scale, and the slider over its range.
#pragma once

#include <QWidget>

#include "analysis/family.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace brenvik::analysis {

class ColourScale;

class FamilyPanel : public QWidget {
    Q_OBJECT
public:
    explicit FamilyPanel(QWidget* parent = nullptr);

    // The range as typed: the parameter's index (kFamilyParameterCount of
    // them), from, to, count, logarithmic.
    int parameter() const;
    QString fromText() const;
    QString toText() const;
    QString countText() const;
    bool logarithmic() const;

    // A family drawn over `range`: its colour scale, the slider on.
    void showFamily(const FamilyRange& range);
    // No family: no scale, the slider off.
    void clearFamily();
    bool sliderEnabled() const;
    int sliderPosition() const;
    // Moves the slider as a drag would (sliderMoved follows).
    void setSliderPosition(int position);
    void setSliderValueText(const QString& text);
    // The range entries (the parameter too) at `range`, numbers written
    // with `decimalMark`.
    void setRangeTexts(const FamilyRange& range, char decimalMark);
    // The note that the family was drawn around an earlier cell.
    void setStale(bool stale);
    bool stale() const;

signals:
    void drawRequested();
    void clearRequested();
    void sliderMoved(int position);
    void parameterChosen(int parameter);

private:
    QComboBox* parameter_;
    QLineEdit* from_;
    QLineEdit* to_;
    QLineEdit* count_;
    QCheckBox* log_;
    ColourScale* scale_;
    QSlider* slider_;
    QLabel* sliderValue_;
    QLabel* stale_;
};

}  // namespace brenvik::analysis
