/*
 * Checks how a window's place is kept as text, fitted to a desktop, captured from a form and
 * applied to one again. The first tests drive TFormLocation and the free function FitToDesktop,
 * largely through tables of cases. The Tracker tests then join these steps through
 * TFormLocationTracker: text goes in with FromText, a form is attached and shown, it moves or
 * changes state, it closes, and ToText gives the result. TFakeForm plays the window and counts the
 * calls that set bounds or state, so a test can tell an untouched window from one that was placed.
 */
#include <gtest/gtest.h>

#include <limits>

#include "storage/uFormLocation.h"
#include "tFakeForm.h"
#include "tTestHelpers.h"

using namespace storage::test;

namespace {

constexpr int32_t maxInt = std::numeric_limits<int32_t>::max();
constexpr int32_t minInt = std::numeric_limits<int32_t>::min();

// Position and token live outside the loop because NextToken carries its progress in them from
// call to call. With "a,,b" the loop gathers "a", "" and "b", so an empty token does not end it;
// only the false result does.
std::vector<std::string> tokens(std::string_view text, std::string_view separator) {
  std::vector<std::string> result;
  size_t position = 0;
  std::string token;
  while (TFormLocation::NextToken(text, separator, position, token)) result.push_back(token);
  // The failing call has to clear the token, not leave the last one in it, and a further call at
  // the end has to fail again.
  EXPECT_EQ(token, "");
  EXPECT_FALSE(TFormLocation::NextToken(text, separator, position, token));
  return result;
}

TEST(NextToken, SplitsAtEachSeparator) {
  using V = std::vector<std::string>;
  EXPECT_EQ(tokens("", ","), V{});
  EXPECT_EQ(tokens("a", ","), V{"a"});
  EXPECT_EQ(tokens("1,-5,x", ","), (V{"1", "-5", "x"}));
  EXPECT_EQ(tokens("a,,b", ","), (V{"a", "", "b"}));
  EXPECT_EQ(tokens(",a", ","), (V{"", "a"}));
  EXPECT_EQ(tokens("a,", ","), V{"a"});  // nothing after a final separator
  // A separator of two characters splits only where both stand together, so the single colon stays
  // inside "b:c".
  EXPECT_EQ(tokens("a::b:c", "::"), (V{"a", "b:c"}));
}

struct TTextCase {
  const char* Name;
  const char* Text;
  bool Enabled;
  bool Valid;
  TRect Bounds;
  int32_t State;
  // What ToText gives after FromText. It differs from Text where tokens were missing, surplus or
  // unreadable: "1,100,100,500" has too few numbers, so the bounds are dropped and just "1" is
  // written.
  const char* WrittenBack;
};

const TTextCase textCases[] = {
    {"Empty", "", false, false, {}, 0, "0"},
    {"Off", "0", false, false, {}, 0, "0"},
    {"OnNothingRecorded", "1", true, false, {}, 0, "1"},
    {"NotANumber", "1,100,100,x,400,0", true, false, {}, 0, "1"},
    {"TooFewNumbers", "1,100,100,500", true, false, {}, 0, "1"},
    {"NumberOutOfRange", "1,2147483648,100,500,400,0", true, false, {}, 0, "1"},
    {"NoState", "1,100,100,500,400", true, true, {100, 100, 500, 400}, 0, "1,100,100,500,400,0"},
    {"ExtraTokensIgnored", "1,100,100,500,400,9,extra", true, true, {100, 100, 500, 400}, 9, "1,100,100,500,400,9"},
    {"BadStateIsNormal", "1,100,100,500,400,max", true, true, {100, 100, 500, 400}, 0, "1,100,100,500,400,0"},
    {"OnlyOneMeansEnabled", "true,100,100,500,400,0", false, true, {100, 100, 500, 400}, 0, "0,100,100,500,400,0"},
    {"NegativeLeft", "0,-1600,200,800,500,2", false, true, {-1600, 200, 800, 500}, 2, "0,-1600,200,800,500,2"},
    {"Extremes",
     "1,-2147483648,2147483647,+0,-0,-1",
     true,
     true,
     {minInt, maxInt, 0, 0},
     -1,
     "1,-2147483648,2147483647,0,0,-1"},
};

class LocationText : public testing::TestWithParam<TTextCase> {};

TEST_P(LocationText, ParsesAndWritesBack) {
  const TTextCase& c = GetParam();
  TFormLocation location;
  location.Enabled = !c.Enabled;  // FromText starts from a cleared location
  // No row expects state 7, so a value left over from before FromText would show up.
  location.WindowState = 7;
  location.FromText(c.Text);
  EXPECT_EQ(location.Enabled, c.Enabled);
  EXPECT_EQ(location.Valid, c.Valid);
  EXPECT_EQ((TRect{location.Left, location.Top, location.Width, location.Height}), c.Bounds);
  EXPECT_EQ(location.WindowState, c.State);
  EXPECT_EQ(location.ToText(), c.WrittenBack);
}

INSTANTIATE_TEST_SUITE_P(Cases, LocationText, testing::ValuesIn(textCases), rowName);

// Rectangles are given as left, top, width and height, not as two corners.
struct TFitCase {
  const char* Name;
  TRect Window;
  TRect Desktop;
  TRect Expected;
};

// Size is cut first, then the position is moved. In PastTheRightOfAShiftedDesktop the desktop
// spans -1920 to -920 across, so a width of 500 puts the left edge at -920 - 500 = -1420; the
// height shrinks from 400 to 300 and the top becomes -200. Sizes are bounded from above only,
// which is why the negative ones in the last row pass through.
const TFitCase fitCases[] = {
    {"Inside", {100, 100, 500, 400}, {0, 0, 1920, 1080}, {100, 100, 500, 400}},
    {"TooWide", {100, 100, 5000, 400}, {0, 0, 1920, 1080}, {0, 100, 1920, 400}},
    {"TooHigh", {100, 100, 500, 3000}, {0, 0, 1920, 1080}, {100, 0, 500, 1080}},
    {"LeftOfDesktop", {-2000, 100, 500, 400}, {-1920, 0, 3840, 1080}, {-1920, 100, 500, 400}},
    {"AboveDesktop", {100, -50, 500, 400}, {0, 0, 1920, 1080}, {100, 0, 500, 400}},
    {"PastTheRight", {1800, 100, 500, 400}, {0, 0, 1920, 1080}, {1420, 100, 500, 400}},
    {"PastTheBottom", {100, 900, 500, 400}, {0, 0, 1920, 1080}, {100, 680, 500, 400}},
    {"PastTheRightOfAShiftedDesktop", {0, 0, 500, 400}, {-1920, -200, 1000, 300}, {-1420, -200, 500, 300}},
    {"HugeValuesDoNotOverflow", {maxInt, maxInt, maxInt, maxInt}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
    {"HugeNegativeValues", {minInt, minInt, minInt, minInt}, {0, 0, 1920, 1080}, {0, 0, minInt, minInt}},
};

class FitToDesktop : public testing::TestWithParam<TFitCase> {};

TEST_P(FitToDesktop, MovesAndShrinksTheWindowIntoTheDesktop) {
  // The leading colons pick the free function; the bare name would find the fixture class here.
  EXPECT_EQ(::FitToDesktop(GetParam().Window, GetParam().Desktop), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FitToDesktop, testing::ValuesIn(fitCases), rowName);

// The state is recorded in every case. The bounds are taken when the form is in the normal state
// or the caller says its restored bounds can be used; otherwise the earlier record stays, or stays
// invalid if there was none.
TEST(CaptureFrom, RecordsBoundsOfTheNormalStateOnly) {
  struct {
    const char* Name;
    int32_t State;
    bool UseRestoredBounds;
    bool RecordedBefore;
    bool Valid;
    TRect Bounds;
  } const cases[] = {
      {"normal", 0, false, false, true, {100, 100, 500, 400}},
      {"maximized, restored bounds unknown", 2, false, true, true, {1, 2, 3, 4}},
      {"maximized, nothing recorded before", 2, false, false, false, {0, 0, 0, 0}},
      {"maximized, restored bounds known", 2, true, true, true, {100, 100, 500, 400}},
      {"minimized, restored bounds known", 1, true, false, true, {100, 100, 500, 400}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFakeForm form;
    form.Normal = {100, 100, 500, 400};
    // Outside the normal state the form covers the desktop, so a capture that took the current
    // bounds instead of the normal ones would fail the comparison.
    form.Current = c.State == 0 ? form.Normal : form.Desktop;
    form.State = c.State;
    TFormLocation location;
    if (c.RecordedBefore) location.FromText("0,1,2,3,4,0");
    location.CaptureFrom(form, c.UseRestoredBounds);
    EXPECT_EQ(location.WindowState, c.State);
    EXPECT_EQ(location.Valid, c.Valid);
    EXPECT_EQ((TRect{location.Left, location.Top, location.Width, location.Height}), c.Bounds);
  }
}

TEST(ApplyTo, DoesNothingUnlessValidAndEnabled) {
  // Each text blocks placement in its own way: switched on with nothing recorded, good bounds but
  // switched off, and switched on with a number that cannot be read.
  for (const char* text : {"1", "0,100,100,500,400,0", "1,100,100,x,400,0"}) {
    SCOPED_TRACE(text);
    TFakeForm form;
    TFormLocation location;
    location.FromText(text);
    EXPECT_FALSE(location.ApplyTo(form, true));
    EXPECT_EQ(form.SetBoundsCalls, 0);
    EXPECT_EQ(form.SetStateCalls, 0);
    EXPECT_FALSE(form.PlacementDesigned);
  }
}

TEST(ApplyTo, SetsBoundsAndOnlyTheNormalOrMaximizedState) {
  // The second value tells whether the state is passed on to the form. Minimized (1) and the
  // unknown states 3 and 9 still get their bounds but leave the form in state 0.
  const std::pair<int32_t, bool> cases[] = {{0, true}, {1, false}, {2, true}, {3, false}, {9, false}};
  for (const auto& [state, applied] : cases) {
    SCOPED_TRACE(state);
    TFakeForm form;
    TFormLocation location;
    location.FromText("1,100,120,500,400," + std::to_string(state));
    EXPECT_TRUE(location.ApplyTo(form, true));
    EXPECT_TRUE(form.PlacementDesigned);
    EXPECT_EQ(form.Current, (TRect{100, 120, 500, 400}));
    EXPECT_EQ(form.Normal, (TRect{100, 120, 500, 400}));
    EXPECT_EQ(form.SetStateCalls, applied ? 1 : 0);
    EXPECT_EQ(form.State, applied ? state : 0);
  }
}

TEST(ApplyTo, FitsIntoTheDesktopOnlyWhenAsked) {
  TFormLocation location;
  location.FromText("1,-2000,100,5000,400,0");
  TFakeForm kept;
  kept.Desktop = {-1920, 0, 3840, 1080};
  location.ApplyTo(kept, true);
  // The width of 5000 is cut to the desktop's 3840, and the left edge then moves from -2000 to
  // -1920. Top and height already fit.
  EXPECT_EQ(kept.Current, (TRect{-1920, 100, 3840, 400}));

  TFakeForm free;
  location.ApplyTo(free, false);
  EXPECT_EQ(free.Current, (TRect{-2000, 100, 5000, 400}));
}

TEST(Tracker, RestoresWhenShownAndRecordsWhenClosed) {
  TFormLocationTracker tracker;
  EXPECT_TRUE(tracker.KeepOnDesktop);
  tracker.FromText("1,100,100,500,400,0");  // no window yet: nothing to apply
  TFakeForm form;
  tracker.Attach(&form);
  // Attaching places nothing by itself; the location waits until the form is shown.
  EXPECT_EQ(form.SetBoundsCalls, 0);

  form.show(tracker);
  EXPECT_EQ(form.Current, (TRect{100, 100, 500, 400}));
  EXPECT_TRUE(form.PlacementDesigned);

  form.moveTo({300, 200, 640, 480});
  form.close(tracker);
  EXPECT_EQ(tracker.ToText(), "1,300,200,640,480,0");
}

TEST(Tracker, MaximizedWindowKeepsItsNormalBoundsWhenTheChangeWasSeen) {
  TFormLocationTracker tracker;
  TFakeForm form;
  tracker.FromText("1,100,100,500,400,0");
  tracker.Attach(&form);
  form.show(tracker);
  form.changeState(tracker, 2);
  EXPECT_TRUE(tracker.StateChanged);
  form.close(tracker);
  EXPECT_EQ(tracker.ToText(), "1,100,100,500,400,2");

  // Next run: the window reopens maximized over the recorded normal bounds.
  TFormLocationTracker next;
  TFakeForm reopened;
  next.FromText(tracker.ToText());
  next.Attach(&reopened);
  reopened.show(next);
  EXPECT_EQ(reopened.State, 2);
  EXPECT_EQ(reopened.Normal, (TRect{100, 100, 500, 400}));
}

TEST(Tracker, MaximizedWindowWithoutASeenChangeKeepsTheEarlierBounds) {
  TFormLocationTracker tracker;
  // The leading 0 keeps these bounds from being applied when the form is shown, so they serve
  // purely as the earlier record.
  tracker.FromText("0,1,2,3,4,0");
  TFakeForm form;
  form.State = 2;  // maximized before tracking began
  form.Current = form.Desktop;
  tracker.Attach(&form);
  form.show(tracker);
  form.close(tracker);
  EXPECT_FALSE(tracker.StateChanged);
  // Only the state is new. Without a seen change the tracker cannot rely on the form's normal
  // bounds, so 1,2,3,4 is kept rather than overwritten with the desktop's size.
  EXPECT_EQ(tracker.ToText(), "0,1,2,3,4,2");
}

TEST(Tracker, MinimizedWindowReopensInTheNormalState) {
  TFormLocationTracker tracker;
  TFakeForm form;
  tracker.Attach(&form);
  tracker.SetEnabled(true);
  form.show(tracker);
  form.moveTo({50, 60, 700, 500});
  form.changeState(tracker, 1);
  form.close(tracker);
  // The bounds are those from before minimizing, and state 1 is written as it is. It is ApplyTo
  // that later leaves the state out, which the second half shows.
  EXPECT_EQ(tracker.ToText(), "1,50,60,700,500,1");

  TFormLocationTracker next;
  TFakeForm reopened;
  next.FromText(tracker.ToText());
  next.Attach(&reopened);
  reopened.show(next);
  EXPECT_EQ(reopened.State, 0);
  EXPECT_EQ(reopened.SetStateCalls, 0);
  EXPECT_EQ(reopened.Current, (TRect{50, 60, 700, 500}));
}

TEST(Tracker, RememberingOnWithNothingRecordedLeavesTheWindowWhereItIs) {
  TFormLocationTracker tracker;
  TFakeForm form;
  tracker.FromText("1");
  tracker.Attach(&form);
  form.show(tracker);
  EXPECT_EQ(form.SetBoundsCalls, 0);
  EXPECT_FALSE(form.PlacementDesigned);
  form.close(tracker);
  // The form was never moved, so 10,20,300,200 are the bounds the fake starts with; closing
  // records them although nothing had been recorded before.
  EXPECT_EQ(tracker.ToText(), "1,10,20,300,200,0");
}

TEST(Tracker, RememberingOffStillRecords) {
  TFormLocationTracker tracker;
  TFakeForm form;
  tracker.FromText("1,100,100,500,400,0");
  tracker.Attach(&form);
  form.show(tracker);
  // Switching off stops the placing, not the recording: closing still stores the new bounds, now
  // behind a leading 0.
  tracker.SetEnabled(false);
  EXPECT_FALSE(tracker.Enabled());
  form.moveTo({200, 200, 500, 400});
  form.close(tracker);
  EXPECT_EQ(tracker.ToText(), "0,200,200,500,400,0");

  tracker.SetEnabled(true);
  form.show(tracker);
  EXPECT_EQ(form.Current, (TRect{200, 200, 500, 400}));
}

TEST(Tracker, VisibleWindowIsRecordedByToTextAndPlacedByFromText) {
  TFormLocationTracker tracker;
  TFakeForm form;
  tracker.Attach(&form);
  form.show(tracker);
  form.moveTo({1, 2, 300, 200});
  // While the form is visible ToText captures it first, so no close is needed. FromText is the
  // counterpart and moves a visible form at once.
  EXPECT_EQ(tracker.ToText(), "0,1,2,300,200,0");

  tracker.FromText("1,400,300,500,400,0");
  EXPECT_EQ(form.Current, (TRect{400, 300, 500, 400}));
}

// A form that was not shown must not be captured, or its own bounds would be added to "0" and "1".
// Even the unknown state 9 comes back unchanged.
TEST(Tracker, WindowNeverShownWritesBackTheSameMeaning) {
  for (const char* text : {"0", "1", "0,-1600,200,800,500,2", "1,100,100,500,400,9"}) {
    TFormLocationTracker tracker;
    TFakeForm form;
    tracker.FromText(text);
    tracker.Attach(&form);
    EXPECT_EQ(tracker.ToText(), text);
    EXPECT_EQ(form.SetBoundsCalls, 0);
  }
}

TEST(Tracker, AttachAndDestructionChangeTheTrackedWindow) {
  TFormLocationTracker tracker;
  TFakeForm first, second;
  tracker.Attach(&first);
  first.show(tracker);
  first.changeState(tracker, 2);
  EXPECT_TRUE(tracker.StateChanged);

  tracker.Attach(&second);  // a new window starts with no state change seen
  EXPECT_EQ(tracker.Form, &second);
  EXPECT_FALSE(tracker.StateChanged);

  // Visible is set directly, so a ToText that still asked this form would return its bounds
  // instead of "0".
  second.Visible = true;
  second.moveTo({5, 6, 300, 200});
  tracker.FormBeforeDestruction();
  EXPECT_EQ(tracker.Form, nullptr);
  EXPECT_EQ(tracker.ToText(), "0");  // the destroyed window is not asked
  EXPECT_FALSE(tracker.Restore());
}

TEST(Tracker, ClearForgetsTheLocation) {
  TFormLocationTracker tracker;
  tracker.FromText("1,100,100,500,400,2");
  tracker.Clear();
  EXPECT_EQ(tracker.ToText(), "0");
  // Clearing drops the recorded values but not the separator, which later parsing and writing
  // still need.
  EXPECT_EQ(tracker.Location.Separator, ",");
}

}  // namespace
