/*
 * Records a window's bounds and state, turns them into one line of text and back, and puts the
 * window there again. TFormLocation holds the data and does the conversions; TFormLocationTracker
 * ties it to one window and decides when to capture or restore. Showing the window restores,
 * hiding or closing it captures, and the text methods do the same for a window that is already
 * visible.
 */
#include "storage/uFormLocation.h"

#include <algorithm>
#include <limits>

#include "storage/uIniFile.h"

namespace {

// Bounds come from a file and may be anything: edges are computed in 64 bits.
int32_t toInt32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

TRect FitToDesktop(TRect Window, TRect Desktop) {
  const int64_t right = int64_t(Desktop.Left) + Desktop.Width;
  const int64_t bottom = int64_t(Desktop.Top) + Desktop.Height;
  // Size is cut first: once the window is no larger than the desktop, the last two steps cannot
  // push it past the left or top edge again. On a 1920 wide desktop at 0, a window at 1800 of
  // width 400 would end at 2200, so Left becomes 1520.
  if (Desktop.Width < Window.Width) Window.Width = Desktop.Width;
  if (Desktop.Height < Window.Height) Window.Height = Desktop.Height;
  if (Window.Left < Desktop.Left) Window.Left = Desktop.Left;
  if (Window.Top < Desktop.Top) Window.Top = Desktop.Top;
  if (int64_t(Window.Left) + Window.Width > right) Window.Left = toInt32(right - Window.Width);
  if (int64_t(Window.Top) + Window.Height > bottom) Window.Top = toInt32(bottom - Window.Height);
  return Window;
}

void TFormLocation::Clear() {
  *this = TFormLocation();
}

void TFormLocation::CaptureFrom(const TLocatableForm& Form, bool UseRestoredBounds) {
  WindowState = Form.WindowState();
  // A window not in the normal state has bounds that are no use for restoring, so the earlier
  // recorded ones and Valid stay as they are and only the state is new.
  if (WindowState != 0 && !UseRestoredBounds) return;
  const TRect r = WindowState != 0 ? Form.NormalBounds() : Form.Bounds();
  Left = r.Left;
  Top = r.Top;
  Width = r.Width;
  Height = r.Height;
  Valid = true;
}

bool TFormLocation::ApplyTo(TLocatableForm& Form, bool KeepOnDesktop) {
  if (!Valid || !Enabled) return false;
  Form.SetPlacementDesigned();
  Form.SetBounds(bounds());
  Form.SetNormalBounds(bounds());
  if (KeepOnDesktop) FitToDesktop(Form);
  // The state comes last, after the normal bounds are in place for a maximized window to return
  // to.
  if (WindowState == 0 || WindowState == 2) Form.SetWindowState(WindowState);
  return true;
}

void TFormLocation::FitToDesktop(TLocatableForm& Form) {
  const TRect current = Form.Bounds();
  const TRect fitted = ::FitToDesktop(current, Form.DesktopRect());
  if (fitted != current) Form.SetBounds(fitted);
}

std::string TFormLocation::ToText() const {
  std::string text = Enabled ? "1" : "0";
  // Without valid bounds the text is just "0" or "1", and the state is left out too.
  if (Valid)
    for (const int32_t value : {Left, Top, Width, Height, WindowState}) text += Separator + std::to_string(value);
  return text;
}

void TFormLocation::FromText(std::string_view Text) {
  Clear();
  size_t position = 0;
  std::string token;
  if (!NextToken(Text, Separator, position, token)) return;
  Enabled = token == "1";

  // Parsed into a local array, so that one bad number leaves all four fields at zero instead of
  // mixing old and new. Enabled keeps the value already read.
  std::optional<int32_t> bounds[4];
  for (auto& value : bounds) {
    NextToken(Text, Separator, position, token);
    value = storage::ParseInt32(token);
  }
  Valid = std::all_of(std::begin(bounds), std::end(bounds), [](const auto& v) { return v.has_value(); });
  if (!Valid) return;
  Left = *bounds[0];
  Top = *bounds[1];
  Width = *bounds[2];
  Height = *bounds[3];
  // The state is optional: "1,10,20,300,200" is a valid location in the normal state, and a state
  // that does not parse also counts as 0.
  if (NextToken(Text, Separator, position, token)) WindowState = storage::ParseInt32(token).value_or(0);
}

bool TFormLocation::NextToken(std::string_view Text, std::string_view Separator, size_t& Position, std::string& Token) {
  if (Position >= Text.size()) {
    Token.clear();
    return false;
  }
  const size_t end = Separator.empty() ? std::string_view::npos : Text.find(Separator, Position);
  if (end == std::string_view::npos) {
    Token.assign(Text.substr(Position));
    Position = Text.size();
  } else {
    // Two separators in a row give an empty token and true: "1,,5" yields "1", "" and "5". After a
    // separator at the very end there is no further token, since Position then equals the size.
    Token.assign(Text.substr(Position, end - Position));
    Position = end + Separator.size();
  }
  return true;
}

TFormLocationTracker::TFormLocationTracker(TLocatableForm* AForm) {
  Attach(AForm);
}

void TFormLocationTracker::Attach(TLocatableForm* AForm) {
  Form = AForm;
  // The flag belongs to the window, not to the location: it lets Capture use the normal bounds, so
  // a newly attached window starts without it.
  StateChanged = false;
}

void TFormLocationTracker::Capture() {
  if (Form) Location.CaptureFrom(*Form, StateChanged);
}

bool TFormLocationTracker::Restore() {
  return Form && Location.ApplyTo(*Form, KeepOnDesktop);
}

std::string TFormLocationTracker::ToText() {
  if (Form && Form->IsVisible()) Capture();
  return Location.ToText();
}

void TFormLocationTracker::FromText(std::string_view Text) {
  Location.FromText(Text);
  if (Form && Form->IsVisible()) Restore();
}

void TFormLocationTracker::Clear() {
  Location.Clear();
}

void TFormLocationTracker::FormWindowStateChanged() {
  StateChanged = true;
}

void TFormLocationTracker::FormClosed() {
  Capture();
}

void TFormLocationTracker::FormVisibleChanged(bool Visible) {
  if (Visible)
    Restore();
  else
    Capture();
}

void TFormLocationTracker::FormBeforeDestruction() {
  // Drops the pointer before the window goes, which turns later Capture and Restore calls into
  // no-ops. Location is kept and can still be written by ToText.
  Attach(nullptr);
}
