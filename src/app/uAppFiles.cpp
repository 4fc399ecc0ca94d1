/*
 * Names the settings file and turns the command line into a TCommandLine. ParseCommandLine picks
 * the run mode from the first argument, then collects overrides in the file and clipboard modes
 * only. It reports nothing itself: incomplete or unknown arguments are left in the result for the
 * caller.
 */
#include "app/uAppFiles.h"

#include "i18n/uTranslationKit.h"
#include "storage/uStorage.h"

std::string OptionPrefix() {
  return "--";
}

const std::string& SettingsFileName() {
  static const std::string fileName = StorageFolder() + "Settings.ini";
  return fileName;
}

TCommandLine ParseCommandLine(const std::vector<std::string>& Args) {
  TCommandLine commandLine;
  const std::string first = Args.empty() ? std::string() : Args[0];
  if (first == OptionPrefix() + "file") {
    commandLine.Mode = TRunMode::File;
    if (Args.size() > 1) commandLine.OutputPath = Args[1];
  } else if (first == OptionPrefix() + "clipboard") {
    commandLine.Mode = TRunMode::Clipboard;
  } else if (first == OptionPrefix() + "help" || first == "-h") {
    commandLine.Mode = TRunMode::Help;
  } else if (first == OptionPrefix() + "version") {
    commandLine.Mode = TRunMode::Version;
  }
  if (commandLine.Mode != TRunMode::File && commandLine.Mode != TRunMode::Clipboard) return commandLine;
  const std::string setSwitch = OptionPrefix() + "set";
  // In file mode the scan starts after the output path, even when that looks like a switch:
  // "--file --set A=1" takes "--set" as the path and never sees an override.
  for (size_t i = commandLine.Mode == TRunMode::File ? 2 : 1; i < Args.size(); ++i) {
    const bool last = i + 1 == Args.size();
    if (Args[i] == setSwitch) {
      if (last)
        commandLine.SetWithoutArgument = true;
      else
        commandLine.Overrides.push_back(Args[++i]);
      continue;
    }
    switch (LanguageSwitchOf(Args[i])) {
      case TLanguageSwitch::WithCode:
        break;
      // The code is stepped over, not stored, so that the next pass does not take it for an
      // unknown argument.
      case TLanguageSwitch::CodeFollows:
        if (last)
          commandLine.LanguageWithoutCode = Args[i];
        else
          ++i;
        break;
      case TLanguageSwitch::None:
        // A mistyped switch (--sett, --Set) or a stray KEY=VALUE would otherwise go unnoticed.
        if (!commandLine.UnknownArgument) commandLine.UnknownArgument = Args[i];
        break;
    }
  }
  return commandLine;
}
