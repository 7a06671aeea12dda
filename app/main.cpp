// Start-up: the application object, the main window, the hidden About
// window, the event loop.  The exit status is always 0, also after an error
// during start-up, which is shown in its box first.
#include <memory>

#include "app/appshell.h"
#include "app/unit1.h"
#include "app/unit2.h"

int main(int argc, char** argv)
{
    brenvik::TApplication app(argc, argv);
    app.setWindowIcon(QIcon(QStringLiteral(":/brenvik.xpm")));

    // The application owns both windows and destroys them at the end.
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TAboutBox> about;
    try {
        form = std::make_unique<TForm1>();
        Form1 = form.get();
        about = std::make_unique<TAboutBox>();
        AboutBox = about.get();
        Form1->show();
        app.exec();
    } catch (const std::exception& error) {
        brenvik::showError(error);
    }
    AboutBox = nullptr;
    Form1 = nullptr;
    return 0;
}
