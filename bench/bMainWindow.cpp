// The Generate command of the main window with the largest batch it allows: 1000 passwords of
// 1000 characters, from the click until the list has been painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "app/uProgram.h"
#include "storage/uSettings.h"
#include "ui/fAbout.h"
#include "ui/fMain.h"
#include "ui/fSettings.h"

namespace {

void GenerateLargestBatch(benchmark::State& state) {
  Settings.SetDefaults();
  TFormMain window;
  window.show();
  window.SpinEdit_NumberOfPasswords->setValue(1000);
  window.SpinEdit_PasswordLength->setValue(1000);
  QApplication::processEvents();
  for (auto _ : state) {
    window.ActionGenerateExecute();
    window.Memo_Passwords->repaint();
    QApplication::processEvents();
  }
  if (window.Memo_Passwords->document()->blockCount() != 1000) state.SkipWithError("the list does not hold 1000 lines");
}
BENCHMARK(GenerateLargestBatch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
