#pragma once
#include "storage/uFormLocation.h"

namespace storage::test {

// A window as the window library shows it: moving it in the normal state moves its normal bounds too.
class TFakeForm : public TLocatableForm {
 public:
  int32_t State = 0;
  TRect Current{10, 20, 300, 200};
  TRect Normal{10, 20, 300, 200};
  TRect Desktop{0, 0, 1920, 1080};
  bool Visible = false;
  bool PlacementDesigned = false;
  int SetBoundsCalls = 0;
  int SetStateCalls = 0;

  int32_t WindowState() const override { return State; }
  void SetWindowState(int32_t S) override {
    State = S;
    ++SetStateCalls;
  }
  TRect Bounds() const override { return Current; }
  void SetBounds(const TRect& R) override {
    Current = R;
    ++SetBoundsCalls;
  }
  TRect NormalBounds() const override { return Normal; }
  void SetNormalBounds(const TRect& R) override { Normal = R; }
  void SetPlacementDesigned() override { PlacementDesigned = true; }
  bool IsVisible() const override { return Visible; }
  TRect DesktopRect() const override { return Desktop; }

  // What the user does, with the notifications the window's event handling sends.
  void show(TFormLocationTracker& t) {
    Visible = true;
    t.FormVisibleChanged(true);
  }
  void close(TFormLocationTracker& t) {
    t.FormClosed();
    Visible = false;
    t.FormVisibleChanged(false);
  }
  void moveTo(const TRect& r) {
    Current = r;
    if (State == 0) Normal = r;
  }
  void changeState(TFormLocationTracker& t, int32_t s) {
    State = s;
    Current = s == 0 ? Normal : Desktop;
    t.FormWindowStateChanged();
  }
};

}  // namespace storage::test
