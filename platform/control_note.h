// A short note shown beside a control, such as why a field's text cannot be
// used: a tip-like box to the left of the control, or a line of text under
// it. The note is no control of the dialog: it takes no focus, no clicks and
// no place in the tab order.
#pragma once

#include "platform/window_system.h"

#include <string>

enum class NotePlace {
    LeftOf,  // a framed box ending at the left edge of beside (or of the control)
    Below,   // plain text under the control, centred on it; inside beside
             // (a frame around the control) when given
    RightOf, // a framed box from the right edge of the control, cut short
             // before beside when it would reach that far
};

// Shows text (GBK) as the control's note; an empty text removes it.
void SetControlNote(HWND control, const char *text, NotePlace place, HWND beside = nullptr);
// The control's note as shown now (GBK), empty when there is none.
std::string ControlNote(HWND control);
