/*
 * Gives the plot area a context menu and shortcuts, and records presses for them to act on. A
 * press arrives as pressStarting, then pressCompleted or pressFailed; callbacks set at the start
 * gather points and field values in pending_, which replaces record_ when the press ends. Saving
 * works from record_ and the plot canvas, copying from lastResults_, which outlives a later
 * failure. The analysis window comes from a module loaded on request and is then told of presses
 * as they are recorded.
 */
#include "app/safewrite.h"
#include "app/plotmenu.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageWriter>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLibrary>
#include <QLineEdit>
#include <QMenu>
#include <QSaveFile>
#include <QShortcut>

#include "app/appshell.h"
#include "app/imagecanvas.h"
#include "app/plotarea.h"
#include "app/unit1.h"
#include "core/errors.h"

#ifndef BRENVIK_MODULE_RELDIR
#define BRENVIK_MODULE_RELDIR "lib/brenvik"
#endif

namespace brenvik {

namespace {

void reportWriteFailure(const QString& path, const QString& reason)
{
    // Both values go into a single arg call, which replaces the markers in one pass: a file name
    // containing "%2" is shown as it is, where chained calls would put the reason into it.
    showModalBox(applicationTitle(),
                 QStringLiteral("ファイル '%1' に保存できませんでした: %2").arg(QDir::toNativeSeparators(path), reason));
}

}  // namespace

PlotMenu::PlotMenu(TForm1* form)
    : form_(form),
      openShortcut_(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), form)),
      menuKey_(new QShortcut(QKeySequence(Qt::Key_Menu), form))
{
    setObjectName(QStringLiteral("PlotMenu"));
    openShortcut_->setContext(Qt::WindowShortcut);
    menuKey_->setContext(Qt::WindowShortcut);
    connect(openShortcut_, &QShortcut::activated, this,
            [this] { messageGuard(this, [this] { openAnalysisWindow(); }); });
    connect(menuKey_, &QShortcut::activated, this, [this] {
        PlotArea* area = form_->PaintBox1;
        popupAt(area->mapToGlobal(area->rect().center()));
    });

    // A field would take Ctrl+E as "end of line" on X11; in this window it
    // opens the analysis window wherever the focus is.
    for (QLineEdit* field : form_->findChildren<QLineEdit*>()) field->installEventFilter(this);

    form_->PaintBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(form_->PaintBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popupAt(form_->PaintBox1->mapToGlobal(pos)); });

    chooseSaveFile = [this](const QString& caption, const QString& suggested, const QString& filter) {
        return QFileDialog::getSaveFileName(form_, caption, suggested, filter);
    };
    form_->setPressObserver(this);
}

PlotMenu::~PlotMenu()
{
    // Another observer may have been installed since; only our own registration is withdrawn, so
    // that the form is not left pointing at a destroyed object.
    if (form_->pressObserver() == this) form_->setPressObserver(nullptr);
    // The window's code lives in the module, which stays loaded until exit.
    delete window_;
}

// Only the exact combination is held back: Ctrl+Shift+E still reaches the field. Swallowing the
// override query keeps the field from claiming the key.
bool PlotMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Left unaccepted, the key goes to the window's shortcuts.
        if (key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_E)) return true;
    }
    return QObject::eventFilter(watched, event);
}

// Built on first use. The closing updateActions call is needed because presses that ended earlier
// found no menu_ and so could not set the actions' states.
QMenu* PlotMenu::menu()
{
    if (!menu_) {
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
        copy_->setToolTip(QStringLiteral("Copy the seven results, tab-separated"));
        connect(open_, &QAction::triggered, this, [this] { messageGuard(this, [this] { openAnalysisWindow(); }); });
        connect(saveCurve_, &QAction::triggered, this, [this] { messageGuard(this, [this] { saveCurve(); }); });
        connect(savePlot_, &QAction::triggered, this, [this] { messageGuard(this, [this] { savePlot(); }); });
        connect(copy_, &QAction::triggered, this, [this] { messageGuard(this, [this] { copyResults(); }); });
        updateActions();
    }
    return menu_.get();
}

// The comma operator runs menu() first, so the pointer is set even when the menu has never been
// shown.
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
    const bool drawn = record_.pressed() && form_->PaintBox1->hasDrawing();
    saveCurve_->setEnabled(drawn);
    savePlot_->setEnabled(drawn);
    // A failed press leaves lastResults_ alone, so the results of an earlier success can still be
    // copied.
    copy_->setEnabled(record_.completed || lastResults_.has_value());
}

char PlotMenu::decimalMark() const { return form_->decimalMark(); }

void PlotMenu::putFieldTexts(const FieldTexts& texts)
{
    const auto fields = form_->inputFields();
    for (int i = 0; i < kFieldCount; ++i) {
        fields[i]->setText(QString::fromStdString(texts[i]));
        fields[i]->setCursorPosition(0);  // shown from its first character
    }
    form_->raise();
    form_->activateWindow();
}

QWidget* PlotMenu::mainWindow() const { return form_; }

// --- recording presses ---

