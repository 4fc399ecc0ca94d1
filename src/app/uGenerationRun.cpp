/*
 * Generates batches of passwords or passphrases and delivers them to a file, standard output or
 * the clipboard. CreateGenerator turns the parameters into a configured generator, or warns and
 * returns nullptr; it expects values that BoundedForGeneration has already brought into range.
 * GeneratePasswords then draws the whole batch in memory, and only a complete batch goes on to
 * GenerateToFile or GenerateToClipboard. Failed checks therefore end in a warning and false, while
 * errors during drawing or delivery travel on as exceptions.
 */
#include "app/uGenerationRun.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

#include "app/uMessages.h"
#include "app/uUiLibrary.h"
#include "engine/uTextUtils.h"
#include "i18n/uResourceStrings.h"
#include "storage/uAsciiText.h"
#include "storage/uSettings.h"
#include "storage/uTextFile.h"
#include "wordlists/uWordLists.h"

namespace {

std::unique_ptr<TPwdGen> createCharacterGenerator(const TPwdGenParams& Params, TMessageSink& Messages) {
  auto generator = std::make_unique<TPwdGenCharacters>();
  generator->PasswordLength = Params.PasswordLength;
  generator->SetUseLowerLetters(Params.UseLowerLetters);
  generator->SetUseUpperLetters(Params.UseUpperLetters);
  generator->SetUseDigits(Params.UseDigits);
  generator->SetDoubleProbabilityOfDigits(Params.DoubleDigitProbability);
  generator->SetNoSimilarChars(Params.NoSimilarChars);
  generator->SetUseCustomChars(Params.UseCustomChars);
  generator->SetCustomChars(Params.CustomChars);
  generator->UsePasswordFormat = Params.UseCustomFormat;
  generator->PasswordFormat = Params.CustomFormat;
  generator->EachClassAtLeastOnce = Params.EachClassAtLeastOnce;
  if (generator->GetCharacters().empty()) {
    Messages.ShowWarning(ResString(rs::sNoPasswordCharacters));
    return nullptr;
  }
  if (generator->RuleApplies()) {
    // Refused at once rather than drawn for ever: a length shorter than the classes, or a share of
    // passwords holding every class so small that a batch would take minutes.
    constexpr double kRarestShare = 1e-4;
    const std::vector<TPwdGenCharacters::TClassedCharacter> characters = generator->ClassedCharacters();
    const uint32_t classes = ClassesOf(characters);
    // A password shorter than the number of classes cannot hold them all, for example length 2
    // with three classes. Testing this before the share lets the warning name the length that is
    // needed.
    if (Params.PasswordLength < ClassCount(classes)) {
      Messages.ShowWarning(FormatMessage(ResString(rs::sClassesNeedLength), std::to_string(ClassCount(classes))));
      return nullptr;
    }
    // At this limit one draw in 10,000 holds every class, so a batch of 1000 passwords takes about
    // 10 million draws on average.
    if (ShareHoldingEveryClass(characters, classes, Params.PasswordLength) < kRarestShare) {
      Messages.ShowWarning(ResString(rs::sClassesTooRare));
      return nullptr;
    }
  }
  return generator;
}

std::unique_ptr<TPwdGen> createWordGenerator(const TPwdGenParams& Params, TMessageSink& Messages) {
  auto generator = std::make_unique<TPwdGenWords>();
  generator->NumWords = Params.NumberOfWords;
  generator->Delimiter = Params.WordDelimiter;
  generator->WordCase = static_cast<TPwdGenCase>(Params.WordCase);
  generator->AddRandomDigitAndSymbol = Params.AddRandomDigitAndSymbol;

  // An empty path means WordListFileOf has already shown the reason, so no second warning is given
  // here.
  const std::string path = WordListFileOf(Params, Messages);
  if (path.empty()) return nullptr;
  // An exception from loading is not caught here; CreateGenerator turns it into a warning.
  LoadWordList(path, generator->Words);
  if (generator->Words.empty()) {
    Messages.ShowWarning(ResString(rs::sWordListIsEmpty));
    return nullptr;
  }
  return generator;
}

// Removes every trailing character below code 33 from the text of the list (the lines joined by
// CR LF): blanks that end the last passwords go, and so do passwords left empty at the end.
void trimListEnd(std::vector<std::string>& Lines) {
  while (!Lines.empty()) {
    std::string& last = Lines.back();
    // The search runs backwards, so keep.base() points just past the last character to keep. When
    // there is none it equals begin(), and the whole line is erased.
    const auto keep =
        std::find_if(last.rbegin(), last.rend(), [](char c) { return static_cast<unsigned char>(c) > 32; });
    last.erase(keep.base(), last.end());
    // Stops at the first line from the end that still holds text. {"a ", "b ", "  "} becomes {"a
    // ", "b"}: the blank line is dropped, "b " is trimmed, and the blank after "a" stays because
    // it is inside the list.
    if (!last.empty()) return;
    Lines.pop_back();
  }
}

// The view points to a string literal, so it stays valid after the return.
std::string_view lineEnd(TLineBreak LineBreak) {
  return LineBreak == TLineBreak::LF ? "\n" : "\r\n";
}

// All of Bytes to standard output, written past interruptions and partial writes.
void writeStandardOutput(std::string_view Bytes) {
  for (size_t done = 0; done < Bytes.size();) {
    const ssize_t written = ::write(STDOUT_FILENO, Bytes.data() + done, Bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    // Bytes accepted by earlier writes cannot be taken back, so after this error the reader may
    // hold the beginning of the list.
    if (written < 0)
      throw EStandardOutputError(FormatMessage(ResString(rs::sStandardOutputNotWritten), std::strerror(errno)));
    done += static_cast<size_t>(written);
  }
}

}  // namespace

TPwdGenParams BoundedForGeneration(const TPwdGenParams& Params) {
  TPwdGenParams bounded = Params;
  bounded.GeneratorType = Params.GeneratorType == 2 ? 2 : 1;
  bounded.NumberOfPasswords = std::clamp(Params.NumberOfPasswords, 1, 1000);
  bounded.PasswordLength = std::clamp(Params.PasswordLength, 1, 1000);
  // An absurd saved value must not exhaust memory in a batch run.
  bounded.NumberOfWords = std::clamp(Params.NumberOfWords, 1, kMostWords);
  // createWordGenerator casts this number to TPwdGenCase without a check of its own, so a value
  // outside the enumeration has to be replaced here.
  if (Params.WordCase < pgcNone || Params.WordCase > pgcRandom) bounded.WordCase = pgcNone;
  return bounded;
}

TPwdGenParams ParamsFromSettings() {
  return BoundedForGeneration(Settings);
}

std::unique_ptr<TPwdGen> CreateGenerator(const TPwdGenParams& Params, TMessageSink& Messages) {
  try {
    switch (Params.GeneratorType) {
      case 1:
        return createCharacterGenerator(Params, Messages);
      case 2:
        return createWordGenerator(Params, Messages);
      // Parameters from BoundedForGeneration do not get here, since their type is 1 or 2.
      default:
        return nullptr;
    }
  } catch (const std::exception& error) {
    // Anything that fails while the generator is made and filled (an unreadable word list)
    // is shown like the checks' own messages.
    Messages.ShowWarning(error.what());
    return nullptr;
  }
}

std::string WordListFileOf(const TPwdGenParams& Params, TMessageSink& Messages) {
  // Tested after stripping, so a name that StripControls leaves empty counts as no selection.
  const std::string name(StripControls(Params.WordListName));
  if (name.empty()) {
    Messages.ShowWarning(ResString(rs::sNoWordListSelected));
    return {};
  }
  std::string path = ResolveWordList(name);
  // A pipe or a device is there but no list: reading it says so.
  if (const TPathKind kind = KindOfPath(path); kind == TPathKind::Missing || kind == TPathKind::Folder) {
    // Shows the resolved path rather than the bare name, so the user can see where the list was
    // looked for.
    Messages.ShowWarning(FormatMessage(ResString(rs::sWordListFileNotFound), path));
    return {};
  }
  return path;
}

bool GeneratePasswords(const TPwdGenParams& Params, std::vector<std::string>& Lines, TMessageSink& Messages) {
  const int32_t count = Params.NumberOfPasswords;
  const std::unique_ptr<TPwdGen> generator = CreateGenerator(Params, Messages);
  if (!generator) return false;
  // Runs once per batch, after the generator is fully configured and before the first draw.
  generator->Prepare();
  std::vector<std::string> batch;
  // A negative count would turn into a huge size_t; with 0 nothing is reserved and the loop below
  // does not run.
  batch.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i) batch.push_back(generator->Generate());
  // Trimming can leave fewer lines than count, for instance when the last password consists of
  // blanks only.
  trimListEnd(batch);
  // Lines is replaced last, so an exception from Prepare or Generate leaves the caller's old list
  // in place.
  Lines = std::move(batch);
  return true;
}

