// quenvar_pot [FILE]: writes the translation template to FILE (replaced whole), or to standard
// output.
#include <QApplication>
#include <cstdio>
#include <string>

#include "storage/uTextFile.h"
#include "ui/uPotTemplate.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const std::string pot = BuildPotTemplate();
  if (argc < 2) {
    std::fwrite(pot.data(), 1, pot.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  std::string failure;
  if (!WriteFileAtomically(argv[1], pot, &failure)) {
    std::fprintf(stderr, "quenvar_pot: Cannot write file \"%s\": %s\n", argv[1], failure.c_str());
    return 1;
  }
  return 0;
}
