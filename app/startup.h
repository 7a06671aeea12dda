// Start-up's windows: the main window and the hidden About window, made
// and linked the one way the program and the window tests both use.
#pragma once

#include <memory>

#include "app/analysislauncher.h"
#include "app/plotmenu.h"
#include "app/presslog.h"
#include "app/unit1.h"
#include "app/unit2.h"

namespace brenvik {

// Owns both windows; while it lives, the globals Form1 and AboutBox name
// them.
struct AppWindows {
    AppWindows() = default;
    AppWindows(AppWindows&&) = default;
    AppWindows& operator=(AppWindows&&) = default;
    ~AppWindows();

    std::unique_ptr<TForm1> form;
    std::unique_ptr<TAboutBox> about;
    // The log of presses, the analysis window's opener and the plot area's
    // menu (declared last: they go first, the menu before what it uses).
    std::unique_ptr<PressLog> pressLog;
    std::unique_ptr<AnalysisLauncher> analysis;
    std::unique_ptr<PlotMenu> plotMenu;
};

// Creates the main window (not yet shown), the hidden About window and the
// press log, the analysis window's opener and the plot area's menu (the
// analysis window is made on first use).
AppWindows createAppWindows();

}  // namespace brenvik
