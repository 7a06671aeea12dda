#include "app/appshell.h"

#include <QFont>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "command/errortext.h"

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

void showModalBox(const QString& caption, const QString& text)
{
    QPointer<QWidget> active = QApplication::activeWindow();
    // Disabling a window takes the focus from its control; remember it so
    // that the user carries on where they were.
    struct Disabled {
        QPointer<QWidget> window, focus;
    };
    std::vector<Disabled> disabled;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isEnabled()) {
            disabled.push_back({w, w->focusWidget()});
            w->setEnabled(false);
        }
    }
    // Re-enable whatever happens in the box.
    struct Restore {
        std::vector<Disabled>& windows;
        QPointer<QWidget>& active;
        ~Restore()
        {
            for (const Disabled& d : windows) {
                if (!d.window) continue;
                d.window->setEnabled(true);
                if (d.focus) d.focus->setFocus();
            }
            if (active) active->activateWindow();
        }
    } restore{disabled, active};
    currentPresenter().showCritical(caption, text);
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
    const QString text = QString::fromStdString(errorBoxText(error.what()));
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
