#pragma once
#include <QObject>
#include <QPoint>
#include <optional>

#include "storage/uFormLocation.h"

class QWidget;

// Whether the windowing system tells a program where its windows are and lets it place them.
// Wayland does neither: the compositor places every window.
bool PlatformPlacesWindows();

// A top-level Qt window as the location tracker sees it. Bounds are the client area in screen
// coordinates (geometry()), both when read and when set, so a recorded location reopens exactly;
// only a size below the minimum the window's layout needs grows to it.
// Where the platform does not place windows, only the size is applied, and the position read back
// is the one last set: a recorded position survives for the next start on a platform that does.
// The object is a child of its window and lives as long as the window does.
class TQtLocatableForm : public QObject, public TLocatableForm {
  Q_OBJECT

 public:
  explicit TQtLocatableForm(QWidget* Window, bool PlacesWindows = PlatformPlacesWindows());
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

  TRect withKeptPosition(const QRect& R) const;
  void place(const TRect& R);

  QWidget* m_window;
  const bool m_placesWindows;
  std::optional<QPoint> m_keptPosition;
  TFormLocationTracker* m_tracker = nullptr;
  bool m_placementDesigned = false;
};

// Makes Tracker follow Window from now on; returns the window's adapter.
TQtLocatableForm* AttachLocationTracker(TFormLocationTracker& Tracker, QWidget* Window);
