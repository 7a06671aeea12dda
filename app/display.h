// Whether the window program can reach a display at all, checked before
// the toolkit starts (which would abort without one).
#pragma once

namespace brenvik {

// False when the platform plugin the toolkit will load is the X11 or the
// Wayland one (QT_QPA_PLATFORM unset, or naming only xcb / wayland*) and none
// of them has a display: DISPLAY and WAYLAND_DISPLAY unset or empty, or a
// local X display (":N", "unix:N") whose socket does not accept a
// connection.  Any other platform (offscreen, vnc, ...) is the toolkit's
// business: true.
bool displayAvailable();

}  // namespace brenvik
