#pragma once
#include <memory>
#include <string>

// The clipboard of a Wayland seat, reached through the compositor's data-control protocol (sway and
// the other wlroots compositors, KWin): a client needs neither a window nor the focus to set or
// empty it. GNOME offers no data-control.
class TDataControl {
 public:
  // Connects to the compositor that WAYLAND_DISPLAY names. Returns nullptr with the reason when
  // there is none, or when it offers no data-control or no seat.
  static std::unique_ptr<TDataControl> Connect(std::string& Reason);
  ~TDataControl();
  TDataControl(const TDataControl&) = delete;
  TDataControl& operator=(const TDataControl&) = delete;

  // Makes Text the clipboard, as plain text marked secret for clipboard managers, and returns once
  // the compositor hands it out: its hint is read back through the compositor. Returns false with
  // the reason otherwise.
  bool Offer(const std::string& Text, std::string& Reason);
  // Whether the text offered last is still the clipboard (no other program took it over).
  bool Owns() const;
  // Empties the clipboard if it still holds the text offered last.
  void ClearIfOwned();

  // Waits up to Milliseconds (-1: without end) for the compositor and answers it: readers are
  // served, a take-over is noted. Returns false once the connection is lost.
  bool Dispatch(int Milliseconds);

  struct TState;

 private:
  explicit TDataControl(std::unique_ptr<TState> State);
  std::unique_ptr<TState> m_state;
};
