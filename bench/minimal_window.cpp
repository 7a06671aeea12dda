// The yardstick of bench/startup-time: the smallest Qt Widgets program with
// a window of the main window's title and size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("Form1"));
    w.resize(688, 445);
    w.show();
    return app.exec();
}
