/*
 * Puts text on the clipboard through the compositor's data-control objects and serves it from
 * memory while the source lives. start binds the manager and the seat and gets the device, whose
 * events keep m_clipboard and m_primary current. Offer then creates a source, makes it the
 * selection and reads the hint back through the compositor to confirm that the text can be
 * fetched. The handlers run while the display is dispatched, so m_source can become null during a
 * roundtrip or the read-back; code after such a call has to test it again.
 */
#include "ui/uDataControl.h"

#include <fcntl.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>

#include "wlr-data-control-unstable-v1-client-protocol.h"

using namespace wayland_clipboard;

// The compositor's events, forwarded to the object they belong to.
struct TDataControlEvents {
  // Takes ownership of Offer and releases the one it supersedes. Offer may be null, which means
  // that the selection is now empty.
  static void replace(zwlr_data_control_offer_v1*& Current, zwlr_data_control_offer_v1* Offer) {
    if (Current) zwlr_data_control_offer_v1_destroy(Current);
    Current = Offer;
  }

  // A new offer is announced first, then made the clipboard or the primary selection.
  static void dataOffer(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {}
  static void selection(void* Data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* Offer) {
    replace(static_cast<TDataControl*>(Data)->m_clipboard, Offer);
  }
  static void primarySelection(void* Data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* Offer) {
    replace(static_cast<TDataControl*>(Data)->m_primary, Offer);
  }
  static void finished(void* Data, zwlr_data_control_device_v1*) { static_cast<TDataControl*>(Data)->m_finished = true; }

  static void send(void* Data, zwlr_data_control_source_v1*, const char* MimeType, int32_t Fd) {
    auto* control = static_cast<TDataControl*>(Data);
    // The hint answers the read-back in Offer; a request for another type gets the text, whichever
    // of the offered types it names.
    if (std::strcmp(MimeType, kHintType) == 0) {
      control->m_hintRequested = true;
      WriteAndClose(Fd, kHintValue);
    } else {
      WriteAndClose(Fd, control->m_text);
    }
  }
  // Comes when another source has taken the selection: m_text is emptied and Owns turns false.
  static void cancelled(void* Data, zwlr_data_control_source_v1*) { static_cast<TDataControl*>(Data)->dropSource(); }
};

namespace {

const zwlr_data_control_device_v1_listener kDeviceListener = {
    TDataControlEvents::dataOffer, TDataControlEvents::selection, TDataControlEvents::finished,
    TDataControlEvents::primarySelection};
const zwlr_data_control_source_v1_listener kSourceListener = {TDataControlEvents::send, TDataControlEvents::cancelled};

}  // namespace

TDataControl::TDataControl(wl_display* Display, wl_registry* Registry, TGlobals Globals)
    : TWaylandClipboard(Display, Registry, std::move(Globals)) {}

TDataControl::~TDataControl() {
  dropSource();
  for (zwlr_data_control_offer_v1* offer : {m_clipboard, m_primary})
    if (offer) zwlr_data_control_offer_v1_destroy(offer);
  if (m_device) zwlr_data_control_device_v1_destroy(m_device);
  if (m_manager) zwlr_data_control_manager_v1_destroy(m_manager);
  if (m_seat) wl_seat_destroy(m_seat);
}

bool TDataControl::start(std::string& Reason) {
  // Version 2 announces the primary selection too.
  m_manager = static_cast<zwlr_data_control_manager_v1*>(bind(zwlr_data_control_manager_v1_interface, 2));
  m_seat = static_cast<wl_seat*>(bind(wl_seat_interface, 1));
  if (!m_seat) {
    Reason = "the Wayland compositor has no seat";
    return false;
  }
  m_device = zwlr_data_control_manager_v1_get_data_device(m_manager, m_seat);
  // The listener is set before the roundtrip below, which delivers the device's first events,
  // possibly finished among them.
  zwlr_data_control_device_v1_add_listener(m_device, &kDeviceListener, this);
  // The device announces what the clipboard holds.
  if (wl_display_roundtrip(m_display) < 0 || m_finished) {
    Reason = "the Wayland compositor refused the data-control device";
    return false;
  }
  return true;
}

void TDataControl::dropSource() {
  if (m_source) zwlr_data_control_source_v1_destroy(m_source);
  m_source = nullptr;
  m_text.clear();
  m_hintRequested = false;
}

bool TDataControl::Offer(const std::string& Text, std::string& Reason) {
  dropSource();
  m_source = zwlr_data_control_manager_v1_create_data_source(m_manager);
  m_text = Text;
  zwlr_data_control_source_v1_add_listener(m_source, &kSourceListener, this);
  for (const char* type : kTextTypes) zwlr_data_control_source_v1_offer(m_source, type);
  zwlr_data_control_source_v1_offer(m_source, kHintType);
  zwlr_data_control_device_v1_set_selection(m_device, m_source);
  if (wl_display_roundtrip(m_display) < 0) {
    Reason = "the Wayland compositor closed the connection";
    return false;
  }
  // The roundtrip may have run cancelled, which nulls m_source, or selection, which sets
  // m_clipboard. Both must exist before the hint can be asked for.
  if (!m_source || !m_clipboard) {
    Reason = "the Wayland compositor did not take the text as the clipboard";
    return false;
  }

  // Confirmed only when the compositor, asked for the clipboard's hint, asks this source for it.
  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) {
    Reason = std::string("cannot read the clipboard back: ") + std::strerror(errno);
    return false;
  }
  // libwayland duplicates the descriptor for sending, so the write end here can be closed at once;
  // left open, it would keep the read below from reaching end of file.
  zwlr_data_control_offer_v1_receive(m_clipboard, kHintType, channel[1]);
  ::close(channel[1]);
  // The answer is written by this same thread: send has to run while the pipe is being read, so a
  // plain blocking read would wait for ever.
  const std::string readBack = readWhileDispatching(channel[0]);
  ::close(channel[0]);
  // A matching value alone could come from another program that offers the same hint;
  // m_hintRequested shows that this source was asked.
  if (!m_source || !m_hintRequested || readBack != kHintValue) {
    dropSource();
    Reason = "the Wayland compositor did not hand the text out";
    return false;
  }
  return true;
}

bool TDataControl::Owns() const {
  return m_source != nullptr;
}

void TDataControl::ClearIfOwned() {
  if (!Owns()) return;
  // The selection is emptied before its source is destroyed, and the roundtrip waits until the
  // compositor has handled both.
  zwlr_data_control_device_v1_set_selection(m_device, nullptr);
  dropSource();
  wl_display_roundtrip(m_display);
}
