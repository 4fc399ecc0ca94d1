/*
 * Decides from the environment which windowing system to try, and tests it by opening a connection
 * and closing it again. ChooseWindowPlatform may write QT_QPA_PLATFORM, which DisplayReachable
 * reads, so it has to run first if the check is to see the choice, and before the Qt application
 * object is created if Qt is to follow it.
 */
#include "ui/uDisplay.h"

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <cstdlib>

#include "ui/uWaylandClipboard.h"

namespace {

bool waylandReachable() {
  wl_display* display = wl_display_connect(nullptr);
  if (display) wl_display_disconnect(display);
  return display != nullptr;
}

}  // namespace

bool DisplayReachable(std::string& Reason) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const std::string name = platform ? platform : "";
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (name.rfind("wayland", 0) == 0) {
    const bool reachable = waylandReachable();
    if (!reachable) Reason = "cannot connect to the Wayland compositor " + std::string(wayland ? wayland : "");
    return reachable;
  }
  // Only X11 and Wayland connections are checked here; other platforms report their own failures.
  if (!name.empty() && name.rfind("xcb", 0) != 0) return true;
  // Qt tries Wayland first, then X11.
  if (name.empty() && wayland && *wayland && waylandReachable()) return true;

  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    Reason = "no display (DISPLAY is not set)";
    return false;
  }
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  // xcb_connect returns an object even on failure, so the error is asked for separately and the
  // object is released in both cases.
  const bool reachable = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  if (!reachable) Reason = "cannot connect to display " + std::string(display);
  return reachable;
}

void ChooseWindowPlatform() {
  const auto set = [](const char* Name) {
    const char* value = std::getenv(Name);
    return value && *value;
  };
  if (set("QT_QPA_PLATFORM") || !set("WAYLAND_DISPLAY") || !set("DISPLAY")) return;
  // Overwriting matters where the variable exists but is empty, which the test above treats as
  // unset.
  if (!WaylandOffersDataControl()) setenv("QT_QPA_PLATFORM", "xcb", 1);
}
