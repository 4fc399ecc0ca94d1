/*
 * Checks how a window's bounds and state are restored from a remembered text and recorded into it
 * again. A typical round fills a tracker from text, attaches it to a window, shows the window so
 * that the location is applied, closes it so that the new one is recorded, and compares the
 * tracker's text. That text holds the remember flag, x, y, width, height and state, as in
 * "1,40,30,450,300,2". Attaching must come before showing, and a test waits until the window is
 * exposed before it relies on the geometry.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "storage/uFormLocation.h"
#include "storage/uSettings.h"
#include "ui/fMain.h"
#include "ui/uQtLocatableForm.h"
#include "wordlists/uWordLists.h"

namespace {

// The union of all screens, which need not start at 0,0; the expected values therefore use its x
// as well as its width. The null rectangle it starts from adds nothing to the union.
QRect desktop() {
  QRect rect;
  for (const QScreen* screen : QGuiApplication::screens()) rect = rect.united(screen->geometry());
  return rect;
}

// Writes the four numbers in the order of the tracker's text, so that a test can put the flag
// before them and the state after them.
std::string boundsText(const QRect& R) {
  return std::to_string(R.x()) + "," + std::to_string(R.y()) + "," + std::to_string(R.width()) + "," +
         std::to_string(R.height());
}

TEST(QtLocatableForm, MapsQtWindowStatesToTheirOrdinals) {
  QWidget window;
  auto* form = new TQtLocatableForm(&window);
  // Qt's state is a set of flags, the ordinal a single number, so the combined cases settle which
  // flag wins: minimized and full screen both go before maximized.
  const struct {
    Qt::WindowStates Qt;
    int32_t Ordinal;
  } cases[] = {
      {Qt::WindowNoState, 0},
      {Qt::WindowMinimized, 1},
      {Qt::WindowMaximized, 2},
      {Qt::WindowFullScreen, 3},
      {Qt::WindowMaximized | Qt::WindowMinimized, 1},
      {Qt::WindowMaximized | Qt::WindowFullScreen, 3},
  };
  for (const auto& c : cases) {
    window.setWindowState(c.Qt);
    EXPECT_EQ(form->WindowState(), c.Ordinal) << c.Qt;
  }
  // Ending with 0 shows that setting a state replaces the earlier flags: after 2, 1 and 3 nothing
  // may be left over.
  for (const int32_t ordinal : {2, 1, 3, 0}) {
    form->SetWindowState(ordinal);
    EXPECT_EQ(form->WindowState(), ordinal);
  }
  EXPECT_EQ(window.windowState(), Qt::WindowNoState);
  EXPECT_EQ(form->DesktopRect(), (TRect{desktop().x(), desktop().y(), desktop().width(), desktop().height()}));
}

TEST(QtLocatableForm, ClosingRecordsTheClientBoundsAndState) {
  TFormLocationTracker tracker;
  QWidget window;
  AttachLocationTracker(tracker, &window);
  window.setGeometry(50, 60, 400, 300);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.close();
  // The leading 0 means that remembering is off; the bounds are recorded all the same, so that
  // they are there when it is switched on.
  EXPECT_EQ(tracker.ToText(), "0,50,60,400,300,0");

  // Maximized: the bounds it returns to, because the change of state was seen.
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.showMaximized();
  QTRY_VERIFY(window.windowState() & Qt::WindowMaximized);
  window.close();
  EXPECT_EQ(tracker.ToText(), "0,50,60,400,300,2");
}

TEST(QtLocatableForm, MaximizedBeforeTrackingRecordsNoBounds) {
  TFormLocationTracker tracker;
  QWidget window;
  window.setGeometry(50, 60, 400, 300);
  // The window is already maximized when the tracker is attached, so its normal bounds were never
  // seen. The record is then the bare flag, not the size of the maximized window.
  window.setWindowState(Qt::WindowMaximized);
  AttachLocationTracker(tracker, &window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.close();
  EXPECT_EQ(tracker.ToText(), "0");
}

// As on Wayland, where the compositor places windows and tells nobody where.
TEST(QtLocatableForm, WhereThePlatformPlacesNoWindowsOnlyTheSizeIsAppliedAndThePositionKept) {
  const QRect desk = desktop();
  TFormLocationTracker tracker;
  // The remembered position differs from the window's own 20,10, so the test can tell a kept
  // position from one read back off the window. The width is 500 too large and must come back as
  // the desktop's width.
  tracker.FromText("1,333,222," + std::to_string(desk.width() + 500) + ",300,0");
  QWidget window;
  window.setGeometry(20, 10, 100, 100);
  auto* form = new TQtLocatableForm(&window, /*PlacesWindows=*/false);
  form->Track(&tracker);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.geometry().topLeft(), QPoint(20, 10)) << "the window should not be moved";
  EXPECT_EQ(window.size(), QSize(desk.width(), 300)) << "a size too large for the screens should shrink";
  window.close();
  EXPECT_EQ(tracker.ToText(), "1,333,222," + std::to_string(desk.width()) + ",300,0");
}