void PlotMenu::pressStarting(const FieldTexts& texts, char decimalMark, StartOptions& options)
{
    // Data is gathered apart from record_, which keeps describing the previous press until this
    // one ends. The serial follows that record: after number 4, completed or failed, comes 5.
    pending_ = PressRecord{};
    pending_.serial = record_.serial + 1;
    pending_.fieldTexts = texts;
    pending_.decimalMark = decimalMark;
    pending_.points.reserve(1001);
    // The callbacks hold this object's address and write to pending_, so they are valid only while
    // this object lives and belong to the press that is starting.
    options.onPoint = [this](const CurvePoint& p) { pending_.points.push_back(p); };
    options.onField = [this](int field, double value) {
        if (field >= 0 && field < kFieldCount) pending_.fields[static_cast<std::size_t>(field)] = value;
    };
}

void PlotMenu::pressCompleted(const StartResult& result)
{
    pending_.completed = true;
    pending_.figures = result.figures;
    pending_.resultTexts = result.texts;
    lastResults_ = result.texts;
    pressEnded();
}

// Points and field values gathered before the error stay in the record, so a partial curve can
// still be saved once the plot area has a canvas.
void PlotMenu::pressFailed(const std::exception& error)
{
    pending_.completed = false;
    pending_.errorKind = errorKindName(error);
    pending_.errorMessage = error.what();
    pressEnded();
}

void PlotMenu::pressEnded()
{
    // The record is replaced first because updateActions reads it; the analysis window is notified
    // last, once record and menu agree. The blank pending_ carries nothing of this press into the
    // next.
    record_ = std::move(pending_);
    pending_ = PressRecord{};
    updateActions();
    if (window_) window_->pressRecorded();
}

// --- the menu's commands ---

void PlotMenu::saveCurve()
{
    if (!record_.pressed()) return;
    const QString path = chooseSaveFile(QStringLiteral("曲線をCSVで保存"), QStringLiteral("iv.csv"),
                                        QStringLiteral("CSV (*.csv);;すべてのファイル (*)"));
    if (path.isEmpty()) return;
    const std::string text = curveCsvText(record_.points);
    // An empty string from writeSafely counts as success, any other is the reason shown. A short
    // write makes the callback return false instead of passing as done.
    const QString failure = writeSafely(path, [&](QIODevice& out) {
        return out.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    });
    if (!failure.isEmpty()) reportWriteFailure(path, failure);
}

void PlotMenu::savePlot()
{
    if (!record_.pressed() || !form_->PaintBox1->hasDrawing()) return;
    const QString path = chooseSaveFile(QStringLiteral("グラフをPNGで保存"), QStringLiteral("iv.png"),
                                        QStringLiteral("PNG (*.png);;すべてのファイル (*)"));
    if (path.isEmpty()) return;
    const QImage image = form_->PaintBox1->canvas().image();
    const QString failure = writeSafely(path, [&](QIODevice& out) {
        // The format is named because the writer is given a device, not a file name: the output is
        // PNG whatever extension was chosen.
        QImageWriter writer(&out, "png");
        return writer.write(image);
    });
    if (!failure.isEmpty()) reportWriteFailure(path, failure);
}

void PlotMenu::copyResults()
{
    if (!lastResults_) return;
    QStringList texts;
    for (const std::string& t : *lastResults_) texts << QString::fromStdString(t);
    QGuiApplication::clipboard()->setText(texts.join(QLatin1Char('\t')));
}

// --- the analysis window ---

QStringList PlotMenu::moduleCandidates()
{
    QStringList paths;
    const QString fromEnvironment = qEnvironmentVariable("BRENVIK_ANALYSIS_MODULE");
    if (!fromEnvironment.isEmpty()) paths << fromEnvironment;
    const QString dir = QCoreApplication::applicationDirPath();
    paths << dir + QStringLiteral("/brenvik-analysis.so");  // the build tree
    // With the default directory, a program in /opt/app/bin looks for
    // /opt/app/lib/brenvik/brenvik-analysis.so; cleanPath folds the "/../" away without consulting
    // the file system.
    paths << QDir::cleanPath(dir + QStringLiteral("/../") + QStringLiteral(BRENVIK_MODULE_RELDIR) +
                             QStringLiteral("/brenvik-analysis.so"));  // installed
    return paths;
}

QWidget* PlotMenu::analysisWindow() const { return window_ ? window_->window() : nullptr; }

void PlotMenu::openAnalysisWindow()
{
    // Once created, window_ is kept and later calls only show it again. After a failure it stays
    // null, so the next call repeats the whole search.
    if (!window_) {
        QStringList tried;
        BrenvikCreateAnalysisWindow create = nullptr;
        for (const QString& path : moduleCandidates()) {
            auto library = std::make_unique<QLibrary>(path);
            if (!library->load()) {
                tried << library->errorString();
                continue;
            }
            create = reinterpret_cast<BrenvikCreateAnalysisWindow>(library->resolve(kAnalysisEntryPoint));
            if (!create) {
                tried << library->errorString();
                continue;
            }
            // The first library with the entry point ends the search; the remaining candidates are
            // not tried, even if create then returns null.
            module_ = std::move(library);
            break;
        }
        if (create) window_ = create(this, kAnalysisApiVersion);
        if (!window_) {
            if (create) tried << QStringLiteral("module version differs from the program's");
            showModalBox(applicationTitle(),
                         QStringLiteral("解析ウィンドウを開けません (analysis module not loaded):\n") +
                             tried.join(QLatin1Char('\n')));
            return;
        }
        // A press that ended before the window existed was not announced to it, so it is announced
        // now.
        if (record_.pressed()) window_->pressRecorded();
    }
    QWidget* w = window_->window();
    w->show();
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
}

}  // namespace brenvik
