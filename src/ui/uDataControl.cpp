#include "ui/uDataControl.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "wlr-data-control-unstable-v1-client-protocol.h"

namespace {

const char* const kHintType = "x-kde-passwordManagerHint";
const char* const kHintValue = "secret";
// Plain text, as the window offers it too; XWayland names it for X11 programs itself.
const char* const kTextTypes[] = {"text/plain;charset=utf-8", "text/plain"};
// How long the compositor may take to hand the text out, and a reader to take a piece of it.
constexpr int kConfirmTimeoutMs = 2000;
constexpr int kWriteTimeoutMs = 5000;

using TClock = std::chrono::steady_clock;

// Writes all of Bytes to a reader's pipe and closes it. A reader that stops reading for
// kWriteTimeoutMs or goes away gets what was written so far: the serving process never hangs on it.
void writeAndClose(int Fd, const std::string& Bytes) {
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
    if (n < 0 && errno == EAGAIN && poll(&writable, 1, kWriteTimeoutMs) > 0 && !(writable.revents & POLLERR)) continue;
    break;
  }
  ::close(Fd);
}

}  // namespace

struct TDataControl::TState {
  wl_display* Display = nullptr;
  wl_registry* Registry = nullptr;
  wl_seat* Seat = nullptr;
  zwlr_data_control_manager_v1* Manager = nullptr;
  zwlr_data_control_device_v1* Device = nullptr;
  bool Finished = false;
  // The source offered last while it is the clipboard, its text, and whether the compositor has
  // asked it for the hint.
  zwlr_data_control_source_v1* Source = nullptr;
  std::string Text;
  bool HintRequested = false;
  // What the clipboard and the primary selection hold now, as the device announced them.
  zwlr_data_control_offer_v1* Clipboard = nullptr;
  zwlr_data_control_offer_v1* Primary = nullptr;

  ~TState() {
    dropSource();
    for (zwlr_data_control_offer_v1* offer : {Clipboard, Primary})
      if (offer) zwlr_data_control_offer_v1_destroy(offer);
    if (Device) zwlr_data_control_device_v1_destroy(Device);
    if (Manager) zwlr_data_control_manager_v1_destroy(Manager);
    if (Seat) wl_seat_destroy(Seat);
    if (Registry) wl_registry_destroy(Registry);
    if (Display) {
      wl_display_flush(Display);
      wl_display_disconnect(Display);
    }
  }

  void dropSource() {
    if (Source) zwlr_data_control_source_v1_destroy(Source);
    Source = nullptr;
    Text.clear();
    HintRequested = false;
  }

  static void replace(zwlr_data_control_offer_v1*& Current, zwlr_data_control_offer_v1* Offer) {
    if (Current) zwlr_data_control_offer_v1_destroy(Current);
    Current = Offer;
  }
};

