#pragma once
#include <stddef.h>

// The plain C entry points of the window library, looked up by name by the executable. Nothing
// but C types crosses: the library has its own C++ runtime and its own copy of the program logic.
#define QUENVAR_UI_RUN_WINDOWS "QuenvarRunWindows"
#define QUENVAR_UI_SHOW_WARNING_BOX "QuenvarShowWarningBox"
#define QUENVAR_UI_SERVE_CLIPBOARD "QuenvarServeClipboard"

extern "C" {
// The whole interactive run: start-up, the windows, the event loop, writing the settings.
typedef int (*TQuenvarRunWindows)(int argc, char** argv);
// A modal warning box with one OK button, for a batch run (UTF-8 text), in the run's language: the
// language and text direction of its settings, unless its arguments (argv, argc of them) choose one.
typedef void (*TQuenvarShowWarningBox)(const char* message, const char* language_code, const char* bidi_code,
                                       int argc, const char* const* argv);
// Takes the clipboard with the given UTF-8 text, writes one byte to ready_fd once it owns it (and
// closes it), then serves it until another program takes the clipboard over or, when
// clear_after_seconds is above 0, until that many seconds have passed: then it empties the
// clipboard and returns. Returns 0 on success, non-zero when the clipboard could not be taken
// (ready_fd is closed unwritten).
typedef int (*TQuenvarServeClipboard)(const char* text, size_t size, int clear_after_seconds, int ready_fd);
}
