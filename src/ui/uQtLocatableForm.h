#pragma once
#include <QObject>

#include "storage/uFormLocation.h"

class QWidget;

// A top-level Qt window as the location tracker sees it. Bounds are the client area in screen
// coordinates (geometry()), both when read and when set, so a recorded location reopens exactly;
// only a size below the minimum the window's layout needs grows to it.
// The object is a child of its window and lives as long as the window does.
class TQtLocatableForm : public QObject, public TLocatableForm {
  Q_OBJECT

 public:
  explicit TQtLocatableForm(QWidget* Window);
  ~TQtLocatableForm() override;

  int32_t WindowState() const override;
  void SetWindowState(int32_t State) override;
  TRect Bounds() const override;
  void SetBounds(const TRect& R) override;
  TRect NormalBounds() const override;
  void SetNormalBounds(const TRect& R) override;
  void SetPlacementDesigned() override;
  bool IsVisible() const override;
  TRect DesktopRect() const override;

  QWidget* Window() const { return m_window; }
  // True once a recorded location has placed the window: its own placement (centring) must not
  // move it again.
  bool PlacementDesigned() const { return m_placementDesigned; }

  // Attaches Tracker to the window and feeds it the window's close, show, hide and state change
  // events until the window is destroyed or another window is attached.
  void Track(TFormLocationTracker* Tracker);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  bool tracked() const;

  QWidget* m_window;
  TFormLocationTracker* m_tracker = nullptr;
  bool m_placementDesigned = false;
};

// Makes Tracker follow Window from now on; returns the window's adapter.
TQtLocatableForm* AttachLocationTracker(TFormLocationTracker& Tracker, QWidget* Window);
