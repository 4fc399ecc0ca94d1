#pragma once
#include "ui/uWaylandClipboard.h"

// The clipboard where the compositor lets only the client with the keyboard focus set it (GNOME):
// a small window takes the focus for as long as it takes to set the clipboard, then goes. Without
// the focus the clipboard cannot be emptied; instead, whatever reads the text while it is being
// set (GNOME's keeper of clipboard copies, which puts its copy back once the owner has gone) gets
// empty text, so the passwords leave with this object.
class TFocusedClipboard : public TWaylandClipboard {
 public:
  TFocusedClipboard(wl_display* Display, wl_registry* Registry, TGlobals Globals);
  ~TFocusedClipboard() override;

  bool Offer(const std::string& Text, std::string& Reason) override;
  bool Owns() const override;
  void ClearIfOwned() override {}

 protected:
  bool start(std::string& Reason) override;

 private:
  friend struct TFocusedClipboardEvents;
  bool showWindow(std::string& Reason);
  void hideWindow();
  void dropSource();
  // Dispatches until Condition holds, for a moment at most.
  template <typename TCondition>
  bool waitUntil(TCondition Condition);

  struct wl_compositor* m_compositor = nullptr;
  struct wl_shm* m_shm = nullptr;
  struct xdg_wm_base* m_shell = nullptr;
  struct wl_seat* m_seat = nullptr;
  struct wl_keyboard* m_keyboard = nullptr;
  struct wl_data_device_manager* m_devices = nullptr;
  struct wl_data_device* m_device = nullptr;

  // The window while it is shown.
  struct wl_surface* m_surface = nullptr;
  struct xdg_surface* m_xdgSurface = nullptr;
  struct xdg_toplevel* m_toplevel = nullptr;
  struct wl_buffer* m_buffer = nullptr;
  bool m_configured = false;
  bool m_focused = false;
  // The newest serial of a keyboard event: the compositor takes a selection only with it.
  uint32_t m_serial = 0;

  struct wl_data_source* m_source = nullptr;
  std::string m_text;
  bool m_offering = false;
  bool m_hintRequested = false;
  // What the clipboard holds now, and how many times the compositor has told so.
  struct wl_data_offer* m_clipboard = nullptr;
  unsigned m_announcements = 0;
};
