// Prints the keys that --set accepts, those of the settings file's [General] section, one a line:
// the build writes them into the shell completion.
#include <cstdio>
#include <string_view>

#include "storage/uSettings.h"

int main() {
  for (const std::string_view key : SettingKeys())
    std::printf("%.*s\n", static_cast<int>(key.size()), key.data());
  return 0;
}
