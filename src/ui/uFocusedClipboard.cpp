/*
 * Takes the clipboard on Wayland by showing a one-pixel window until it has the keyboard focus,
 * offering the text with the serial of the newest keyboard event, and reading the hint back to see
 * that the offer took. The listener functions only record what the compositor says or answer it;
 * Offer and showWindow send requests and then dispatch events until the recorded state is what
 * they wait for. start must have succeeded before Offer. After Offer the window is gone, but the
 * source stays and answers pastes as long as events are dispatched.
 */
#include "ui/uFocusedClipboard.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "info/uProductInfo.h"
#include "xdg-shell-client-protocol.h"

using namespace wayland_clipboard;

// The compositor's events, forwarded to the object they belong to.
struct TFocusedClipboardEvents {
  // Each listener that needs the object is registered with it as user data, which comes back here
  // as Data.
  static TFocusedClipboard* of(void* Data) { return static_cast<TFocusedClipboard*>(Data); }

  static void ping(void*, xdg_wm_base* Shell, uint32_t Serial) { xdg_wm_base_pong(Shell, Serial); }
  // The configure event must be acknowledged before the commit that carries the pixel; showWindow
  // waits for m_configured for that reason.
  static void surfaceConfigure(void* Data, xdg_surface* Surface, uint32_t Serial) {
    xdg_surface_ack_configure(Surface, Serial);
    of(Data)->m_configured = true;
  }
  static void toplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
  // A request to close is ignored: Offer takes the window down itself, whether it succeeds or
  // fails.
  static void toplevelClose(void*, xdg_toplevel*) {}
  static void toplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
  static void toplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}

  static void capabilities(void* Data, wl_seat* Seat, uint32_t Capabilities);
  // The descriptor belongs to the receiver, so it is closed even though the keymap is not used.
  static void keymap(void*, wl_keyboard*, uint32_t, int32_t Fd, uint32_t) { ::close(Fd); }
  // The surface can be null when it was destroyed while the event was on its way. Without the null
  // test, that would equal an m_surface that is null too and count as focus.
  static void enter(void* Data, wl_keyboard*, uint32_t Serial, wl_surface* Surface, wl_array*) {
    TFocusedClipboard* clipboard = of(Data);
    clipboard->m_serial = Serial;
    clipboard->m_focused = Surface && Surface == clipboard->m_surface;
  }
  static void leave(void* Data, wl_keyboard*, uint32_t, wl_surface*) { of(Data)->m_focused = false; }
  static void key(void* Data, wl_keyboard*, uint32_t Serial, uint32_t, uint32_t, uint32_t) { of(Data)->m_serial = Serial; }
  static void modifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
  static void repeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}

  // A new offer needs no listener here. The selection or dragEnter event that follows hands it
  // over again, and those handlers see to its destruction.
  static void dataOffer(void*, wl_data_device*, wl_data_offer*) {}
  static void dragEnter(void*, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer* Offer) {
    if (Offer) wl_data_offer_destroy(Offer);
  }
  static void dragLeave(void*, wl_data_device*) {}
  static void dragMotion(void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {}
  static void drop(void*, wl_data_device*) {}
  // Offer is null when the clipboard is empty. The previous offer is ours to destroy; the count
  // rises for null as well, so a change can be told from an offer that was already there.
  static void selection(void* Data, wl_data_device*, wl_data_offer* Offer) {
    TFocusedClipboard* clipboard = of(Data);
    if (clipboard->m_clipboard) wl_data_offer_destroy(clipboard->m_clipboard);
    clipboard->m_clipboard = Offer;
    ++clipboard->m_announcements;
  }

  static void target(void*, wl_data_source*, const char*) {}
  // Any type but the hint gets the text, or nothing while m_offering is set. The hint is answered
  // in both states, because Offer reads it back during the setting.
  static void send(void* Data, wl_data_source*, const char* MimeType, int32_t Fd) {
    TFocusedClipboard* clipboard = of(Data);
    if (std::strcmp(MimeType, kHintType) == 0) {
      clipboard->m_hintRequested = true;
      WriteAndClose(Fd, kHintValue);
    } else {
      // Read while the text is being set: GNOME's keeper of copies, not a user's paste.
      WriteAndClose(Fd, clipboard->m_offering ? std::string() : clipboard->m_text);
    }
  }
  // Another source has replaced ours. Dropping it turns Owns false, which ends the serving loop.
  static void cancelled(void* Data, wl_data_source*) { of(Data)->dropSource(); }
  static void dndDropPerformed(void*, wl_data_source*) {}
  static void dndFinished(void*, wl_data_source*) {}
  static void action(void*, wl_data_source*, uint32_t) {}
};

