#include "ui/uDataControl.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <vector>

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
  struct TOwned {
    zwlr_data_control_source_v1* Source = nullptr;
    std::string Text;
    bool HintRequested = false;
  };

  wl_display* Display = nullptr;
  wl_registry* Registry = nullptr;
  wl_seat* Seat = nullptr;
  zwlr_data_control_manager_v1* Manager = nullptr;
  zwlr_data_control_device_v1* Device = nullptr;
  bool Finished = false;
  TOwned Owned[2];
  // The offer each selection holds now, and the types of every offer not yet destroyed.
  zwlr_data_control_offer_v1* Current[2] = {nullptr, nullptr};
  std::map<zwlr_data_control_offer_v1*, std::vector<std::string>> Types;

  ~TState() {
    for (TOwned& owned : Owned)
      if (owned.Source) zwlr_data_control_source_v1_destroy(owned.Source);
    for (auto& [offer, types] : Types) zwlr_data_control_offer_v1_destroy(offer);
    if (Device) zwlr_data_control_device_v1_destroy(Device);
    if (Manager) zwlr_data_control_manager_v1_destroy(Manager);
    if (Seat) wl_seat_destroy(Seat);
    if (Registry) wl_registry_destroy(Registry);
    if (Display) {
      wl_display_flush(Display);
      wl_display_disconnect(Display);
    }
  }

  static size_t indexOf(TSelection Selection) { return Selection == TSelection::Clipboard ? 0 : 1; }

  void setSelection(TSelection Selection, zwlr_data_control_source_v1* Source) {
    if (Selection == TSelection::Clipboard)
      zwlr_data_control_device_v1_set_selection(Device, Source);
    else
      zwlr_data_control_device_v1_set_primary_selection(Device, Source);
  }

  void dropOwned(size_t Index) {
    TOwned& owned = Owned[Index];
    if (owned.Source) zwlr_data_control_source_v1_destroy(owned.Source);
    owned = TOwned{};
  }

  void replaceCurrent(size_t Index, zwlr_data_control_offer_v1* Offer) {
    zwlr_data_control_offer_v1* old = Current[Index];
    Current[Index] = Offer;
    if (old && old != Current[1 - Index]) {
      Types.erase(old);
      zwlr_data_control_offer_v1_destroy(old);
    }
  }
};

