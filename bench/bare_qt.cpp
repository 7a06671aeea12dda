// The floor of brenvik-cli's fixed cost: a program that links the same Qt
// libraries (Core and Gui) and only creates a QCoreApplication.
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return 0;
}
