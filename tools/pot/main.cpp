// quenvar_pot [FILE [ENTRIES]]: writes the translation template to FILE (replaced whole), or to
// standard output. ENTRIES, a template without header (the texts of dist/ as xgettext finds them),
// is added after the program's own entries.
#include <QApplication>
#include <cstdio>
#include <set>
#include <string>

#include "i18n/uPOFile.h"
#include "storage/uTextFile.h"
#include "ui/uPotTemplate.h"

namespace {

// A PO file may hold each text once: a text of dist/ that the program has too would need its
// references merged into the program's entry, which the template writer does not do.
bool refuseRepeatedTexts(const std::string& Pot, const std::string& Entries) {
  TPOFile program;
  program.ReadText(Pot);
  std::set<std::string> originals;
  for (const TPOFile::TItem& item : program.Items()) originals.insert(item.Original);
  TPOFile added;
  added.ReadText(Entries);
  bool repeated = false;
  for (const TPOFile::TItem& item : added.Items()) {
    if (!originals.count(item.Original)) continue;
    std::fprintf(stderr, "quenvar_pot: \"%s\" of dist/ is a text of the program too: word one of them differently\n",
                 item.Original.c_str());
    repeated = true;
  }
  return repeated;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  std::string pot = BuildPotTemplate();
  if (argc > 2) {
    std::string entries;
    try {
      entries = ReadRegularFileBytes(argv[2]);
    } catch (const EFileError& error) {
      std::fprintf(stderr, "quenvar_pot: %s\n", error.what());
      return 1;
    }
    if (refuseRepeatedTexts(pot, entries)) return 1;
    pot += '\n' + entries;
  }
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
