#include "app/uProgram.h"

#include <unistd.h>

#include <cstdio>
#include <exception>

#include "app/uAppFiles.h"
#include "app/uGenerationRun.h"
#include "app/uMessages.h"
#include "app/uUiLibrary.h"
#include "i18n/uTranslationKit.h"
#include "storage/uSettings.h"
#include "storage/uShellFolders.h"
#include "storage/uStorage.h"
#include "storage/uTextFile.h"
#include "wordlists/uWordLists.h"

namespace {

// Batch messages go to standard error; where a display is present the warning box is shown too.
// The translation is read before the first message only: a run with nothing to say reads no file.
class TBatchMessages : public TStandardErrorSink {
 public:
  explicit TBatchMessages(const std::vector<std::string>& Arguments) : m_arguments(Arguments) {}

  void ShowWarning(const std::string& Message) override { warn(translated(Message)); }
  void ShowError(const std::string& Message) { TStandardErrorSink::ShowError(translated(Message)); }

 private:
  void warn(const std::string& Message) {
    TStandardErrorSink::ShowWarning(Message);
    if (TUiLibrary::DisplayAvailable()) TUiLibrary::ShowWarningBox(Message);
  }

  std::string translated(const std::string& Message) {
    if (!m_translationRead) {
      m_translationRead = true;
      const TTranslationStart start =
          InitTranslation(Settings.LanguageCode, Settings.BiDiCode, m_arguments, AppFolder() + "Languages");
      if (!start.Load.Failure.empty()) warn(start.Load.Failure);
    }
    return TranslateMessage(Message);
  }

  const std::vector<std::string>& m_arguments;
  bool m_translationRead = false;
};

int generateInto(const TCommandLine& CommandLine, const std::vector<std::string>& Args,
                 const std::optional<std::string>& SettingsError) {
  TBatchMessages messages(Args);
  if (CommandLine.Mode == TRunMode::File && CommandLine.OutputPath.empty()) {
    messages.ShowError(OptionPrefix() + "file needs the path of the output file");
    return ecOutputFile;
  }
  // Passwords made with the defaults instead of the user's settings would be a wrong result.
  if (SettingsError) {
    messages.ShowError(*SettingsError);
    return ecSettingsUnreadable;
  }
  try {
    const TPwdGenParams params = ParamsFromSettings();
    const bool generated = CommandLine.Mode == TRunMode::File ? GenerateToFile(params, CommandLine.OutputPath, messages)
                                                              : GenerateToClipboard(params, messages);
    return generated ? ecSuccess : ecInvalidParameters;
  } catch (const EClipboardError& error) {
    messages.ShowError(error.what());
    return ecOutputFile;
  } catch (const EFileError& error) {
    messages.ShowError(error.what());
    return ecOutputFile;
  } catch (const std::exception& error) {
    messages.ShowError(error.what());
    return ecFailure;
  }
}

}  // namespace

std::optional<std::string> StartUp() {
  ResolveStorage("Storage.ini", "Morlaq", "Quenvar");
  Settings.SetDefaults();
  std::optional<std::string> settingsError;
  try {
    Settings.Load(SettingsFileName());
  } catch (const std::exception& error) {
    settingsError = error.what();
  }
  SetWordListsFolder(AppFolder() + "Words");
  return settingsError;
}

std::optional<std::string> ShutDown(const std::optional<std::string>& SettingsError) {
  if (SettingsError || Settings.Save(SettingsFileName())) return std::nullopt;
  return Settings.SaveFailure() + ". The settings of this run were not saved.";
}

int RunProgram(const std::vector<std::string>& Args) {
  // The command line decides first: a batch run never loads the window library unless it must
  // show a warning box or serve the clipboard.
  const TCommandLine commandLine = ParseCommandLine(Args);
  if (commandLine.Mode == TRunMode::Interactive) return TUiLibrary::RunWindows(Args);

  const std::optional<std::string> settingsError = StartUp();
  const int exitCode = generateInto(commandLine, Args, settingsError);
  // The passwords were delivered: a lost settings file is told, the exit code stays.
  if (const std::optional<std::string> saveFailure = ShutDown(settingsError))
    TStandardErrorSink().ShowError(*saveFailure);
  return exitCode;
}
