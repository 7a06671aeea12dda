// Start-up: the application object, the main window, the hidden About
// window, the event loop.  The exit status is 0, also after an error
// during start-up, which is shown in its box first.  Without a display it
// says so in one line and exits with 1 (the toolkit would abort).
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

#include "app/appshell.h"
#include "app/display.h"
#include "app/startup.h"

int main(int argc, char** argv)
{
    if (!brenvik::displayAvailable()) {
        std::fputs("no display: set DISPLAY, or use brenvik-cli\n", stderr);
        return 1;
    }
    brenvik::TApplication app(argc, argv);
    app.setWindowIcon(QIcon(QStringLiteral(":/brenvik.xpm")));
    // Qt's own dialogs (file choosers, a field's menu) in Japanese under a
    // Japanese locale, as the windows are; the windows' own texts stay.
    QTranslator qtTexts;
    if (QLocale().language() == QLocale::Japanese &&
        qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);

    try {
        // The windows live until the event loop ends.
        const brenvik::AppWindows windows = brenvik::createAppWindows();
        windows.form->show();
        app.exec();
    } catch (const std::exception& error) {
        brenvik::showError(error);
    }
    return 0;
}
