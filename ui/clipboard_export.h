// Copying the results to the clipboard as a fixed-width text table.
#pragma once

void CopyResultsToClipboard();
// Writes text into a field of exactly width bytes at position, filled with
// spaces, and moves position past it.
void PutFixedField(char *&position, const char *text, int width);
