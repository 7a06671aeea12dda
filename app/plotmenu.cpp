/*
 * Runs the plot area's menu on what the press log holds, not on the fields as they now stand. The
 * log's recorded signal sets which commands are enabled. The menu is built on first request, so
 * its actions are reached through menu(). Each triggered command runs inside messageGuard, and
 * both saves go from chooseSaveFile to writeSafely, whose non-empty answer is the reason shown in
 * the box.
 */
#include "app/plotmenu.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageWriter>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>

#include "app/analysislauncher.h"
#include "core/fields.h"
#include "app/appshell.h"
#include "canvas/imagecanvas.h"
#include "app/plotarea.h"
#include "app/presslog.h"
#include "app/safewrite.h"
#include "app/unit1.h"

namespace brenvik {

namespace {

// The two-argument arg() fills both places in one pass, so a path that itself contains "%2" is
// shown unchanged.
void reportWriteFailure(const QString& path, const QString& reason)
{
    showModalBox(applicationTitle(),
                 QStringLiteral("ファイル '%1' に保存できませんでした: %2").arg(QDir::toNativeSeparators(path), reason));
}

}  // namespace

// The log and the launcher are held by reference and must outlive this object.
PlotMenu::PlotMenu(TForm1* form, const PressLog& log, AnalysisLauncher& analysis)
    : form_(form), log_(log), analysis_(analysis), menuKey_(new QShortcut(QKeySequence(Qt::Key_Menu), form))
{
    setObjectName(QStringLiteral("PlotMenu"));
    menuKey_->setContext(Qt::WindowShortcut);
    connect(menuKey_, &QShortcut::activated, this, [this] {
        PlotArea* area = form_->PaintBox1;
        popupAt(area->mapToGlobal(area->rect().center()));
    });
    // With this policy Qt emits the signal below, in the area's own coordinates, hence
    // mapToGlobal.
    form_->PaintBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(form_->PaintBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popupAt(form_->PaintBox1->mapToGlobal(pos)); });
    connect(&log_, &PressLog::recorded, this, [this] { updateActions(); });

    chooseSaveFile = [this](const QString& caption, const QString& suggested, const QString& filter) {
        return QFileDialog::getSaveFileName(form_, caption, suggested, filter);
    };
}

PlotMenu::~PlotMenu() = default;

QMenu* PlotMenu::menu()
{
    if (!menu_) {
        // Both menu_ and the parent form would delete the menu, so this object must be destroyed
        // before the form.
        menu_ = std::make_unique<QMenu>(form_);
        menu_->setObjectName(QStringLiteral("PlotMenu"));
        open_ = menu_->addAction(QStringLiteral("解析ウィンドウを開く"));
        open_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
        open_->setShortcutVisibleInContextMenu(true);
        menu_->addSeparator();
        saveCurve_ = menu_->addAction(QStringLiteral("曲線をCSVで保存..."));
        savePlot_ = menu_->addAction(QStringLiteral("グラフをPNGで保存..."));
        menu_->addSeparator();
        copy_ = menu_->addAction(QStringLiteral("結果をコピー"));
        copy_->setToolTip(QStringLiteral("Copy the seven results with their names and units, tab-separated"));
        connect(open_, &QAction::triggered, this, [this] { messageGuard(this, [this] { analysis_.openAnalysisWindow(); }); });
        connect(saveCurve_, &QAction::triggered, this, [this] { messageGuard(this, [this] { saveCurve(); }); });
        connect(savePlot_, &QAction::triggered, this, [this] { messageGuard(this, [this] { savePlot(); }); });
        connect(copy_, &QAction::triggered, this, [this] { messageGuard(this, [this] { copyResults(); }); });
        // Presses recorded before the menu existed changed nothing in updateActions, so the state
        // is caught up here.
        updateActions();
    }
    return menu_.get();
}

// The comma runs menu() first; until then the action pointers are null.
QAction* PlotMenu::openAnalysisAction() { return menu(), open_; }
QAction* PlotMenu::saveCurveAction() { return menu(), saveCurve_; }
QAction* PlotMenu::savePlotAction() { return menu(), savePlot_; }
QAction* PlotMenu::copyResultsAction() { return menu(), copy_; }

void PlotMenu::popupAt(const QPoint& globalPos)
{
    if (!form_->isEnabled()) return;  // a box is up
    menu()->popup(globalPos);
}

void PlotMenu::updateActions()
{
    if (!menu_) return;
    // Saving needs a press that has ended (it drew); copying needs one that
    // completed (it wrote the seven results).
    const bool drawn = log_.lastPress().pressed() && form_->PaintBox1->hasDrawing();
    saveCurve_->setEnabled(drawn);
    savePlot_->setEnabled(drawn);
    // After a completed press and then a failed one, this stays enabled and copies the earlier
    // results, while the CSV holds the failed press's points.
    copy_->setEnabled(log_.lastResults().has_value());
}

// --- the menu's commands ---

void PlotMenu::saveCurve()
{
    const PressRecord& press = log_.lastPress();
    if (!press.pressed()) return;
    const QString path = chooseSaveFile(QStringLiteral("曲線をCSVで保存"), QStringLiteral("iv.csv"),
                                        QStringLiteral("CSV (*.csv);;すべてのファイル (*)"));
    if (path.isEmpty()) return;
    // A point with V 0.5 and Jc 0.02 becomes the line "0.5,0.02"; a press that ended before its
    // first point gives the "V,Jc" heading alone.
    const std::string text = curveCsvText(press.points);
    const QString failure = writeSafely(path, [&](QIODevice& out) {
        // A short write counts as failure, which makes writeSafely cancel and leave an existing
        // file as it was.
        return out.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    });
    if (!failure.isEmpty()) reportWriteFailure(path, failure);
}

void PlotMenu::savePlot()
{
    // Without the hasDrawing test, canvas() below would make a new canvas, and the area would
    // count as drawn from then on.
    if (!log_.lastPress().pressed() || !form_->PaintBox1->hasDrawing()) return;
    const QString path = chooseSaveFile(QStringLiteral("グラフをPNGで保存"), QStringLiteral("iv.png"),
                                        QStringLiteral("PNG (*.png);;すべてのファイル (*)"));
    if (path.isEmpty()) return;
    const QImage image = form_->PaintBox1->canvas().image();
    const QString failure = writeSafely(path, [&](QIODevice& out) {
        // The format is named here, so the extension the user types does not choose it.
        QImageWriter writer(&out, "png");
        return writer.write(image);
    });
    if (!failure.isEmpty()) reportWriteFailure(path, failure);
}

void PlotMenu::copyResults()
{
    const auto& results = log_.lastResults();
    if (!results) return;
    // Three rows as a spreadsheet pastes them: names, units, values, each
    // cell after a tab (the values as the result fields show them).
    QStringList names, units, values;
    // The result texts and kFigureFields share one order, so index i pairs a value with its name
    // and unit.
    for (std::size_t i = 0; i < results->size(); ++i) {
        names << QLatin1String(kFigureFields[i].name);
        units << QLatin1String(kFigureFields[i].unit);
        values << QString::fromStdString((*results)[i]);
    }
    const QChar tab(QLatin1Char('\t'));
    // Tabs stand only between cells: seven results give six tabs a row, and an empty unit still
    // keeps its column.
    QGuiApplication::clipboard()->setText(names.join(tab) + QLatin1Char('\n') + units.join(tab) + QLatin1Char('\n') +
                                          values.join(tab) + QLatin1Char('\n'));
}

}  // namespace brenvik