namespace {

using TEvents = TFocusedClipboardEvents;

const xdg_wm_base_listener kShellListener = {TEvents::ping};
const xdg_surface_listener kXdgSurfaceListener = {TEvents::surfaceConfigure};
const xdg_toplevel_listener kToplevelListener = {TEvents::toplevelConfigure, TEvents::toplevelClose,
                                                 TEvents::toplevelBounds, TEvents::toplevelCapabilities};
// The slot for the name event stays null: start binds version 1 of the seat, and that event exists
// only from version 2.
const wl_seat_listener kSeatListener = {TEvents::capabilities, nullptr};
const wl_keyboard_listener kKeyboardListener = {TEvents::keymap, TEvents::enter,     TEvents::leave,
                                                TEvents::key,    TEvents::modifiers, TEvents::repeatInfo};
const wl_data_device_listener kDeviceListener = {TEvents::dataOffer, TEvents::dragEnter, TEvents::dragLeave,
                                                 TEvents::dragMotion, TEvents::drop,     TEvents::selection};
const wl_data_source_listener kSourceListener = {TEvents::target,           TEvents::send,        TEvents::cancelled,
                                                 TEvents::dndDropPerformed, TEvents::dndFinished, TEvents::action};

// One transparent pixel for the window: a surface without a buffer is never shown.
wl_buffer* newPixel(wl_shm* Shm) {
  const int fd = memfd_create("quenvar-pixel", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  wl_buffer* buffer = nullptr;
  // One ARGB pixel takes 4 bytes, and the bytes ftruncate adds are zero, so alpha is 0 and the
  // pixel is transparent.
  if (ftruncate(fd, 4) == 0) {
    wl_shm_pool* pool = wl_shm_create_pool(Shm, fd, 4);
    buffer = wl_shm_pool_create_buffer(pool, 0, 1, 1, 4, WL_SHM_FORMAT_ARGB8888);
    // The buffer keeps the pool's memory alive, so pool and descriptor can both go at once.
    wl_shm_pool_destroy(pool);
  }
  ::close(fd);
  return buffer;
}

}  // namespace

// Runs again whenever the seat changes. A keyboard already held is kept, so repeated events do not
// create a second one; once it is destroyed no leave event can arrive, so the focus is reset by
// hand.
void TFocusedClipboardEvents::capabilities(void* Data, wl_seat* Seat, uint32_t Capabilities) {
  TFocusedClipboard* clipboard = of(Data);
  const bool keyboard = Capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
  if (keyboard && !clipboard->m_keyboard) {
    clipboard->m_keyboard = wl_seat_get_keyboard(Seat);
    wl_keyboard_add_listener(clipboard->m_keyboard, &kKeyboardListener, Data);
  } else if (!keyboard && clipboard->m_keyboard) {
    wl_keyboard_destroy(clipboard->m_keyboard);
    clipboard->m_keyboard = nullptr;
    clipboard->m_focused = false;
  }
}

TFocusedClipboard::TFocusedClipboard(wl_display* Display, wl_registry* Registry, TGlobals Globals)
    : TWaylandClipboard(Display, Registry, std::move(Globals)) {}

// The window and the source go before the globals they were made from. The null tests cover a
// start that failed halfway.
TFocusedClipboard::~TFocusedClipboard() {
  hideWindow();
  dropSource();
  if (m_clipboard) wl_data_offer_destroy(m_clipboard);
  if (m_device) wl_data_device_destroy(m_device);
  if (m_devices) wl_data_device_manager_destroy(m_devices);
  if (m_keyboard) wl_keyboard_destroy(m_keyboard);
  if (m_seat) wl_seat_destroy(m_seat);
  if (m_shell) xdg_wm_base_destroy(m_shell);
  if (m_shm) wl_shm_destroy(m_shm);
  if (m_compositor) wl_compositor_destroy(m_compositor);
}

bool TFocusedClipboard::start(std::string& Reason) {
  m_compositor = static_cast<wl_compositor*>(bind(wl_compositor_interface, 4));
  m_shm = static_cast<wl_shm*>(bind(wl_shm_interface, 1));
  m_shell = static_cast<xdg_wm_base*>(bind(xdg_wm_base_interface, 1));
  m_seat = static_cast<wl_seat*>(bind(wl_seat_interface, 1));
  m_devices = static_cast<wl_data_device_manager*>(bind(wl_data_device_manager_interface, 1));
  if (!m_compositor || !m_shm || !m_shell || !m_seat || !m_devices) {
    Reason = "the Wayland compositor offers neither data-control nor windows with a clipboard";
    return false;
  }
  // Listeners are attached before the round trip, which delivers the seat's first capabilities
  // event; its handler is what asks for the keyboard.
  xdg_wm_base_add_listener(m_shell, &kShellListener, this);
  wl_seat_add_listener(m_seat, &kSeatListener, this);
  m_device = wl_data_device_manager_get_data_device(m_devices, m_seat);
  wl_data_device_add_listener(m_device, &kDeviceListener, this);
  if (wl_display_roundtrip(m_display) < 0) {
    Reason = "the Wayland compositor closed the connection";
    return false;
  }
  return true;
}

template <typename TCondition>
bool TFocusedClipboard::waitUntil(TCondition Condition) {
  using TClock = std::chrono::steady_clock;
  // The deadline is fixed once, so unrelated events cannot prolong the wait. A condition that
  // already holds returns without dispatching, and it is tested once more at the end because the
  // last dispatch may have fulfilled it.
  const auto deadline = TClock::now() + std::chrono::milliseconds(kConfirmTimeoutMs);
  while (!Condition()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
    if (left <= 0 || !Dispatch(static_cast<int>(left))) break;
  }
  return Condition();
}

// On failure the half-made window is left standing for Offer to remove with hideWindow.
bool TFocusedClipboard::showWindow(std::string& Reason) {
  m_surface = wl_compositor_create_surface(m_compositor);
  m_xdgSurface = xdg_wm_base_get_xdg_surface(m_shell, m_surface);
  xdg_surface_add_listener(m_xdgSurface, &kXdgSurfaceListener, this);
  m_toplevel = xdg_surface_get_toplevel(m_xdgSurface);
  xdg_toplevel_add_listener(m_toplevel, &kToplevelListener, this);
  xdg_toplevel_set_title(m_toplevel, "Quenvar");
  // The main window's app_id: the compositor shows this window as Quenvar's too.
  xdg_toplevel_set_app_id(m_toplevel, std::string(AppStreamId).c_str());
  // Still true from an earlier Offer otherwise, and the wait below would end before this surface
  // was configured.
  m_configured = false;
  // This first commit has no buffer on purpose: it asks for the configure event, and attaching a
  // buffer before that is a protocol error.
  wl_surface_commit(m_surface);
  if (!waitUntil([this] { return m_configured; })) {
    Reason = "the Wayland compositor did not show the clipboard server's window";
    return false;
  }
  m_buffer = newPixel(m_shm);
  if (!m_buffer) {
    Reason = std::string("cannot make the clipboard server's window: ") + std::strerror(errno);
    return false;
  }
  wl_surface_attach(m_surface, m_buffer, 0, 0);
  // Now the window can appear. If the desktop gives it the focus, the enter event sets m_focused
  // and also brings the serial that set_selection needs.
  wl_surface_commit(m_surface);
  if (!waitUntil([this] { return m_focused; })) {
    Reason = "the desktop gave the clipboard server no focus, which it needs to take the clipboard";
    return false;
  }
  return true;
}

void TFocusedClipboard::hideWindow() {
  // xdg-shell wants the toplevel destroyed before its xdg_surface, and that before the wl_surface.
  if (m_toplevel) xdg_toplevel_destroy(m_toplevel);
  if (m_xdgSurface) xdg_surface_destroy(m_xdgSurface);
  if (m_surface) wl_surface_destroy(m_surface);
  if (m_buffer) wl_buffer_destroy(m_buffer);
  m_toplevel = nullptr;
  m_xdgSurface = nullptr;
  m_surface = nullptr;
  m_buffer = nullptr;
  m_focused = false;
  // Requests are only queued until flushed; without this the window could linger until the next
  // dispatch.
  wl_display_flush(m_display);
}

// Also reached from the cancelled event, so m_source can become null during any dispatch. Offer
// tests it again after each wait.
void TFocusedClipboard::dropSource() {
  if (m_source) wl_data_source_destroy(m_source);
  m_source = nullptr;
  m_text.clear();
  m_hintRequested = false;
}

bool TFocusedClipboard::Offer(const std::string& Text, std::string& Reason) {
  dropSource();
  if (!showWindow(Reason)) {
    hideWindow();
    return false;
  }
  m_source = wl_data_device_manager_create_data_source(m_devices);
  m_text = Text;
  wl_data_source_add_listener(m_source, &kSourceListener, this);
  for (const char* type : kTextTypes) wl_data_source_offer(m_source, type);
  wl_data_source_offer(m_source, kHintType);
  m_offering = true;
  // Counted before the request, so the offer already held does not pass for the new one: with 1
  // here, the wait needs a count other than 1 and a clipboard that is not empty. It ends early if
  // the source is cancelled.
  const unsigned before = m_announcements;
  wl_data_device_set_selection(m_device, m_source, m_serial);
  // The client with the focus is told of the new clipboard; its hint is then read back.
  const bool announced = waitUntil([&] { return !m_source || (m_clipboard && m_announcements != before); });
  std::string readBack;
  if (announced && m_source) {
    // The hint travels through the compositor back to our own send handler, so the pipe has to be
    // read while events are dispatched; a plain blocking read would wait for itself.
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) == 0) {
      // The request carries a duplicate of the write end. Ours is closed before reading, or the
      // pipe would not come to its end.
      wl_data_offer_receive(m_clipboard, kHintType, channel[1]);
      ::close(channel[1]);
      readBack = readWhileDispatching(channel[0]);
      ::close(channel[0]);
    }
  }
  // From here on pastes get the real text.
  m_offering = false;
  hideWindow();
  // All three must hold: the source was not cancelled, it was asked for its hint, and the hint
  // came back whole. A matching hint alone could come from another program's clipboard that
  // carries the same mark.
  if (!m_source || !m_hintRequested || readBack != kHintValue) {
    dropSource();
    Reason = "the desktop did not take the text as the clipboard";
    return false;
  }
  return true;
}

// Already true inside Offer, before the clipboard is confirmed; after Offer returns it means the
// source has not been cancelled.
bool TFocusedClipboard::Owns() const {
  return m_source != nullptr;
}
