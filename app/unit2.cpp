#include "app/unit2.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <algorithm>

#include "app/captions.h"
#include "app/windowfont.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner)
{
    Q_INIT_RESOURCE(resources);  // the pictures live in a static library
    setupUi(this);
    setFont(brenvik::windowFont());
    // A plain top-level window with a close box only: a Qt::Dialog would be
    // made transient for the application and kept above the main window.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(298, 213);
    growLabelsToCaptions(Panel1);

    // A 1-pixel lowered outer bevel around a 1-pixel raised inner one.
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    auto* inner = new QFrame(Panel1);
    inner->setFrameStyle(QFrame::Panel | QFrame::Raised);
    inner->setLineWidth(1);
    inner->setGeometry(1, 1, Panel1->width() - 2, Panel1->height() - 2);
    inner->lower();
    inner->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Stretched unevenly to 65 x 57, without smoothing (a label's own
    // scaling would smooth it).
    ProgramIcon->setPixmap(QPixmap(QStringLiteral(":/programicon.xpm"))
                               .scaled(ProgramIcon->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(OKButton); });
}

void TAboutBox::OKButtonClick(QObject* /*Sender*/)
{
    setVisible(false);
}

void TAboutBox::setVisible(bool visible)
{
    if (visible == isVisible()) return;
    if (visible && !placed_) {
        placed_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // The outer frame's size; before the first showing the window
            // manager has not told us its frame, so estimate it from the
            // main window's, which has the same decorations.
            QSize frame = size();
            if (mainWindow_ && mainWindow_->isVisible())
                frame += mainWindow_->frameGeometry().size() - mainWindow_->geometry().size();
            const QRect s = screen->geometry();
            move(s.x() + std::max(0, (s.width() - frame.width()) / 2),
                 s.y() + std::max(0, (s.height() - frame.height()) / 2));
        }
    }
    const bool wasActive = isActiveWindow();
    QDialog::setVisible(visible);
    if (visible) {
        activateWindow();
        raise();
        OKButton->setFocus();
    } else if (wasActive && mainWindow_ && mainWindow_->isVisible()) {
        mainWindow_->activateWindow();
    }
}
