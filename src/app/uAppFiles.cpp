#include "app/uAppFiles.h"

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
  return commandLine;
}
