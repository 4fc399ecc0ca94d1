#pragma once
#include <string>

// Whether the windowing system can be reached. Qt ends the process when its platform cannot
// connect, so the batch run asks first and reports the reason instead.
bool DisplayReachable(std::string& Reason);

// Chooses how the windows reach a Wayland desktop, unless QT_QPA_PLATFORM says. Where the
// compositor lets programs manage the clipboard without the focus (data-control: sway, KWin), they
// speak Wayland. Where it does not (GNOME) and XWayland is there, they go through XWayland: GNOME
// keeps the text that a Wayland window copied once that window has lost the focus, so the clipboard
// could not be cleared in time, while it lets an X11 window change the clipboard at any time.
void ChooseWindowPlatform();
