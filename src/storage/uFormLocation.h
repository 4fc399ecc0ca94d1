#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct TRect {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const TRect&) const = default;
};

// What location tracking needs of a window; the window library's windows implement it.
class TLocatableForm {
 public:
  virtual ~TLocatableForm() = default;
  virtual int32_t WindowState() const = 0;  // 0 normal, 1 minimized, 2 maximized, 3 full screen
  virtual void SetWindowState(int32_t State) = 0;
  virtual TRect Bounds() const = 0;
  virtual void SetBounds(const TRect& R) = 0;
  virtual TRect NormalBounds() const = 0;  // bounds the window returns to from maximized/minimized
  virtual void SetNormalBounds(const TRect& R) = 0;
  virtual void SetPlacementDesigned() = 0;  // keep the bounds set here, do not centre
  virtual bool IsVisible() const = 0;
  virtual TRect DesktopRect() const = 0;  // bounding box of all monitors
};

// Window moved and shrunk into the desktop: width and height first, then left and top, then
// right and bottom edges.
TRect FitToDesktop(TRect Window, TRect Desktop);

// One recorded window location and its text form "enabled[,left,top,width,height,state]".
class TFormLocation {
 public:
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t WindowState = 0;
  bool Enabled = false;  // apply the recorded location when the window is shown
  bool Valid = false;    // the four bounds hold a recorded location
  std::string Separator = ",";

  void Clear();
  // Records the state; the bounds only in the normal state, or from the normal-state bounds when
  // UseRestoredBounds is true.
  void CaptureFrom(const TLocatableForm& Form, bool UseRestoredBounds);
  // Puts the window at the recorded location; false, doing nothing, unless Valid and Enabled.
  // A recorded minimized or full-screen state is not applied.
  bool ApplyTo(TLocatableForm& Form, bool KeepOnDesktop);
  static void FitToDesktop(TLocatableForm& Form);
  std::string ToText() const;
  // Never fails: text that does not parse gives a cleared or partly filled location.
  void FromText(std::string_view Text);
  // The token from byte Position (from 0) up to the next Separator or the end of Text; Position
  // moves past that separator. False, with an empty token, when Position is at or past the end.
  static bool NextToken(std::string_view Text, std::string_view Separator, size_t& Position, std::string& Token);

 private:
  TRect bounds() const { return {Left, Top, Width, Height}; }
};

// Records one window's location as it closes or hides and puts it back as it is shown. The
// window's event handling calls the Form... handlers; Attach only chooses the window.
class TFormLocationTracker {
 public:
  explicit TFormLocationTracker(TLocatableForm* AForm = nullptr);

  TLocatableForm* Form = nullptr;  // not owned
  TFormLocation Location;
  bool KeepOnDesktop = true;
  bool StateChanged = false;  // a state change was seen since tracking of this window began

  void Attach(TLocatableForm* AForm);
  void Capture();
  bool Restore();
  // Records the window first when it is visible.
  std::string ToText();
  // Puts the window at the new location when it is visible.
  void FromText(std::string_view Text);
  void Clear();
  bool Enabled() const { return Location.Enabled; }
  void SetEnabled(bool Value) { Location.Enabled = Value; }

  void FormWindowStateChanged();
  void FormClosed();
  void FormVisibleChanged(bool Visible);
  void FormBeforeDestruction();
};