namespace {

using TState = TDataControl::TState;

void registryGlobal(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t Version) {
  auto* state = static_cast<TState*>(Data);
  if (std::strcmp(Interface, wl_seat_interface.name) == 0 && !state->Seat) {
    state->Seat = static_cast<wl_seat*>(wl_registry_bind(Registry, Name, &wl_seat_interface, 1));
  } else if (std::strcmp(Interface, zwlr_data_control_manager_v1_interface.name) == 0 && !state->Manager) {
    // Version 2 announces the primary selection too; its offers are only destroyed.
    state->Manager = static_cast<zwlr_data_control_manager_v1*>(
        wl_registry_bind(Registry, Name, &zwlr_data_control_manager_v1_interface, std::min<uint32_t>(Version, 2)));
  }
}

void registryGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {registryGlobal, registryGlobalRemove};

// A new offer is announced first, then made the clipboard or the primary selection.
void deviceDataOffer(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {}

void deviceSelection(void* Data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* Offer) {
  TState::replace(static_cast<TState*>(Data)->Clipboard, Offer);
}

void devicePrimarySelection(void* Data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* Offer) {
  TState::replace(static_cast<TState*>(Data)->Primary, Offer);
}

void deviceFinished(void* Data, zwlr_data_control_device_v1*) {
  static_cast<TState*>(Data)->Finished = true;
}

const zwlr_data_control_device_v1_listener kDeviceListener = {deviceDataOffer, deviceSelection, deviceFinished,
                                                              devicePrimarySelection};

void sourceSend(void* Data, zwlr_data_control_source_v1*, const char* MimeType, int32_t Fd) {
  auto* state = static_cast<TState*>(Data);
  if (std::strcmp(MimeType, kHintType) == 0) {
    state->HintRequested = true;
    writeAndClose(Fd, kHintValue);
  } else {
    writeAndClose(Fd, state->Text);
  }
}

void sourceCancelled(void* Data, zwlr_data_control_source_v1*) {
  static_cast<TState*>(Data)->dropSource();
}

const zwlr_data_control_source_v1_listener kSourceListener = {sourceSend, sourceCancelled};

}  // namespace

TDataControl::TDataControl(std::unique_ptr<TState> State) : m_state(std::move(State)) {}

TDataControl::~TDataControl() = default;

std::unique_ptr<TDataControl> TDataControl::Connect(std::string& Reason) {
  auto state = std::make_unique<TState>();
  state->Display = wl_display_connect(nullptr);
  if (!state->Display) {
    Reason = "no Wayland compositor to connect to";
    return nullptr;
  }
  state->Registry = wl_display_get_registry(state->Display);
  wl_registry_add_listener(state->Registry, &kRegistryListener, state.get());
  if (wl_display_roundtrip(state->Display) < 0) {
    Reason = "the Wayland compositor closed the connection";
    return nullptr;
  }
  if (!state->Manager) {
    Reason = "the Wayland compositor offers no data-control";
    return nullptr;
  }
  if (!state->Seat) {
    Reason = "the Wayland compositor has no seat";
    return nullptr;
  }
  state->Device = zwlr_data_control_manager_v1_get_data_device(state->Manager, state->Seat);
  zwlr_data_control_device_v1_add_listener(state->Device, &kDeviceListener, state.get());
  // The device announces what the clipboard holds.
  if (wl_display_roundtrip(state->Display) < 0 || state->Finished) {
    Reason = "the Wayland compositor refused the data-control device";
    return nullptr;
  }
  return std::unique_ptr<TDataControl>(new TDataControl(std::move(state)));
}

bool TDataControl::Offer(const std::string& Text, std::string& Reason) {
  TState& state = *m_state;
  state.dropSource();
  state.Source = zwlr_data_control_manager_v1_create_data_source(state.Manager);
  state.Text = Text;
  zwlr_data_control_source_v1_add_listener(state.Source, &kSourceListener, &state);
  for (const char* type : kTextTypes) zwlr_data_control_source_v1_offer(state.Source, type);
  zwlr_data_control_source_v1_offer(state.Source, kHintType);
  zwlr_data_control_device_v1_set_selection(state.Device, state.Source);
  if (wl_display_roundtrip(state.Display) < 0) {
    Reason = "the Wayland compositor closed the connection";
    return false;
  }
  if (!state.Source || !state.Clipboard) {
    Reason = "the Wayland compositor did not take the text as the clipboard";
    return false;
  }

  // Confirmed only when the compositor, asked for the clipboard's hint, asks this source for it.
  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) {
    Reason = std::string("cannot read the clipboard back: ") + std::strerror(errno);
    return false;
  }
  zwlr_data_control_offer_v1_receive(state.Clipboard, kHintType, channel[1]);
  ::close(channel[1]);
  std::string readBack;
  const auto deadline = TClock::now() + std::chrono::milliseconds(kConfirmTimeoutMs);
  bool ended = false;
  while (!ended && TClock::now() < deadline) {
    const int left =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count());
    wl_display_flush(state.Display);
    pollfd fds[2] = {{wl_display_get_fd(state.Display), POLLIN, 0}, {channel[0], POLLIN, 0}};
    if (poll(fds, 2, std::max(left, 1)) < 0 && errno != EINTR) break;
    if (fds[0].revents && !Dispatch(0)) break;
    if (fds[1].revents) {
      char buffer[64];
      const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
      if (n > 0)
        readBack.append(buffer, static_cast<size_t>(n));
      else if (n == 0 || errno != EINTR)
        ended = true;
    }
  }
  ::close(channel[0]);
  if (!state.Source || !state.HintRequested || readBack != kHintValue) {
    state.dropSource();
    Reason = "the Wayland compositor did not hand the text out";
    return false;
  }
  return true;
}

bool TDataControl::Owns() const {
  return m_state->Source != nullptr;
}

void TDataControl::ClearIfOwned() {
  if (!Owns()) return;
  zwlr_data_control_device_v1_set_selection(m_state->Device, nullptr);
  m_state->dropSource();
  wl_display_roundtrip(m_state->Display);
}

bool TDataControl::Dispatch(int Milliseconds) {
  wl_display* display = m_state->Display;
  while (wl_display_prepare_read(display) != 0)
    if (wl_display_dispatch_pending(display) < 0) return false;
  if (wl_display_flush(display) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(display);
    return false;
  }
  pollfd readable{wl_display_get_fd(display), POLLIN, 0};
  const int ready = poll(&readable, 1, Milliseconds);
  if (ready <= 0) {
    wl_display_cancel_read(display);
    return ready == 0 || errno == EINTR;
  }
  if (wl_display_read_events(display) < 0) return false;
  return wl_display_dispatch_pending(display) >= 0 && !m_state->Finished;
}
