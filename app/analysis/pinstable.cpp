/*
 * Shows the last press and the pins as a table whose cells are computed from the analysis model
 * when asked for; only the headers are stored. Row 0 is the last press and row r the pin r - 1, a
 * shift that data, the Delete key and the remove buttons all have to apply. The view changes no
 * pins itself: it emits removeRequested with a pin's number. After the pins or the press change,
 * PinsTable::refresh has to be called, which resets the table, restores selection and current
 * cell, and makes the remove buttons anew.
 */
#include "app/analysis/pinstable.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <set>
#include <QToolButton>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "app/analysis/chartstyle.h"
#include "app/analysis/describe.h"
#include "app/analysis/translations.h"
#include "text/fault.h"

namespace brenvik::analysis {

namespace {

QString number(double v) { return std::isfinite(v) ? QString::number(v, 'g', 7) : QStringLiteral("—"); }
// A figure that is absent leaves its cell empty, while one that is present but not finite shows
// the dash.
QString number(const std::optional<double>& v) { return v ? number(*v) : QString(); }

}  // namespace

// Names a pin by its number and what sets it apart: "#3 (kind)" for a press that gave no cell, "#3
// start-up values" when nothing differs, and the diode model before the values when the pin has a
// model text.
QString pinLabel(const Pin& pin)
{
    if (!pin.cell) return QStringLiteral("#%1 (%2)").arg(pin.number).arg(QString::fromStdString(pin.press.errorKind));
    const QString values =
        pin.differences.empty() ? PinsTableModel::tr("start-up values") : QString::fromStdString(pin.differences);
    if (pin.model.empty()) return QStringLiteral("#%1 %2").arg(pin.number).arg(values);
    const QString model = pin.physics.twoDiode() ? PinsTableModel::tr("two-diode") : PinsTableModel::tr("single-diode");
    // All three are filled in one pass, so a percent sign followed by a digit in the values is not
    // taken for a place to fill.
    return QStringLiteral("#%1 %2 %3").arg(QString::number(pin.number), model, values);
}

PinsTableModel::PinsTableModel(const AnalysisModel& model, QObject* parent) : QAbstractTableModel(parent), model_(model)
{
    // The headers are appended in column order, because headerData looks them up by section
    // number.
    headers_ << QString() << tr("Curve");
    // The legacy figures in kFigureFields order, then the reference ones.
    const QString legacy[] = {tr("Voc [V]"), tr("Isc [A]"), tr("Pmax [W]"), tr("FF"),
                              tr("efficiency [%]"), tr("Roc [Ω]"), tr("Rsc [Ω]")};
    // Stops the build when a figure is added on one side only. It compares the counts, not the
    // order.
    static_assert(std::size(legacy) == kFigureFields.size());
    for (const QString& f : legacy) headers_ << tr("legacy %1").arg(f);
    headers_ << tr("Error");
    for (const QString& f : {tr("Voc [V]"), tr("Isc [A]"), tr("Vmp [V]"), tr("Pmax [W]"), tr("FF"), tr("efficiency [%]")})
        headers_ << tr("reference %1").arg(f);
}

void PinsTableModel::refresh()
{
    // Nothing has to be copied between the two calls, as data reads the model directly; the reset
    // makes the views ask again.
    beginResetModel();
    endResetModel();
}

int PinsTableModel::rowCount(const QModelIndex& parent) const
{
    // One row more than there are pins, so two pins give three rows. A valid parent has no
    // children, since the table is flat.
    return parent.isValid() ? 0 : static_cast<int>(model_.pins().size()) + 1;
}

int PinsTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant PinsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount) return {};
    // Row 0 is the last press, row r the pin r - 1.
    const Pin* pin = index.row() > 0 ? &model_.pins()[static_cast<std::size_t>(index.row() - 1)] : nullptr;
    const PressRecord& press = pin ? pin->press : model_.press();
    const int column = index.column();
    // The colour goes by the pin's number, not its row, so a pin keeps it when one above is
    // removed.
    if (role == Qt::ForegroundRole && pin && column == kNameColumn) return pinStyle(pin->number).colour;
    // A press not yet made is no failure, so before the first Start the Error cell stays empty.
    const bool failed = press.pressed() && !press.completed;
    // The cell shows the kind of error only; the full message is in its tooltip.
    if (role == Qt::ToolTipRole && column == kErrorColumn && failed && !press.errorKind.empty())
        return QString::fromStdString(press.errorMessage);
    if (role != Qt::DisplayRole) return {};
    if (column == kRemoveColumn) return QString();
    if (column == kNameColumn) {
        if (pin) return pinLabel(*pin);
        return press.pressed() ? tr("current (last Start)") : tr("current (no Start yet: start-up values)");
    }
    if (column < kErrorColumn)
        return press.completed ? QString::fromStdString(press.resultTexts[column - kLegacyFigureColumn]) : QString();
    // The kind in plain words ("a division by zero"), never its internal name.
    if (column == kErrorColumn) return failed ? messageString(faultKindWords(press.errorKind)) : QString();
    // Only the reference columns are left here. Their figures do not depend on the press having
    // completed, so they can stand beside an error.
    const ReferenceFigures& f = (pin ? pin->reference : model_.reference()).figures;
    // Must keep the order of the reference headers: kReferenceColumn + 2, for one, is Vmp.
    const std::optional<double> values[kReferenceFigureCount] = {f.Voc, f.Isc, f.Vmp, f.Pmax, f.FF, f.efficiency};
    return number(values[column - kReferenceColumn]);
}

