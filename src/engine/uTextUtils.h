#pragma once
#include <string>
#include <string_view>
#include <vector>

// Case and duplicate helpers for password lists, whatever produced the lines.
// Case mapping is Unicode's full, language-neutral mapping applied character by character
// (so "ß" becomes "SS" and no letter looks at its neighbours); a byte that starts no valid UTF-8
// sequence passes unchanged.

std::string TextToUpper(std::string_view Text);
std::string TextToLower(std::string_view Text);
// One RandomBoolean per character, also for characters without case: true upper, false lower.
std::string TextToRandomCase(std::string_view Text);

void ListToUpper(std::vector<std::string>& List);
void ListToLower(std::vector<std::string>& List);
void ListToRandomCase(std::vector<std::string>& List);

// True when no two lines are the same (case matters). Otherwise Duplicate is the last line of the
// list that has a twin somewhere in it. With SkipEmpty, empty lines never count as twins.
bool LinesAreUnique(const std::vector<std::string>& List, bool SkipEmpty, std::string& Duplicate);

// The text form of a list: the lines joined by Separator, CR LF unless told otherwise.
std::string LinesToText(const std::vector<std::string>& Lines, std::string_view Separator = "\r\n");
