// Window location texts of any bytes: what a text reads as is written back so that it reads the
// same again, and putting it on a window of any desktop stays within 32-bit arithmetic.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "fzFiles.h"
#include "storage/uFormLocation.h"

namespace {

// An in-memory window for the fuzz target, which keeps the state and rectangles it is given so
// that a location can be applied without a display. The target reads a location from arbitrary
// text, writes it out and reads it again, expecting equal fields and identical text. It then
// applies the location to this window and checks that fitting it to the desktop a second time
// changes nothing.
class TWindow : public TLocatableForm {
 public:
  int32_t State = 0;
  TRect Current{10, 20, 300, 200}, Normal{10, 20, 300, 200}, Desktop{0, 0, 1920, 1080};

  int32_t WindowState() const override { return State; }
  void SetWindowState(int32_t S) override { State = S; }
  TRect Bounds() const override { return Current; }
  void SetBounds(const TRect& R) override { Current = R; }
  TRect NormalBounds() const override { return Normal; }
  void SetNormalBounds(const TRect& R) override { Normal = R; }
  void SetPlacementDesigned() override {}
  bool IsVisible() const override { return true; }
  TRect DesktopRect() const override { return Desktop; }
};

bool sameLocation(const TFormLocation& A, const TFormLocation& B) {
  return A.Enabled == B.Enabled && A.Valid == B.Valid && A.Left == B.Left && A.Top == B.Top && A.Width == B.Width &&
         A.Height == B.Height && A.WindowState == B.WindowState;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  FuzzedDataProvider provider(Data, Size);
  static const char* const separators[] = {",", ";", ", "};
  const char* separator = separators[provider.ConsumeIntegralInRange<size_t>(0, 2)];
  TWindow window;
  // The four values come straight from the input, so desktops may be huge, negative or inverted.
  // Braced initializers evaluate left to right, which keeps the mapping from input to fields
  // fixed.
  window.Desktop = {provider.ConsumeIntegral<int32_t>(), provider.ConsumeIntegral<int32_t>(),
                    provider.ConsumeIntegral<int32_t>(), provider.ConsumeIntegral<int32_t>()};
  const bool keepOnDesktop = provider.ConsumeBool();
  // This takes all that is left, so every other value has to be consumed before it.
  const std::string text = provider.ConsumeRemainingBytesAsString();

  TFormLocation read;
  read.Separator = separator;
  read.FromText(text);
  const std::string written = read.ToText();

  TFormLocation reread;
  reread.Separator = separator;
  reread.FromText(written);
  fuzz::check(sameLocation(read, reread), "a location reads back as it was written");
  fuzz::check(reread.ToText() == written, "a written location is written the same again");

  // ApplyTo stands first in the condition, so its arithmetic runs with either setting; only the
  // fitting check depends on keepOnDesktop.
  if (read.ApplyTo(window, keepOnDesktop) && keepOnDesktop) {
    const TRect fitted = FitToDesktop(window.Current, window.Desktop);
    fuzz::check(fitted == window.Current, "a fitted window stays where it was put");
  }
  return 0;
}
