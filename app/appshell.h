// The application shell: the title, the error boxes, the runtime's
// exponential report box, and the guard that turns an error escaping an
// event handler into an error box.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

#include "core/errors.h"
#include "core/matherror.h"

namespace brenvik {

// Where the program's boxes are shown.  The default shows a critical
// message box with one "OK" button and waits; tests install their own.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual void showCritical(const QString& caption, const QString& text) = 0;
};

// Sets the running TApplication's presenter; nullptr restores the default.
void setMessagePresenter(MessagePresenter* presenter);

// A box modal to the whole program: every visible window of ours takes no
// input (mouse, keys, wheel, touch) while it is up, yet keeps its look; then
// the window that was active is made active again.  A NUL in the text is
// shown as U+2400.
void showModalBox(const QString& caption, const QString& text);

// Whether a box that is up keeps the user's input from `window`.
bool isInputBlocked(const QWidget* window);

// Takes `event` when it is the user's input to a window a box blocks; true
// when it was taken.  The application object asks this first.
bool blockInput(QObject* receiver, QEvent* event);

// The executable's file name (after the last "/"), cut at its first ".",
// all but the first character lower-cased: CELLSIM.EXE -> Cellsim.
QString applicationTitle(const QString& executablePath);
QString applicationTitle();  // of the running program, read afresh

// The executable's file name as it is, extension and case kept.
QString executableFileName(const QString& executablePath);

void showError(const std::exception& error);
void handleError(QObject* sender, const std::exception& error);

// Runs an event handler; an error escaping it goes to handleError and the
// program carries on with the next event.
void messageGuard(QObject* sender, const std::function<void()>& handler);

// Shows the runtime's report box ("exp: OVERFLOW error") for the first
// overflowing exponential of a press; the computation then goes on.
class BoxMathErrorReporter : public MathErrorReporter {
public:
    void reportMathError(const MathErrorRecord& record) override;
};

// The application object: a backstop guard around every event, so that no
// error object ever unwinds through the toolkit's event loop; and the place
// where the program's boxes are shown.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;
    bool notify(QObject* receiver, QEvent* event) override;

    MessagePresenter& presenter() const { return *presenter_; }
    // nullptr restores the default presenter (a critical message box).
    void setPresenter(MessagePresenter* presenter);

private:
    std::unique_ptr<MessagePresenter> defaultPresenter_;
    MessagePresenter* presenter_;
};

}  // namespace brenvik
