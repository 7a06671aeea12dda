// TForm1, the main window: seven input fields, Start, seven result fields,
// the plot area and the title label that opens the About window.
//
// The layout is data (Unit1.ui); this class only wires the three handlers.
// The computation lives in the Start command, the drawing in the plot.
#pragma once

#include <QScrollArea>
#include <array>

#include "ui_Unit1.h"

class QLineEdit;
class TAboutBox;
namespace brenvik {
class PressObserver;
}

class TForm1 : public QScrollArea, public Ui_TForm1 {
    Q_OBJECT
public:
    explicit TForm1(QWidget* owner = nullptr);

    void FormCreate(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Label22Click(QObject* Sender);

    // The decimal separator of both conversions, from the regional settings.
    char decimalMark() const { return decimalMark_; }
    void setDecimalMark(char mark) { decimalMark_ = mark; }

    // The About window the title label opens; not owned.
    void setAboutBox(TAboutBox* about) { aboutBox_ = about; }
    TAboutBox* aboutBox() const { return aboutBox_; }

    // Sees every press (see pressobserver.h); not owned.
    void setPressObserver(brenvik::PressObserver* o) { pressObserver_ = o; }
    brenvik::PressObserver* pressObserver() const { return pressObserver_; }

    std::array<QLineEdit*, 7> inputFields() const;
    std::array<QLineEdit*, 7> resultFields() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Accessible names and descriptions of the fields, Start and the plot.
    void describeControls();
    QWidget* client_;
    TAboutBox* aboutBox_ = nullptr;
    brenvik::PressObserver* pressObserver_ = nullptr;
    char decimalMark_;
    bool labelPressed_ = false;
};

// The main window, filled in by start-up (see startup.h).
extern TForm1* Form1;
