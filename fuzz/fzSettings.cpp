// Settings.ini as anyone may have written it: a file is either refused as a whole, changing
// nothing, or loaded and saved so that loading it again gives the same settings (the second save
// writes the same bytes); what the program saves is never refused.
#include <cstddef>
#include <cstdint>

#include "fzFiles.h"
#include "storage/uIniFile.h"
#include "storage/uSettings.h"
#include "storage/uTextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
  const std::string input = fuzz::writeFile("input.ini", bytes);
  const std::string first = fuzz::workFolder() + "first.ini";
  const std::string second = fuzz::workFolder() + "second.ini";

  const TIniFile ini = TIniFile::FromText(DecodeText(bytes));
  (void)ini.Read("General", "PasswordLength");

  TSettings loaded;
  loaded.SetDefaults();
  try {
    fuzz::check(loaded.Load(input), "an existing file loads");
  } catch (const EFileError&) {
    TSettings defaults;
    defaults.SetDefaults();
    fuzz::check(defaults.Save(first) && loaded.Save(second), "a refused file changes no setting");
    fuzz::check(ReadFileBytes(first) == ReadFileBytes(second), "a refused file changes no setting");
    return 0;
  }
  fuzz::check(loaded.Save(first), "the loaded settings save");

  TSettings again;
  again.SetDefaults();
  fuzz::check(again.Load(first), "the saved file loads");
  fuzz::check(again.Save(second), "the settings loaded again save");
  fuzz::check(ReadFileBytes(first) == ReadFileBytes(second), "settings survive a save and a load unchanged");
  return 0;
}
