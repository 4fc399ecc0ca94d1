#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct wl_display;
struct wl_registry;

// The clipboard of a Wayland seat, owned without Qt in one of two ways, chosen from what the
// compositor offers: its data-control protocol (sway and the other wlroots compositors, KWin) needs
// neither a window nor the focus; otherwise (GNOME) a small window takes the keyboard focus for as
// long as it takes to set the clipboard. Either way the text is plain text marked secret for
// clipboard managers.
class TWaylandClipboard {
 public:
  // Connects to the compositor that WAYLAND_DISPLAY names. Returns nullptr with the reason when
  // there is none or it offers neither way.
  static std::unique_ptr<TWaylandClipboard> Connect(std::string& Reason);
  virtual ~TWaylandClipboard();
  TWaylandClipboard(const TWaylandClipboard&) = delete;
  TWaylandClipboard& operator=(const TWaylandClipboard&) = delete;

  // Makes Text the clipboard and returns once the compositor hands it out: the hint is read back
  // through the compositor. Returns false with the reason otherwise.
  virtual bool Offer(const std::string& Text, std::string& Reason) = 0;
  // Whether the text offered last is still the clipboard (no other program took it over).
  virtual bool Owns() const = 0;
  // Empties the clipboard if it still holds the text offered last, where the compositor lets a
  // client without the focus do so; elsewhere the text goes when this object does.
  virtual void ClearIfOwned() = 0;

  // Waits up to Milliseconds (-1: without end) for the compositor and answers it: readers are
  // served, a take-over is noted. Returns false once the connection is lost.
  bool Dispatch(int Milliseconds);

  // The compositor's globals by interface: their names and versions.
  struct TGlobal {
    uint32_t Name = 0;
    uint32_t Version = 0;
  };
  using TGlobals = std::map<std::string, TGlobal>;

 protected:
  TWaylandClipboard(wl_display* Display, wl_registry* Registry, TGlobals Globals);
  // Makes the way's own objects; false with the reason when the compositor refuses them.
  virtual bool start(std::string& Reason) = 0;
  // Binds the global of Interface at up to Version; nullptr when the compositor has none.
  void* bind(const struct wl_interface& Interface, uint32_t Version);
  // Reads Fd to its end while answering the compositor (the writer may be this very client). Gives
  // up after a moment.
  std::string readWhileDispatching(int Fd);
  // Set when the compositor ends the connection's use for the clipboard.
  bool m_finished = false;
  wl_display* m_display;

 private:
  wl_registry* m_registry;
  TGlobals m_globals;
};

// Whether the compositor that WAYLAND_DISPLAY names offers data-control; false without one.
bool WaylandOffersDataControl();

namespace wayland_clipboard {

extern const char* const kHintType;
extern const char* const kHintValue;
// Plain text, as the window offers it too; XWayland names it for X11 programs itself.
extern const char* const kTextTypes[2];
// How long the compositor may take to give the focus or hand the text out.
constexpr int kConfirmTimeoutMs = 2000;

// Writes all of Bytes to a reader's pipe and closes it. A reader that stops reading for a while or
// goes away gets what was written so far: the serving process never hangs on it.
void WriteAndClose(int Fd, const std::string& Bytes);

}  // namespace wayland_clipboard
