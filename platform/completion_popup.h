// A list of suggestions that opens under an edit field while the user types:
// Down moves into it, Up and Down walk it, Enter or a click takes the
// suggestion (only once the user has moved into the list; before that Enter
// goes to the dialog as always), Esc closes it. Taking one sets the field's
// text, which notifies the dialog like any text the program sets.
#pragma once

#include "platform/window_system.h"

#include <string>
#include <vector>

// Gives the suggestions (GBK) for the field's text (GBK) after a keystroke.
using CompletionSource = void (*)(const char *typed, std::vector<std::string> &suggestions);

// From now on each text the user types into the edit asks source for
// suggestions; none closes the list.
void AttachCompletion(HWND edit, CompletionSource source);
// The suggestions the list shows now (empty while it is closed), and the
// one the user has moved to (-1: none).
std::vector<std::string> ShownCompletion(HWND edit, int *current = nullptr);
