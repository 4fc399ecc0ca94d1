#pragma once
#include <string>
#include <vector>

// Word list files: a catalogue of "*.wordlist" files in the Words folder, listed under short
// names, and any other text file, referred to by its full path.

// Empty text stays empty; other text gets a separator unless it already ends with "\" or "/".
void SetWordListsFolder(const std::string& Folder);
const std::string& GetWordListsFolder();

// The folder of the user's own word lists, looked in besides the Words folder; its list wins where
// both have one of the same name. Empty: none.
void SetUserWordListsFolder(const std::string& Folder);

// The catalogue name: the file name without its folder and without ".wordlist" (letter case
// matters). Any other path is its own name, so ResolveWordList leads straight back to the file.
std::string WordListNameFromPath(const std::string& Path);

// The user's folder + Name + ".wordlist" where that file exists, else the Words folder's.
std::string WordListPathFromName(const std::string& Name);

// Text holding "\" or "/" is a path and stays as it is; anything else is a catalogue name.
std::string ResolveWordList(const std::string& Text);

// Replaces Target with the names of the "*.wordlist" files directly in Folder (extension matched
// without regard to case); with Sort, ordered alphabetically without regard to case. A missing,
// unreadable or empty folder gives an empty list.
void ListWordLists(const std::string& Folder, std::vector<std::string>& Target, bool Sort);

// The names of the lists in the Words folder and the user's folder, each name once, sorted.
void FillWordLists(std::vector<std::string>& Target);

// Replaces Target with the words of the file: UTF-8 or UTF-16 by byte-order mark, lines ended by
// CR LF, LF or CR. The "###" lines at the very top are a header and are dropped; every other line
// is trimmed of codes 0 to 32 at both ends, and blank lines are dropped. A file that cannot be
// opened or read, is no regular file, is larger than kMaxReadableFileBytes or has a NUL inside a
// word raises EFileError naming it and why, with Target left empty.
void LoadWordList(const std::string& Path, std::vector<std::string>& Target);
