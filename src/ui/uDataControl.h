#pragma once
#include "ui/uWaylandClipboard.h"

struct zwlr_data_control_manager_v1;
struct zwlr_data_control_device_v1;
struct zwlr_data_control_source_v1;
struct zwlr_data_control_offer_v1;

// The clipboard through the compositor's data-control protocol (sway and the other wlroots
// compositors, KWin): a client needs neither a window nor the focus to set or empty it.
class TDataControl : public TWaylandClipboard {
 public:
  static constexpr const char* kManagerInterface = "zwlr_data_control_manager_v1";

  TDataControl(wl_display* Display, wl_registry* Registry, TGlobals Globals);
  ~TDataControl() override;

  bool Offer(const std::string& Text, std::string& Reason) override;
  bool Owns() const override;
  void ClearIfOwned() override;

 protected:
  bool start(std::string& Reason) override;

 private:
  friend struct TDataControlEvents;
  void dropSource();

  struct wl_seat* m_seat = nullptr;
  zwlr_data_control_manager_v1* m_manager = nullptr;
  zwlr_data_control_device_v1* m_device = nullptr;
  // The source offered last while it is the clipboard, its text, and whether the compositor has
  // asked it for the hint.
  zwlr_data_control_source_v1* m_source = nullptr;
  std::string m_text;
  bool m_hintRequested = false;
  // What the clipboard and the primary selection hold now, as the device announced them; the
  // primary selection's offers are only destroyed.
  zwlr_data_control_offer_v1* m_clipboard = nullptr;
  zwlr_data_control_offer_v1* m_primary = nullptr;
};