TEST(QtLocatableForm, ShowingAppliesARememberedLocationWithinTheDesktop) {
  const QRect desk = desktop();
  // Differs from the remembered locations below, so a window that was left alone can be
  // recognised.
  const QRect before(200, 150, 300, 200);
  // Minimized (1), full screen (3) and an unknown state (9) open as a normal window, and a surplus
  // field is ignored. A window from -3000 with width 5000 is moved to the desktop's left edge and
  // cut to its width. With the flag off, a field that is no number or no bounds at all, the window
  // keeps its own place.
  const struct {
    const char* Text;
    QRect Expected;
    int32_t State;
  } cases[] = {
      {"1,40,30,450,300,0", QRect(40, 30, 450, 300), 0},
      {"1,40,30,450,300,1", QRect(40, 30, 450, 300), 0},
      {"1,40,30,450,300,3", QRect(40, 30, 450, 300), 0},
      {"1,40,30,450,300,9,extra", QRect(40, 30, 450, 300), 0},
      {"1,-3000,10,5000,300,0", QRect(desk.x(), 10, desk.width(), 300), 0},
      {"1,40,30,450,300,2", QRect(), 2},
      {"0,40,30,450,300,0", before, 0},
      {"1,100,100,x,400,0", before, 0},
      {"1", before, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    TFormLocationTracker tracker;
    tracker.FromText(c.Text);
    QWidget window;
    window.setGeometry(before);
    AttachLocationTracker(tracker, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A maximized window gets its size from the platform, so the state alone is compared and the
    // case has no expected bounds.
    if (c.State == 2)
      QTRY_VERIFY(window.windowState() & Qt::WindowMaximized);
    else {
      // The platform may push the frame onto the screen, which moves the client area by the
      // frame's width.
      EXPECT_EQ(window.geometry().size(), c.Expected.size());
      EXPECT_LE((window.geometry().topLeft() - c.Expected.topLeft()).manhattanLength(), 4) << window.geometry().x();
    }
    EXPECT_EQ(window.windowState() & (Qt::WindowMinimized | Qt::WindowFullScreen), Qt::WindowNoState);
  }
}

TEST(QtLocatableForm, ARememberedSizeBelowTheLayoutsMinimumGrowsToIt) {
  TFormLocationTracker tracker;
  tracker.FromText("1,40,30,60,20,0");
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel(QStringLiteral("A caption much wider than sixty pixels"), &window));
  // An explicit minimum, as a window sets one of its own, lets Qt itself shrink the window.
  window.setMinimumSize(1, 1);
  AttachLocationTracker(tracker, &window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QSize needed = window.minimumSizeHint();
  EXPECT_TRUE(window.width() >= needed.width() && window.height() >= needed.height())
      << boundsText(window.geometry()) << " for a layout of " << needed.width() << "x" << needed.height();
  EXPECT_LE((window.geometry().topLeft() - QPoint(40, 30)).manhattanLength(), 4);
}

TEST(QtLocatableForm, TrackerForgetsADestroyedWindow) {
  TFormLocationTracker tracker;
  tracker.FromText("0,1,2,300,200,0");
  auto window = std::make_unique<QWidget>();
  AttachLocationTracker(tracker, window.get());
  ASSERT_NE(tracker.Form, nullptr);
  // The window is destroyed without being closed: the tracker must drop its pointer and keep the
  // text it had.
  window.reset();
  EXPECT_EQ(tracker.Form, nullptr);
  EXPECT_EQ(tracker.ToText(), "0,1,2,300,200,0");

  // Only the window attached last is followed.
  QWidget first, second;
  first.setGeometry(10, 10, 300, 200);
  AttachLocationTracker(tracker, &first);
  AttachLocationTracker(tracker, &second);
  first.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
  first.close();
  EXPECT_EQ(tracker.ToText(), "0,1,2,300,200,0");
}

TEST(QtLocatableForm, MainWindowReopensWhereItWasLeftOnceRememberingIsOn) {
  Settings.SetDefaults();
  const QTemporaryDir words;
  // The folder and the settings are shared by the whole process. The main window works with an
  // empty temporary folder here, and both are set again at the end for the tests that follow.
  SetWordListsFolder(words.path().toStdString());
  const QRect left(70, 80, 650, 480);
  {
    TFormMain form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Not remembering: the window opens in the centre of the screen.
    const QPoint centre = form.screen()->availableGeometry().center();
    // Halving odd sizes rounds, so the two centres may lie a pixel apart on each axis.
    EXPECT_LE((form.geometry().center() - centre).manhattanLength(), 2);
    form.setGeometry(left);
    form.close();
  }
  EXPECT_EQ(Settings.FormLocation.ToText(), "0," + boundsText(left) + ",0");

  // The first window recorded its place with remembering off. Switching it on afterwards is enough
  // for the second window to open there, as Settings outlives both.
  Settings.FormLocation.SetEnabled(true);
  {
    TFormMain form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.geometry(), left);
  }
  SetWordListsFolder("");
  Settings.SetDefaults();
}

}  // namespace
