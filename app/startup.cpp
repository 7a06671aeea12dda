/*
 * Makes the windows and their helpers in order of dependence, since each helper is given objects
 * that must already exist.
 */
#include "app/startup.h"

namespace brenvik {

AppWindows::~AppWindows()
{
    // After a move, form and about are null here, so globals naming live windows stay set.
    if (Form1 == form.get()) Form1 = nullptr;
    if (AboutBox == about.get()) AboutBox = nullptr;
}

AppWindows createAppWindows()
{
    AppWindows w;
    w.form = std::make_unique<TForm1>();
    Form1 = w.form.get();
    w.about = std::make_unique<TAboutBox>();
    AboutBox = w.about.get();
    w.form->setAboutBox(w.about.get());
    w.about->setMainWindow(w.form.get());
    w.pressLog = std::make_unique<PressLog>(w.form.get());
    w.analysis = std::make_unique<AnalysisLauncher>(w.form.get(), *w.pressLog);
    w.plotMenu = std::make_unique<PlotMenu>(w.form.get(), *w.pressLog, *w.analysis);
    return w;
}

}  // namespace brenvik
