#include "app/appshell.h"

#include <QFont>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "text/fault.h"

namespace brenvik {

namespace {

class QtMessagePresenter : public MessagePresenter {
public:
    void showCritical(const QString& caption, const QString& text) override
    {
        QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);  // a field text is never markup
        box.exec();
    }
};

// The presenter of the running application; a plain box where the
// application object is not ours.
MessagePresenter& currentPresenter()
{
    if (const auto* app = dynamic_cast<TApplication*>(QCoreApplication::instance())) return app->presenter();
    static QtMessagePresenter fallback;
    return fallback;
}

}  // namespace

void setMessagePresenter(MessagePresenter* presenter)
{
    if (auto* app = dynamic_cast<TApplication*>(QCoreApplication::instance())) app->setPresenter(presenter);
}

namespace {

// The windows a box blocks, one entry per box that is up (boxes can stack:
// a box raised while another is up blocks that one too).
std::vector<std::vector<QPointer<QWidget>>>& blockedWindowSets()
{
    static std::vector<std::vector<QPointer<QWidget>>> sets;
    return sets;
}

// The user's input to a window and its controls: what a disabled window
// would refuse, and what a modal box keeps from the windows behind it.
bool isUserInput(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::Enter:  // leaving still ends a hover look
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The top-level widget an event's receiver belongs to: a widget's window,
// or the widget behind a window-system window (which gets the raw input
// first and would, for instance, give a clicked field the focus).
const QWidget* topLevelOf(const QObject* receiver)
{
    if (receiver->isWidgetType()) return static_cast<const QWidget*>(receiver)->window();
    if (receiver->isWindowType()) {
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (static_cast<const QObject*>(w->windowHandle()) == receiver) return w;
    }
    return nullptr;
}

// Keeps the user's input from the blocked windows; installed on the
// application while a box is up.  TApplication asks it before anything else
// sees an event.
class InputBlocker : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override { return blockInput(watched, event); }
};

}  // namespace

bool isInputBlocked(const QWidget* window)
{
    if (!window) return false;
    for (const auto& set : blockedWindowSets())
        for (const QPointer<QWidget>& w : set)
            if (w == window) return true;
    return false;
}

bool blockInput(QObject* receiver, QEvent* event)
{
    if (blockedWindowSets().empty() || !receiver || !isUserInput(event)) return false;
    if (!isInputBlocked(topLevelOf(receiver))) return false;
    event->accept();  // taken: nothing else acts on it
    return true;
}

void showModalBox(const QString& caption, const QString& text)
{
    QPointer<QWidget> active = QApplication::activeWindow();
    // Every visible window of ours takes no input while the box is up, but
    // is drawn as before: a window disabled by a box keeps its controls'
    // look.  (Disabling the widgets would grey them.)
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) windows.emplace_back(w);
    auto& sets = blockedWindowSets();
    sets.push_back(std::move(windows));
    InputBlocker blocker;
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(&blocker);
    // Unblock whatever happens in the box.
    struct Restore {
        std::vector<std::vector<QPointer<QWidget>>>& sets;
        QPointer<QWidget>& active;
        ~Restore()
        {
            sets.pop_back();
            if (active) active->activateWindow();
        }
    } restore{sets, active};
    // A NUL in a field's text would end the text where the box draws it;
    // show it as the visible control picture U+2400 instead.
    QString shown = text;
    shown.replace(QChar(u'\0'), QChar(0x2400));
    currentPresenter().showCritical(caption, shown);
}

QString executableFileName(const QString& executablePath)
{
    return executablePath.mid(executablePath.lastIndexOf(QLatin1Char('/')) + 1);
}

QString applicationTitle(const QString& executablePath)
{
    QString name = executableFileName(executablePath);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) name.truncate(dot);
    if (name.isEmpty()) return name;
    // The first character (a whole code point) keeps its case.
    const qsizetype first = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(first) + name.mid(first).toLower();
}

QString applicationTitle() { return applicationTitle(QCoreApplication::applicationFilePath()); }

void showError(const std::exception& error)
{
    // The whole message, also past a NUL from a field.
    const QString text = QString::fromStdString(errorBoxText(faultMessage(error)));
    showModalBox(applicationTitle(), text);
}

void handleError(QObject* /*sender*/, const std::exception& error)
{
    // End a drag or a button press in progress.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    if (dynamic_cast<const EAbort*>(&error)) return;
    showError(error);
}

void messageGuard(QObject* sender, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        handleError(sender, error);
    } catch (...) {
        handleError(sender, Exception("Unknown error"));
    }
}

void BoxMathErrorReporter::reportMathError(const MathErrorRecord& record)
{
    showModalBox(executableFileName(QCoreApplication::applicationFilePath()),
                 QString::fromStdString(mathErrorText(record)));
}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), defaultPresenter_(std::make_unique<QtMessagePresenter>()),
      presenter_(defaultPresenter_.get())
{
    // Closing the main window ends the program, whatever else is visible.
    setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication() = default;

void TApplication::setPresenter(MessagePresenter* presenter)
{
    presenter_ = presenter ? presenter : defaultPresenter_.get();
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    // Before the toolkit acts on an event (a press gives a field the focus
    // before any filter sees it): windows behind a box take no input.
    if (blockInput(receiver, event)) return true;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        handleError(receiver, error);
        return true;
    } catch (...) {
        handleError(receiver, Exception("Unknown error"));
        return true;
    }
}

}  // namespace brenvik
