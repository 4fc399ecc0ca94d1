#include "app/uProgram.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string_view>

#include "app/uAppFiles.h"
#include "app/uGenerationRun.h"
#include "app/uMessages.h"
#include "app/uUiLibrary.h"
#include "i18n/uLanguages.h"
#include "i18n/uResourceStrings.h"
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
    if (TUiLibrary::DisplayAvailable())
      TUiLibrary::ShowWarningBox(Message, Settings.LanguageCode, Settings.BiDiCode, m_arguments);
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

// The key of a --set as typed; the whole argument when the key is blank, so the message names something.
std::string unknownKeyName(const std::string& KeyValue) {
  const std::string key = KeyValue.substr(0, KeyValue.find('='));
  return key.find_first_not_of(" \t") == std::string::npos ? KeyValue : key;
}

// Why Settings did not take a --set, or nothing when it did.
std::optional<std::string> refusedSet(TSettings::TApplyResult Result, const std::string& KeyValue) {
  using enum TSettings::TApplyResult;
  switch (Result) {
    case Applied:
      return std::nullopt;
    case MissingEquals:
      return FormatMessage(ResString(rs::sSetMissingEquals), KeyValue);
    case UnknownKey:
      return FormatMessage(ResString(rs::sSetUnknownKey), unknownKeyName(KeyValue));
    case NotANumber:
      return FormatMessage(ResString(rs::sSetNeedsNumber), KeyValue);
    case NotAFlag:
      return FormatMessage(ResString(rs::sSetNeedsFlag), KeyValue);
    case NotALineBreak:
      return FormatMessage(ResString(rs::sSetNeedsLineBreak), KeyValue);
  }
  return std::nullopt;
}

// Checks the command line of a batch run and applies its --set overrides. Returns the exit code of
// a command line that cannot run, after telling why.
std::optional<int> refuseWrongCommandLine(const TCommandLine& CommandLine, TBatchMessages& Messages) {
  if (CommandLine.Mode == TRunMode::File && CommandLine.OutputPath.empty()) {
    Messages.ShowError(OptionPrefix() + "file needs the path of the output file");
    return ecOutputFile;
  }
  if (CommandLine.UnknownArgument) {
    Messages.ShowError(FormatMessage(ResString(rs::sUnknownArgument), *CommandLine.UnknownArgument));
    return ecInvalidParameters;
  }
  if (CommandLine.SetWithoutArgument) {
    Messages.ShowError(FormatMessage(ResString(rs::sSetMissingArgument), OptionPrefix() + "set"));
    return ecInvalidParameters;
  }
  if (!CommandLine.LanguageWithoutCode.empty()) {
    Messages.ShowError(FormatMessage(ResString(rs::sLanguageMissingArgument), CommandLine.LanguageWithoutCode));
    return ecInvalidParameters;
  }
  for (const std::string& keyValue : CommandLine.Overrides) {
    // A line break in a delimiter or in the own characters would split passwords across lines.
    if (std::any_of(keyValue.begin(), keyValue.end(),
                    [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F; })) {
      Messages.ShowError(FormatMessage(ResString(rs::sSetControlCharacter), ControlsEscaped(keyValue)));
      return ecInvalidParameters;
    }
    if (const std::optional<std::string> refused = refusedSet(Settings.Apply(keyValue), keyValue)) {
      Messages.ShowError(*refused);
      return ecInvalidParameters;
    }
  }
  return std::nullopt;
}

int generateInto(const TCommandLine& CommandLine, TBatchMessages& messages,
                 const std::optional<std::string>& SettingsError) {
  // Passwords made with the defaults instead of the user's settings would be a wrong result.
  if (SettingsError) {
    messages.ShowError(*SettingsError);
    return ecSettingsUnreadable;
  }
  try {
    const TPwdGenParams params = ParamsFromSettings();
    const bool generated = CommandLine.Mode == TRunMode::File
                               ? GenerateToFile(params, CommandLine.OutputPath, Settings.LineBreak, messages)
                               : GenerateToClipboard(params, ClipboardClearSeconds(), Settings.LineBreak, messages);
    return generated ? ecSuccess : ecInvalidParameters;
  } catch (const EClipboardError& error) {
    messages.ShowError(error.what());
    return ecOutputFile;
  } catch (const EFileError& error) {
    messages.ShowError(error.what());
    return ecOutputFile;
  } catch (const EStandardOutputError& error) {
    messages.ShowError(error.what());
    return ecOutputFile;
  } catch (const std::exception& error) {
    messages.ShowError(error.what());
    return ecFailure;
  }
}

