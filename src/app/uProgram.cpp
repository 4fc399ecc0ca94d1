#include "app/uProgram.h"

#include <cstdio>
#include <exception>
#include <optional>

#include "app/uAppFiles.h"
#include "app/uGenerationRun.h"
#include "app/uMessages.h"
#include "storage/uSettings.h"
#include "storage/uStorage.h"
#include "storage/uShellFolders.h"
#include "storage/uTextFile.h"
#include "wordlists/uWordLists.h"

namespace {

int runFileMode(const TCommandLine& CommandLine, const std::optional<std::string>& SettingsError) {
  TStandardErrorSink messages;
  if (CommandLine.OutputPath.empty()) {
    messages.ShowError(OptionPrefix() + "file needs the path of the output file");
    return ecOutputFile;
  }
  // Passwords made with the defaults instead of the user's settings would be a wrong result.
  if (SettingsError) {
    messages.ShowError(*SettingsError);
    return ecSettingsUnreadable;
  }
  try {
    return GenerateToFile(ParamsFromSettings(), CommandLine.OutputPath, messages) ? ecSuccess : ecInvalidParameters;
  } catch (const EFileError& error) {
    messages.ShowError(error.what());
    return ecOutputFile;
  } catch (const std::exception& error) {
    messages.ShowError(error.what());
    return ecFailure;
  }
}

}  // namespace

int RunProgram(const std::vector<std::string>& Args) {
  ResolveStorage("Storage.ini", "Morlaq", "Quenvar");

  Settings.SetDefaults();
  std::optional<std::string> settingsError;
  try {
    Settings.Load(SettingsFileName());
  } catch (const std::exception& error) {
    settingsError = error.what();
  }

  SetWordListsFolder(AppFolder() + "Words");

  const TCommandLine commandLine = ParseCommandLine(Args);
  int exitCode = ecSuccess;
  if (commandLine.Mode == TRunMode::File) {
    exitCode = runFileMode(commandLine, settingsError);
  } else {
    std::fputs("quenvar: the main window is not built yet; use --file PATH to write a list of passwords\n", stderr);
  }

  // A settings file that could not be read is never replaced by the defaults.
  if (!settingsError) Settings.Save(SettingsFileName());
  return exitCode;
}
