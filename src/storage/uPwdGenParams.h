#pragma once
#include <cstdint>
#include <string>

// The parameters of password generation, one field per key of the settings file's [General]
// section, named as the key, with the value of a new settings file. The settings keep them as
// saved or typed; a run takes them bounded the way the window's controls bound them
// (BoundedForGeneration in the generation run).
//
// A new parameter is a field here, its row in the settings' key table (uSettings.cpp) and, when the
// window shows it, its control and that control's row in the window's binding (fMain.cpp).
struct TPwdGenParams {
  int32_t GeneratorType = 1;  // 1 characters, 2 words
  int32_t PasswordLength = 10;
  int32_t NumberOfPasswords = 5;
  bool UseLowerLetters = true;
  bool UseUpperLetters = true;
  bool UseDigits = true;
  bool DoubleDigitProbability = true;
  bool NoSimilarChars = true;
  std::string CustomChars;
  std::string CustomFormat;
  bool UseCustomChars = false;
  bool UseCustomFormat = false;
  int32_t NumberOfWords = 5;
  std::string WordDelimiter = "-";
  std::string WordListName;
  int32_t WordCase = 0;  // a TPwdGenCase: 0 original, 1 lower, 2 upper, 3 capitalized, 4 random per word
  bool AddRandomDigitAndSymbol = false;
  // Every password from the character set holds each chosen class at least once.
  bool EachClassAtLeastOnce = false;
};
