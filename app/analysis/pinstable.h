// The "Curves and figures" tab: one row for the last press and one per pin
// (remove button, name, the seven legacy figures, the press's error, six
// reference figures), a table model over the AnalysisModel and its view.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include "analysis/analysismodel.h"
#include "core/fields.h"

namespace brenvik::analysis {

// A pin's name as the window shows it: "#2 Rs = 20 Ω", "#1 start-up values",
// "#3 (EZeroDivide)".
QString pinLabel(const Pin& pin);

class PinsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Columns: the remove button and the name first, then the figures.
    static constexpr int kRemoveColumn = 0;
    static constexpr int kNameColumn = 1;
    static constexpr int kLegacyFigureColumn = 2;  // first of the seven legacy figures
    static constexpr int kErrorColumn = kLegacyFigureColumn + kFieldCount;
    static constexpr int kReferenceColumn = kErrorColumn + 1;  // Voc, Isc, Vmp, Pmax, FF, efficiency
    static constexpr int kReferenceFigureCount = 6;
    static constexpr int kColumnCount = kReferenceColumn + kReferenceFigureCount;

    explicit PinsTableModel(const AnalysisModel& model, QObject* parent = nullptr);
    // The AnalysisModel's press or pins changed: every row anew.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const AnalysisModel& model_;
    QStringList headers_;
};

class PinsTable : public QTableView {
    Q_OBJECT
public:
    explicit PinsTable(const AnalysisModel& model, QWidget* parent = nullptr);
    PinsTableModel* tableModel() const { return table_; }
    // New rows, a remove button on each pin's, columns fitted to the texts.
    void refresh();

    // The selected cells as a spreadsheet pastes them: the headers of
    // their columns, then their rows, tab-separated ("" when none).
    QString selectionText() const;

signals:
    void removeRequested(int pinNumber);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const AnalysisModel& model_;
    PinsTableModel* table_;
};

}  // namespace brenvik::analysis
