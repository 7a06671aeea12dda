// The floor of the window's start-up time: a Qt Widgets program showing one
// button, timed by bench/startup-time beside Brenvik.
#include <QApplication>
#include <QPushButton>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QPushButton button(QStringLiteral("Start"));
    button.setWindowTitle(QStringLiteral("Minimal"));
    button.resize(200, 80);
    button.show();
    return app.exec();
}
