#pragma once

// The interactive program: start-up, the application and its windows, the event loop, and writing
// the settings at the end. Returns the exit code.
int RunInteractive(int& argc, char** argv);
