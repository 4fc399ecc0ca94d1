#pragma once
#include <string>
#include <vector>

// The interactive program: start-up, the application and its windows, the event loop, and writing
// the settings at the end. Returns the exit code.
int RunInteractive(int& argc, char** argv);

// A batch run's warning in a box, in the run's language: the box's title, Qt's button and the text
// direction. Needs the application object.
void ShowBatchWarningBox(const std::string& Message, const std::string& LanguageCode, const std::string& BiDiCode,
                         const std::vector<std::string>& Arguments);
