/*
 * Connects to the Wayland compositor, collects the globals it announces and picks a clipboard
 * implementation from them, data-control before focus. Connect hands the display, registry and
 * globals to the chosen object, and the destructor closes the connection. From then on Dispatch
 * flushes requests, waits for events and runs their handlers; readWhileDispatching keeps calling
 * it while it drains a pipe.
 */
#include "ui/uWaylandClipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "ui/uDataControl.h"
#include "ui/uFocusedClipboard.h"

namespace wayland_clipboard {

const char* const kHintType = "x-kde-passwordManagerHint";
const char* const kHintValue = "secret";
const char* const kTextTypes[2] = {"text/plain;charset=utf-8", "text/plain"};

void WriteAndClose(int Fd, const std::string& Bytes) {
  constexpr int kWriteTimeoutMs = 5000;
  // Non-blocking, so a full pipe returns EAGAIN and the wait happens in poll, which has a time
  // limit.
  fcntl(Fd, F_SETFL, fcntl(Fd, F_GETFL) | O_NONBLOCK);
  size_t done = 0;
  while (done < Bytes.size()) {
    const ssize_t n = ::write(Fd, Bytes.data() + done, Bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    pollfd writable{Fd, POLLOUT, 0};
    // The 5000 ms bound each stall, not the whole transfer: a slow reader that keeps taking bytes
    // is served to the end. POLLERR means the reading end is gone.
    if (n < 0 && errno == EAGAIN && poll(&writable, 1, kWriteTimeoutMs) > 0 && !(writable.revents & POLLERR)) continue;
    break;
  }
  ::close(Fd);
}

}  // namespace wayland_clipboard

namespace {

// Frees nothing itself: after connectRegistry succeeds, the caller must pass the pointers on or
// close them.
struct TRegistry {
  wl_display* Display = nullptr;
  wl_registry* Registry = nullptr;
  TWaylandClipboard::TGlobals Globals;
};

void registryGlobal(void* Data, wl_registry*, uint32_t Name, const char* Interface, uint32_t Version) {
  // emplace keeps the first entry, so of several globals with one interface (two seats, say) the
  // one announced first is used.
  static_cast<TRegistry*>(Data)->Globals.emplace(Interface, TWaylandClipboard::TGlobal{Name, Version});
}

// Has nothing to do, but libwayland calls through the listener's pointer, so it must exist.
void registryGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {registryGlobal, registryGlobalRemove};

// Connects and learns the compositor's globals; false with the reason, and nothing left open.
bool connectRegistry(TRegistry& Registry, std::string& Reason) {
  Registry.Display = wl_display_connect(nullptr);
  if (!Registry.Display) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    Reason = "cannot connect to the Wayland compositor " + std::string(name ? name : "");
    return false;
  }
  Registry.Registry = wl_display_get_registry(Registry.Display);
  wl_registry_add_listener(Registry.Registry, &kRegistryListener, &Registry);
  // The globals arrive as events; the round trip returns once those announced in answer to the
  // registry request have been handled, so the map is filled.
  if (wl_display_roundtrip(Registry.Display) < 0) {
    Reason = "the Wayland compositor closed the connection";
    wl_registry_destroy(Registry.Registry);
    wl_display_disconnect(Registry.Display);
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<TWaylandClipboard> TWaylandClipboard::Connect(std::string& Reason) {
  TRegistry registry;
  if (!connectRegistry(registry, Reason)) return nullptr;
  std::unique_ptr<TWaylandClipboard> clipboard;
  if (registry.Globals.count(TDataControl::kManagerInterface))
    clipboard.reset(new TDataControl(registry.Display, registry.Registry, std::move(registry.Globals)));
  else
    clipboard.reset(new TFocusedClipboard(registry.Display, registry.Registry, std::move(registry.Globals)));
  // start is virtual and so cannot run from the base constructor. On failure the unique_ptr
  // destroys the object, which closes the connection.
  if (!clipboard->start(Reason)) return nullptr;
  return clipboard;
}

bool WaylandOffersDataControl() {
  TRegistry registry;
  std::string reason;
  if (!connectRegistry(registry, reason)) return false;
  const bool offered = registry.Globals.count(TDataControl::kManagerInterface) > 0;
  wl_registry_destroy(registry.Registry);
  wl_display_disconnect(registry.Display);
  return offered;
}

TWaylandClipboard::TWaylandClipboard(wl_display* Display, wl_registry* Registry, TGlobals Globals)
    : m_display(Display), m_registry(Registry), m_globals(std::move(Globals)) {}

TWaylandClipboard::~TWaylandClipboard() {
  wl_registry_destroy(m_registry);
  // Disconnecting does not send buffered requests, so they are flushed first.
  wl_display_flush(m_display);
  wl_display_disconnect(m_display);
}

void* TWaylandClipboard::bind(const wl_interface& Interface, uint32_t Version) {
  const auto global = m_globals.find(Interface.name);
  if (global == m_globals.end()) return nullptr;
  // Binding above the announced version is a protocol error: asking for 2 where 1 is announced
  // binds 1.
  return wl_registry_bind(m_registry, global->second.Name, &Interface, std::min(Version, global->second.Version));
}

bool TWaylandClipboard::Dispatch(int Milliseconds) {
  // prepare_read fails while events are still queued, so these are dispatched first. Once it
  // succeeds, each path must either read or cancel.
  while (wl_display_prepare_read(m_display) != 0)
    if (wl_display_dispatch_pending(m_display) < 0) return false;
  if (wl_display_flush(m_display) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(m_display);
    return false;
  }
  pollfd readable{wl_display_get_fd(m_display), POLLIN, 0};
  const int ready = poll(&readable, 1, Milliseconds);
  if (ready <= 0) {
    wl_display_cancel_read(m_display);
    return ready == 0 || errno == EINTR;
  }
  if (wl_display_read_events(m_display) < 0) return false;
  return wl_display_dispatch_pending(m_display) >= 0 && !m_finished;
}

std::string TWaylandClipboard::readWhileDispatching(int Fd) {
  using TClock = std::chrono::steady_clock;
  std::string bytes;
  // One deadline for the whole read: after 1500 of the 2000 ms, the next poll waits at most 500.
  // On expiry the bytes read so far are returned, and Fd stays open for the caller.
  const auto deadline = TClock::now() + std::chrono::milliseconds(wayland_clipboard::kConfirmTimeoutMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
    if (left <= 0) break;
    wl_display_flush(m_display);
    pollfd fds[2] = {{wl_display_get_fd(m_display), POLLIN, 0}, {Fd, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR) break;
    if (fds[0].revents && !Dispatch(0)) break;
    // Tests any event, not just POLLIN: a hang-up also has to reach read, whose 0 ends the loop.
    if (fds[1].revents) {
      char buffer[256];
      const ssize_t n = ::read(Fd, buffer, sizeof buffer);
      if (n > 0)
        bytes.append(buffer, static_cast<size_t>(n));
      else if (n == 0 || errno != EINTR)
        break;
    }
  }
  return bytes;
}
