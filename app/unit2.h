// TAboutBox, the About window: a picture, the name, the version, a credit
// and a line on what the program does.  Shown modelessly by a click on the
// main window's title; OK, Enter or the close box hide it, never destroy it.
#pragma once

#include <QDialog>
#include <QMargins>

#include "ui_Unit2.h"

class TAboutBox : public QDialog, public Ui_TAboutBox {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* owner = nullptr);

    void OKButtonClick(QObject* Sender);

    // The main window: its frame estimates this window's until the window
    // manager has told this one's, and it gets the activation back when this
    // window hides.
    void setMainWindow(QWidget* main) { mainWindow_ = main; }

    // Showing centres the window's outer frame on the primary screen the
    // first time only; later showings leave it where it was hidden.
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;

private:
    bool placed_ = false;
    bool recentre_ = false;    // centre again once the frame is known
    QMargins estimatedFrame_;  // the frame the first centring assumed
    QWidget* mainWindow_ = nullptr;
};

// The About window, filled in by start-up (see startup.h).
extern TAboutBox* AboutBox;
