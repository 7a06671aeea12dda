// Start-up's windows: the main window and the hidden About window, made
// and linked the one way the program and the window tests both use.
#pragma once

#include <memory>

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
};

// Creates the main window (not yet shown) and the hidden About window.
AppWindows createAppWindows();

}  // namespace brenvik
