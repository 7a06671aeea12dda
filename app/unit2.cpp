#include "app/unit2.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "app/captions.h"
#include "canvas/windowfont.h"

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

// The top-left that centres a window whose outer frame is `frame` on the
// primary screen (never left of or above the screen's corner).
static QPoint centredOnScreen(const QSize& frame)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QRect s = screen->geometry();
    return {s.x() + std::max(0, (s.width() - frame.width()) / 2),
            s.y() + std::max(0, (s.height() - frame.height()) / 2)};
}

void TAboutBox::setVisible(bool visible)
{
    if (visible == isVisible()) return;
    if (visible && !placed_ && QGuiApplication::primaryScreen()) {
        placed_ = true;
        // Centre the outer frame.  A window manager tells a window its frame
        // only after mapping it, so the first placement estimates the frame
        // from the main window's decorations (the title bar is alike; the
        // bottom border may differ: 5 px for a resizable window, 1 px for
        // this one under openbox), and the frame, once known, centres it
        // again: a jump of a few pixels at most.  (Creating the native
        // window early to ask would make the position count without the
        // frame, a jump of a whole title bar.)
        QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        if (frame.isNull() && mainWindow_ && mainWindow_->isVisible() && mainWindow_->windowHandle())
            frame = mainWindow_->windowHandle()->frameMargins();
        estimatedFrame_ = frame;
        recentre_ = !windowHandle() || windowHandle()->frameMargins().isNull();
        move(centredOnScreen(size().grownBy(frame)));
    }
    if (!visible) recentre_ = false;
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

bool TAboutBox::event(QEvent* event)
{
    // After the first showing the window manager reports the frame: it
    // reparents the window into its frame, which moves it, and the platform
    // reads the frame's extents afresh after each move.  Centre on that frame
    // once.
    if (recentre_ && isVisible() && windowHandle()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::WindowActivate: {
            const QMargins frame = windowHandle()->frameMargins();
            if (!frame.isNull()) {
                recentre_ = false;
                if (frame != estimatedFrame_) move(centredOnScreen(size().grownBy(frame)));
            }
            break;
        }
        default:
            break;
        }
    }
    return QDialog::event(event);
}
