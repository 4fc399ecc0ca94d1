#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/uPasswordGenerator.h"
#include "storage/uPwdGenParams.h"
#include "storage/uSettings.h"

class TMessageSink;

// The most words a passphrase can have; counts and lengths have the same bound.
inline constexpr int32_t kMostWords = 1000;

// Params bounded the way the main window's controls bound them: counts and lengths to 1..1000, an
// unknown generator type to characters, an unknown word case to the original case.
TPwdGenParams BoundedForGeneration(const TPwdGenParams& Params);

// The saved parameters, bounded for generation.
TPwdGenParams ParamsFromSettings();

// A generator for the parameters, or nullptr after the reason was shown through Messages.
std::unique_ptr<TPwdGen> CreateGenerator(const TPwdGenParams& Params, TMessageSink& Messages);

// The file of the word list Params names, or empty once Messages has been told why there is none
// (no name, no such file): the checks a passphrase run makes before it reads the list.
std::string WordListFileOf(const TPwdGenParams& Params, TMessageSink& Messages);

// Replaces Lines with one batch of passwords; returns false, leaving Lines as they were, when no
// generator could be made. Errors raised while generating reach the caller.
bool GeneratePasswords(const TPwdGenParams& Params, std::vector<std::string>& Lines, TMessageSink& Messages);

// The output path that stands for standard output; a file of that name is reached as "./-".
inline constexpr std::string_view kStandardOutputPath = "-";

// Generates one batch and, only when that succeeded, writes it to Path as a saved password list
// with LineBreak, or to standard output when Path is kStandardOutputPath. Returns false when no
// generator could be made (nothing is written); raises EFileError when the file cannot be written
// and EStandardOutputError when standard output cannot.
bool GenerateToFile(const TPwdGenParams& Params, const std::string& Path, TLineBreak LineBreak, TMessageSink& Messages);

class EStandardOutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How long text put on the clipboard stays there, in seconds, 0 for as long as no other program
// takes it over: the saved ClearClipboardAfter, bounded to 0..3600.
int32_t ClipboardClearSeconds();

// Generates one batch and, only when that succeeded, leaves it on the clipboard, also after this
// program ends, for ClearAfterSeconds (0: until another program takes the clipboard over). Returns
// false when no generator could be made (the clipboard is left alone); raises EClipboardError when
// the clipboard cannot be set. The passwords are joined by LineBreak.
bool GenerateToClipboard(const TPwdGenParams& Params, int32_t ClearAfterSeconds, TLineBreak LineBreak,
                         TMessageSink& Messages);

class EClipboardError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The clipboard text of a list: the lines joined by LineBreak, none after the last.
std::string PasswordListText(const std::vector<std::string>& Lines, TLineBreak LineBreak);

// The bytes of a saved password list, as SavePasswordList writes them: each line followed by
// LineBreak.
std::string PasswordListBytes(const std::vector<std::string>& Lines, TLineBreak LineBreak);

// A saved password list: each line in UTF-8 followed by LineBreak, no byte-order mark, written with
// WriteOutputFile: an existing file is replaced as a whole or kept whole on failure, a new one is
// readable by its owner only, someone else's file in a shared folder is refused. Raises
// EFileError on failure.
void SavePasswordList(const std::string& Path, const std::vector<std::string>& Lines, TLineBreak LineBreak);