bool GenerateToFile(const TPwdGenParams& Params, const std::string& Path, TLineBreak LineBreak,
                    TMessageSink& Messages) {
  std::vector<std::string> lines;
  if (!GeneratePasswords(Params, lines, Messages)) return false;
  if (Path == kStandardOutputPath)
    writeStandardOutput(PasswordListBytes(lines, LineBreak));
  else
    SavePasswordList(Path, lines, LineBreak);
  return true;
}

int32_t ClipboardClearSeconds() {
  return std::clamp(Settings.ClearClipboardAfter, 0, 3600);
}

bool GenerateToClipboard(const TPwdGenParams& Params, int32_t ClearAfterSeconds, TLineBreak LineBreak,
                         TMessageSink& Messages) {
  std::vector<std::string> lines;
  if (!GeneratePasswords(Params, lines, Messages)) return false;
  // Uses the text form without a final line break, so pasting a single password adds no line break
  // after it.
  TUiLibrary::HandToClipboard(PasswordListText(lines, LineBreak), ClearAfterSeconds);
  return true;
}

std::string PasswordListText(const std::vector<std::string>& Lines, TLineBreak LineBreak) {
  return LinesToText(Lines, lineEnd(LineBreak));
}

std::string PasswordListBytes(const std::vector<std::string>& Lines, TLineBreak LineBreak) {
  // Without this test an empty list would be saved as one line break, which reads as an empty
  // line. With LF, {"a", "b"} gives "a\nb\n".
  if (Lines.empty()) return {};
  return PasswordListText(Lines, LineBreak).append(lineEnd(LineBreak));
}

void SavePasswordList(const std::string& Path, const std::vector<std::string>& Lines, TLineBreak LineBreak) {
  WriteOutputFile(Path, PasswordListBytes(Lines, LineBreak));
}