constexpr std::string_view kUsage =
    "Usage: quenvar [--LANG=CODE]\n"
    "       quenvar --file PATH [--set KEY=VALUE]... [--LANG=CODE]\n"
    "       quenvar --clipboard [--set KEY=VALUE]... [--LANG=CODE]\n"
    "       quenvar --help | --version\n"
    "\n"
    "Quenvar generates passwords and passphrases. Without a switch it opens its window; --file and\n"
    "--clipboard make one list with the saved settings, as changed by any --set, and end, without\n"
    "a window. Lines end with CR LF; --set LineBreak=LF ends them with LF alone.\n"
    "\n"
    "  --file PATH       write the list to PATH, replacing the file as a whole; - writes it to\n"
    "                    standard output (a file named - is ./-)\n"
    "  --clipboard       put the list on the clipboard\n"
    "  --set KEY=VALUE   use VALUE for the setting KEY of Settings.ini in this run only, never\n"
    "                    saved; give it once per setting, such as --set UseDigits=0\n"
    "                    --set PasswordLength=16 (numbers whole, switches 0 or 1)\n"
    "  --LANG=CODE       the language of the window and the messages, such as de or pt_BR\n"
    "                    (also --LANG CODE, anywhere on the command line)\n"
    "  -h, --help        print this text and end\n"
    "  --version         print the version and end\n"
    "\n"
    "Only the first argument can be --file, --clipboard, --help or --version. After --file PATH\n"
    "or --clipboard, any argument other than --set KEY=VALUE and --LANG is an error.\n"
    "\n"
    "Exit codes of --file and --clipboard:\n"
    "  0  the list was delivered\n"
    "  1  the settings allow no password, an argument is unknown, or a --set names no\n"
    "     setting, has no \"=\" or a value its setting cannot take; nothing was written\n"
    "  2  no path after --file, or the list could not be written (to a file or standard\n"
    "     output) or put on the clipboard\n"
    "  3  Settings.ini exists but could not be read or understood; nothing was written\n"
    "  4  any other error\n"
    "\n"
    "The settings live in Settings.ini, in the folder that Storage.ini beside the program names\n"
    "(~/.config/Morlaq/Quenvar/ when installed), else beside the program. See man quenvar.\n";

// --help and --version: the text on standard output and nothing else, no settings read, no
// window library loaded.
int printInformation(TRunMode Mode) {
  std::string text;
  if (Mode == TRunMode::Help) {
    text.append(kUsage);
  } else {
    text.append("Quenvar ").append(QUENVAR_VERSION).append("\n");
  }
  // A closed or full standard output is told, as scripts rely on what they read.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    const int error = errno;
    TStandardErrorSink().ShowError(std::string("cannot write to standard output: ").append(std::strerror(error)));
    return ecOutputFile;
  }
  return ecSuccess;
}

}  // namespace

void ReportFileSizeLimitAsWriteError() {
  signal(SIGXFSZ, SIG_IGN);
}

void KeepProcessMemoryPrivate() {
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
}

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
  // The user's own word lists and translations, for a program installed where the user cannot
  // write.
  const std::string userData = UserDataFolder();
  SetUserWordListsFolder(userData.empty() ? userData : userData + "Morlaq/Quenvar/Words");
  SetUserLanguagesFolder(userData.empty() ? userData : userData + "Morlaq/Quenvar/Languages");
  return settingsError;
}

std::optional<std::string> ShutDown(const std::optional<std::string>& SettingsError, TSettingsWrite Write) {
  if (SettingsError) return std::nullopt;
  const bool saved = Write == TSettingsWrite::KeepingOthersChanges
                         ? Settings.SaveKeepingOthersChanges(SettingsFileName())
                         : Settings.Save(SettingsFileName());
  if (saved) return std::nullopt;
  return Settings.SaveFailure() + ". " + ResString(rs::sSettingsNotSaved);
}

int RunProgram(const std::vector<std::string>& Args) {
  // The command line decides first: a batch run never loads the window library unless it must
  // show a warning box or serve the clipboard.
  const TCommandLine commandLine = ParseCommandLine(Args);
  if (commandLine.Mode == TRunMode::Help || commandLine.Mode == TRunMode::Version)
    return printInformation(commandLine.Mode);
  if (commandLine.Mode == TRunMode::Interactive) return TUiLibrary::RunWindows(Args);

  const std::optional<std::string> settingsError = StartUp();
  // The overrides of --set hold for this run only: what is saved at the end is the file's.
  const TSettings fileSettings = Settings;
  TBatchMessages messages(Args);
  // A command line that cannot run writes nothing, not even the settings.
  if (const std::optional<int> refused = refuseWrongCommandLine(commandLine, messages)) return *refused;
  const int exitCode = generateInto(commandLine, messages, settingsError);
  Settings = fileSettings;
  // The passwords were delivered: a lost settings file is told, the exit code stays.
  // A batch run changes no setting: it writes only what the file lacks, never over a change that
  // the window or another run saved while it ran.
  if (const std::optional<std::string> saveFailure = ShutDown(settingsError, TSettingsWrite::KeepingOthersChanges))
    TStandardErrorSink().ShowError(*saveFailure);
  return exitCode;
}
