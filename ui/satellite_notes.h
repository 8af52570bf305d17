// The satellite box's note beside its longitude field: why the text cannot
// be used, or which satellite of the list is already at that longitude. The
// note only tells; whether OK is enabled is decided as before.
#pragma once

#include "platform/window_system.h"

// The start of the note on a longitude that another row already has.
extern const char *const LongitudeTakenNote;

// Shows the note that the box's longitude field calls for now. In modify
// mode the row being changed is no other satellite.
void UpdateSatelliteNote(HWND box, bool modify);
