// The "Cell model" tab: the model beyond the main window's seven fields —
// single or two diode (Jo2, n2), Bishop's breakdown (B, VBR, M) and how far
// into reverse bias the curves run — read into a CellPhysics on Apply.
// B = 0, the single-diode model and no reverse bias: the curves of the
// seven fields alone.
#pragma once

#include <QWidget>

#include "analysis/physics.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace brenvik::analysis {

class PhysicsPanel : public QWidget {
    Q_OBJECT
public:
    explicit PhysicsPanel(char decimalMark, QWidget* parent = nullptr);

    // The entries as a model, or why not (the entries named as the tab
    // labels them).
    Result<CellPhysics, Message> physics(char decimalMark) const;
    bool twoDiode() const;
    void setTwoDiode(bool on);
    // A fit's second diode: the two-diode model with these texts.
    void setSecondDiodeTexts(const QString& Jo2, const QString& n2);
    // The entries, for tests: Jo2, n2, B, VBR, M, lowest voltage.
    enum Entry { Jo2, N2, Factor, Voltage, Exponent, Lowest, kEntries };
    QLineEdit* entry(Entry e) const { return entries_[e]; }
    void setReverse(bool on);

signals:
    void applyRequested();

private:
    QComboBox* model_;
    QCheckBox* reverse_;
    QLineEdit* entries_[kEntries];
    void enableEntries();
};

}  // namespace brenvik::analysis