QVariant PinsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
    if (role == Qt::DisplayRole) return headers_[section];
    // The explanation hangs on the first column of each group only.
    if (role == Qt::ToolTipRole && section == kLegacyFigureColumn) return tr("legacy = the figures of the Start command");
    if (role == Qt::ToolTipRole && section == kReferenceColumn) return tr("reference = the exact figures");
    return {};
}

PinsTable::PinsTable(const AnalysisModel& model, QWidget* parent)
    : QTableView(parent), model_(model), table_(new PinsTableModel(model, this))
{
    setModel(table_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);  // one Tab stop: the arrows walk the cells
    verticalHeader()->hide();
    describe(this, tr("Curves and figures"),
             tr("One row for the last press and one per pin: remove button, name, legacy and reference figures; Delete "
                "removes the pin of the current row, Ctrl+Z brings back the last removed pin, Ctrl+C copies the "
                "selection with its headers"));
}

bool PinsTable::event(QEvent* event)
{
    // Ctrl+C here copies the selection, not the window's chart picture.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // Accepting the override makes Qt deliver Ctrl+C as an ordinary key press, which
        // keyPressEvent then turns into the copy.
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

QString PinsTable::selectionText() const
{
    // The rows and columns that hold a selected cell, in table order, under
    // their headers; a cell not selected in them stays empty.
    std::set<int> rows, columns;
    for (const QModelIndex& i : selectionModel()->selectedIndexes()) {
        rows.insert(i.row());
        // The button column has no text to copy. When nothing else is selected, the column set
        // stays empty and so does the result.
        if (i.column() != PinsTableModel::kRemoveColumn) columns.insert(i.column());
    }
    if (columns.empty()) return {};
    const QChar tab(QLatin1Char('\t'));
    QStringList header;
    for (int c : columns) header << table_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    QString text = header.join(tab) + QLatin1Char('\n');
    for (int r : rows) {
        QStringList cells;
        for (int c : columns) {
            const QModelIndex i = table_->index(r, c);
            // With cells (0, 1) and (2, 3) selected, the text has rows 0 and 2 under columns 1 and
            // 3, each with one empty cell.
            cells << (selectionModel()->isSelected(i) ? table_->data(i).toString() : QString());
        }
        text += cells.join(tab) + QLatin1Char('\n');
    }
    return text;
}

void PinsTable::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        const QString text = selectionText();
        // With nothing to copy the clipboard keeps what it had.
        if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
        event->accept();
        return;
    }
    // The row is -1 without a current cell and 0 for the last press; neither can be removed, hence
    // the lower bound of 1 below.
    const int row = currentIndex().row();
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && row >= 1 &&
        row <= static_cast<int>(model_.pins().size())) {
        // Row 2 stands for pins()[1]. The request carries the pin's own number, which stays right
        // when rows move.
        emit removeRequested(model_.pins()[static_cast<std::size_t>(row - 1)].number);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void PinsTable::refresh()
{
    // The selection and the current cell stay where they were, by place, as
    // long as their row is still there.
    std::vector<std::pair<int, int>> selected;
    // Taken down before the reset, which clears the selection and makes every QModelIndex invalid;
    // plain row and column numbers outlast it.
    for (const QModelIndex& i : selectionModel()->selectedIndexes()) selected.emplace_back(i.row(), i.column());
    const QModelIndex current = currentIndex();
    const int currentRow = current.row(), currentColumn = current.column();
    table_->refresh();  // also drops the remove buttons of the rows before
    for (const auto& [row, column] : selected)
        if (row < table_->rowCount()) selectionModel()->select(table_->index(row, column), QItemSelectionModel::Select);
    // By place means that when the pin in row 2 of 4 rows goes, the current cell lands on the pin
    // that moved up into row 2, so Delete can be pressed again. If the last row was current and
    // went, there is no current cell. NoUpdate leaves the selection just restored as it is.
    if (currentRow >= 0 && currentRow < table_->rowCount())
        selectionModel()->setCurrentIndex(table_->index(currentRow, currentColumn), QItemSelectionModel::NoUpdate);
    const auto& pins = model_.pins();
    for (int r = 0; r < static_cast<int>(pins.size()); ++r) {
        // Captured by value in the button's handler, so a click needs no reference into the pins.
        const int number = pins[static_cast<std::size_t>(r)].number;
        auto* remove = new QToolButton;
        remove->setText(QStringLiteral("×"));
        remove->setFocusPolicy(Qt::NoFocus);  // the table's Delete key does it from the keyboard
        describe(remove, tr("Remove pin %1").arg(number), tr("Remove this pin (Ctrl+Z brings it back)"));
        connect(remove, &QToolButton::clicked, this, [this, number] { emit removeRequested(number); });
        // One row further down than the pin's index, because of the last press in row 0. The view
        // takes ownership of the button and deletes it at the next reset.
        setIndexWidget(table_->index(r + 1, PinsTableModel::kRemoveColumn), remove);
    }
    // Comes last, when the new texts and buttons are in place to be measured.
    resizeColumnsToContents();
}

}  // namespace brenvik::analysis
