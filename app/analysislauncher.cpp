/*
 * Loads the analysis module on demand, keeps its single window, and acts as that window's host.
 * The shortcut leads to openAnalysisWindow, which calls loadWindow until a window exists and from
 * then on just raises it. Each new press is announced to the window through pressRecorded; in
 * return the host interface lets it read the last press and fill the main form's fields.
 */
#include "app/analysislauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLibrary>
#include <QLineEdit>
#include <QShortcut>

#include "app/appshell.h"
#include "app/presslog.h"
#include "app/unit1.h"

#ifndef BRENVIK_MODULE_RELDIR
// Taken relative to the parent of the program's folder: a program in /opt/x/bin looks in
// /opt/x/lib/brenvik. The build can define another folder.
#define BRENVIK_MODULE_RELDIR "lib/brenvik"
#endif

namespace brenvik {

AnalysisLauncher::AnalysisLauncher(TForm1* form, const PressLog& log)
    : form_(form), log_(log), openShortcut_(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), form))
{
    setObjectName(QStringLiteral("AnalysisLauncher"));
    openShortcut_->setContext(Qt::WindowShortcut);
    connect(openShortcut_, &QShortcut::activated, this,
            [this] { messageGuard(this, [this] { openAnalysisWindow(); }); });
    // A field would take Ctrl+E as "end of line" on X11; in this window it
    // opens the analysis window wherever the focus is.
    for (QLineEdit* field : form_->findChildren<QLineEdit*>()) field->installEventFilter(this);
    // Presses recorded before the window exists are passed over here; openAnalysisWindow makes up
    // for them.
    connect(&log_, &PressLog::recorded, this, [this] {
        if (window_) window_->pressRecorded();
    });
}

// The body runs before the members are destroyed, so module_ and the host's members still exist
// while the window is deleted.
AnalysisLauncher::~AnalysisLauncher()
{
    // The window's code lives in the module, which stays loaded until exit.
    delete window_;
}

bool AnalysisLauncher::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends this event before the key press, and a widget that accepts it gets the key as
    // ordinary input. Returning true keeps it from the field.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Left unaccepted, the key goes to the window's shortcuts.
        if (key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_E)) return true;
    }
    return QObject::eventFilter(watched, event);
}

const PressRecord& AnalysisLauncher::lastPress() const { return log_.lastPress(); }

char AnalysisLauncher::decimalMark() const { return form_->decimalMark(); }

void AnalysisLauncher::putFieldTexts(const FieldTexts& texts)
{
    const auto fields = form_->inputFields();
    for (int i = 0; i < kFieldCount; ++i) {
        fields[i]->setText(QString::fromStdString(texts[i]));
        fields[i]->setCursorPosition(0);  // shown from its first character
    }
    form_->raise();
    form_->activateWindow();
}

QWidget* AnalysisLauncher::mainWindow() const { return form_; }

QStringList AnalysisLauncher::moduleCandidates()
{
    QStringList paths;
    const QString fromEnvironment = qEnvironmentVariable("BRENVIK_ANALYSIS_MODULE");
    // Tried first, so the variable can override both standard places.
    if (!fromEnvironment.isEmpty()) paths << fromEnvironment;
    const QString dir = QCoreApplication::applicationDirPath();
    paths << dir + QStringLiteral("/brenvik-analysis.so");  // the build tree
    paths << QDir::cleanPath(dir + QStringLiteral("/../") + QStringLiteral(BRENVIK_MODULE_RELDIR) +
                             QStringLiteral("/brenvik-analysis.so"));  // installed
    return paths;
}

QWidget* AnalysisLauncher::analysisWindow() const { return window_ ? window_->window() : nullptr; }

AnalysisWindowHandle* AnalysisLauncher::loadWindow(QStringList* tried)
{
    BrenvikCreateAnalysisWindow create = nullptr;
    for (const QString& path : moduleCandidates()) {
        auto library = std::make_unique<QLibrary>(path);
        if (!library->load()) {
            *tried << library->errorString();
            continue;
        }
        // A library that loads but lacks the entry point counts as a failure too, and the search
        // goes on.
        create = reinterpret_cast<BrenvikCreateAnalysisWindow>(library->resolve(kAnalysisEntryPoint));
        if (!create) {
            *tried << library->errorString();
            continue;
        }
        // Kept only once the entry point is found; libraries of failed candidates are dropped at
        // the end of their round.
        module_ = std::move(library);
        break;
    }
    if (!create) return nullptr;
    // The search is over by now: a module that refuses the version gives nullptr, and later
    // candidates are not tried.
    AnalysisWindowHandle* window = create(this, kAnalysisApiVersion);
    if (!window) *tried << QStringLiteral("module version differs from the program's");
    return window;
}

void AnalysisLauncher::openAnalysisWindow()
{
    // After a failure window_ stays null, so the next call searches again.
    if (!window_) {
        QStringList tried;
        window_ = loadWindow(&tried);
        if (!window_) {
            showModalBox(applicationTitle(),
                         QStringLiteral("解析ウィンドウを開けません (analysis module not loaded):\n") +
                             tried.join(QLatin1Char('\n')));
            return;
        }
        // Tells a new window about a press made before it was opened; without this it would wait
        // for the next one.
        if (log_.lastPress().pressed()) window_->pressRecorded();
    }
    QWidget* w = window_->window();
    w->show();
    // show() alone leaves a minimized window minimized.
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
}

}  // namespace brenvik