namespace {

using TState = TDataControl::TState;

void registryGlobal(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t Version) {
  auto* state = static_cast<TState*>(Data);
  if (std::strcmp(Interface, wl_seat_interface.name) == 0 && !state->Seat) {
    state->Seat = static_cast<wl_seat*>(wl_registry_bind(Registry, Name, &wl_seat_interface, 1));
  } else if (std::strcmp(Interface, zwlr_data_control_manager_v1_interface.name) == 0 && !state->Manager) {
    // Version 2 adds the primary selection.
    state->Manager = static_cast<zwlr_data_control_manager_v1*>(
        wl_registry_bind(Registry, Name, &zwlr_data_control_manager_v1_interface, std::min<uint32_t>(Version, 2)));
  }
}

void registryGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {registryGlobal, registryGlobalRemove};

void offerType(void* Data, zwlr_data_control_offer_v1* Offer, const char* MimeType) {
  static_cast<TState*>(Data)->Types[Offer].emplace_back(MimeType);
}

const zwlr_data_control_offer_v1_listener kOfferListener = {offerType};

void deviceDataOffer(void* Data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* Offer) {
  static_cast<TState*>(Data)->Types[Offer];
  zwlr_data_control_offer_v1_add_listener(Offer, &kOfferListener, Data);
}

void deviceSelection(void* Data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* Offer) {
  static_cast<TState*>(Data)->replaceCurrent(0, Offer);
}

void devicePrimarySelection(void* Data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* Offer) {
  static_cast<TState*>(Data)->replaceCurrent(1, Offer);
}

void deviceFinished(void* Data, zwlr_data_control_device_v1*) {
  static_cast<TState*>(Data)->Finished = true;
}

const zwlr_data_control_device_v1_listener kDeviceListener = {deviceDataOffer, deviceSelection, deviceFinished,
                                                              devicePrimarySelection};

TState::TOwned* ownedBy(TState* State, zwlr_data_control_source_v1* Source) {
  for (TState::TOwned& owned : State->Owned)
    if (owned.Source == Source) return &owned;
  return nullptr;
}

void sourceSend(void* Data, zwlr_data_control_source_v1* Source, const char* MimeType, int32_t Fd) {
  TState::TOwned* owned = ownedBy(static_cast<TState*>(Data), Source);
  if (!owned) {
    ::close(Fd);
    return;
  }
  if (std::strcmp(MimeType, kHintType) == 0) {
    owned->HintRequested = true;
    writeAndClose(Fd, kHintValue);
  } else {
    writeAndClose(Fd, owned->Text);
  }
}

void sourceCancelled(void* Data, zwlr_data_control_source_v1* Source) {
  auto* state = static_cast<TState*>(Data);
  for (size_t i = 0; i < 2; ++i)
    if (state->Owned[i].Source == Source) state->dropOwned(i);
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
  // The device announces the selections it finds.
  if (wl_display_roundtrip(state->Display) < 0 || state->Finished) {
    Reason = "the Wayland compositor refused the data-control device";
    return nullptr;
  }
  return std::unique_ptr<TDataControl>(new TDataControl(std::move(state)));
}

bool TDataControl::Offer(TSelection Selection, const std::string& Text, std::string& Reason) {
  TState& state = *m_state;
  const size_t index = TState::indexOf(Selection);
  if (Selection == TSelection::Primary &&
      wl_proxy_get_version(reinterpret_cast<wl_proxy*>(state.Manager)) < ZWLR_DATA_CONTROL_DEVICE_V1_SET_PRIMARY_SELECTION_SINCE_VERSION) {
    Reason = "the Wayland compositor cannot set the primary selection through data-control";
    return false;
  }
  state.dropOwned(index);
  TState::TOwned& owned = state.Owned[index];
  owned.Source = zwlr_data_control_manager_v1_create_data_source(state.Manager);
  owned.Text = Text;
  zwlr_data_control_source_v1_add_listener(owned.Source, &kSourceListener, &state);
  for (const char* type : kTextTypes) zwlr_data_control_source_v1_offer(owned.Source, type);
  zwlr_data_control_source_v1_offer(owned.Source, kHintType);
  state.setSelection(Selection, owned.Source);
  if (wl_display_roundtrip(state.Display) < 0) {
    Reason = "the Wayland compositor closed the connection";
    return false;
  }

  // Confirmed only when the compositor, asked for the selection's hint, asks this source for it.
  zwlr_data_control_offer_v1* offer = state.Current[index];
  if (!owned.Source || !offer) {
    Reason = "the Wayland compositor did not take the text as the selection";
    return false;
  }
  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) {
    Reason = std::string("cannot read the selection back: ") + std::strerror(errno);
    return false;
  }
  zwlr_data_control_offer_v1_receive(offer, kHintType, channel[1]);
  ::close(channel[1]);
  wl_display_flush(state.Display);
  std::string readBack;
  const auto deadline = TClock::now() + std::chrono::milliseconds(kConfirmTimeoutMs);
  bool ended = false;
  while (!ended && TClock::now() < deadline) {
    const int left =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count());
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
  if (!owned.Source || !owned.HintRequested || readBack != kHintValue) {
    state.dropOwned(index);
    Reason = "the Wayland compositor did not hand the text out";
    return false;
  }
  return true;
}

bool TDataControl::Owns(TSelection Selection) const {
  return m_state->Owned[TState::indexOf(Selection)].Source != nullptr;
}

void TDataControl::ClearIfOwned(TSelection Selection) {
  if (Owns(Selection)) Clear(Selection);
}

void TDataControl::Clear(TSelection Selection) {
  m_state->setSelection(Selection, nullptr);
  m_state->dropOwned(TState::indexOf(Selection));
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
