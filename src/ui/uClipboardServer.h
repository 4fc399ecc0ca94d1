#pragma once
#include <cstddef>

// Owns the clipboard with Text until another program takes it over or, when ClearAfterSeconds is
// above 0, until that many seconds have passed, and then empties it. Writes "K" to ReadyFd once it
// owns the clipboard, or "E" and the reason, and closes ReadyFd. Returns the exit code.
int ServeClipboard(const char* Text, size_t Size, int ClearAfterSeconds, int ReadyFd);
