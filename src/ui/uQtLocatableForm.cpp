#include "ui/uQtLocatableForm.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

constexpr Qt::WindowStates kStateFlags = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

TRect toRect(const QRect& R) {
  return {R.x(), R.y(), R.width(), R.height()};
}

QRect toQRect(const TRect& R) {
  return {R.Left, R.Top, R.Width, R.Height};
}

// A remembered size never cuts the window's layout: another language or font may need more room
// than the window had when its size was recorded.
QRect fittedToLayout(const QWidget* Window, const TRect& R) {
  QRect bounds = toQRect(R);
  bounds.setSize(bounds.size().expandedTo(Window->minimumSizeHint()));
  return bounds;
}

}  // namespace

bool PlatformPlacesWindows() {
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

TQtLocatableForm::TQtLocatableForm(QWidget* Window, bool PlacesWindows)
    : QObject(Window), m_window(Window), m_placesWindows(PlacesWindows) {
  setObjectName(QStringLiteral("LocatableForm"));
}

TQtLocatableForm::~TQtLocatableForm() {
  // Runs while the window is being destroyed (the adapter is its child): the tracker must not
  // keep a window that is going away.
  if (tracked()) m_tracker->FormBeforeDestruction();
}

int32_t TQtLocatableForm::WindowState() const {
  const Qt::WindowStates state = m_window->windowState();
  if (state & Qt::WindowMinimized) return 1;
  if (state & Qt::WindowFullScreen) return 3;
  if (state & Qt::WindowMaximized) return 2;
  return 0;
}

void TQtLocatableForm::SetWindowState(int32_t State) {
  Qt::WindowStates state = m_window->windowState() & ~kStateFlags;
  switch (State) {
    case 1:
      state |= Qt::WindowMinimized;
      break;
    case 2:
      state |= Qt::WindowMaximized;
      break;
    case 3:
      state |= Qt::WindowFullScreen;
      break;
    default:
      break;
  }
  m_window->setWindowState(state);
}

TRect TQtLocatableForm::withKeptPosition(const QRect& R) const {
  TRect bounds = toRect(R);
  if (!m_placesWindows && m_keptPosition) {
    bounds.Left = m_keptPosition->x();
    bounds.Top = m_keptPosition->y();
  }
  return bounds;
}

void TQtLocatableForm::place(const TRect& R) {
  const QRect bounds = fittedToLayout(m_window, R);
  if (m_placesWindows) {
    m_window->setGeometry(bounds);
  } else {
    m_keptPosition = bounds.topLeft();
    m_window->resize(bounds.size());
  }
}

TRect TQtLocatableForm::Bounds() const {
  return withKeptPosition(m_window->geometry());
}

void TQtLocatableForm::SetBounds(const TRect& R) {
  place(R);
}

TRect TQtLocatableForm::NormalBounds() const {
  return withKeptPosition(m_window->normalGeometry());
}

void TQtLocatableForm::SetNormalBounds(const TRect& R) {
  // Qt keeps the restore bounds itself and has no setter for them; a window in the normal state
  // takes them as its bounds, and one that is maximized afterwards returns to them.
  if (!(m_window->windowState() & kStateFlags)) place(R);
}

void TQtLocatableForm::SetPlacementDesigned() {
  m_placementDesigned = true;
}

bool TQtLocatableForm::IsVisible() const {
  return m_window->isVisible();
}

TRect TQtLocatableForm::DesktopRect() const {
  QRect desktop;
  for (const QScreen* screen : QGuiApplication::screens()) desktop = desktop.united(screen->geometry());
  // Where the compositor places the window, the desktop is as large as the screens but wherever
  // the window is: keeping it on the desktop shrinks a window too large for the screens and never
  // moves the position that is kept.
  TRect rect = toRect(desktop);
  if (!m_placesWindows) {
    const TRect window = Bounds();
    rect.Left = window.Left;
    rect.Top = window.Top;
  }
  return rect;
}

void TQtLocatableForm::Track(TFormLocationTracker* Tracker) {
  if (tracked()) m_tracker->Attach(nullptr);
  m_tracker = Tracker;
  if (!m_tracker) {
    m_window->removeEventFilter(this);
    return;
  }
  m_tracker->Attach(this);
  m_window->installEventFilter(this);
}

bool TQtLocatableForm::tracked() const {
  return m_tracker && m_tracker->Form == this;
}

bool TQtLocatableForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != m_window || !tracked()) return QObject::eventFilter(Watched, Event);
  switch (Event->type()) {
    case QEvent::Close:
      m_tracker->FormClosed();
      break;
    // Spontaneous show and hide events come from minimizing and restoring, which change the
    // window's state, not its visibility.
    case QEvent::Show:
      if (!Event->spontaneous()) m_tracker->FormVisibleChanged(true);
      break;
    case QEvent::Hide:
      if (!Event->spontaneous()) m_tracker->FormVisibleChanged(false);
      break;
    case QEvent::WindowStateChange:
      m_tracker->FormWindowStateChanged();
      break;
    default:
      break;
  }
  return QObject::eventFilter(Watched, Event);
}

TQtLocatableForm* AttachLocationTracker(TFormLocationTracker& Tracker, QWidget* Window) {
  auto* form = Window->findChild<TQtLocatableForm*>(QString(), Qt::FindDirectChildrenOnly);
  if (!form) form = new TQtLocatableForm(Window);
  form->Track(&Tracker);
  return form;
}
