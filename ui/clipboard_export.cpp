// Placeholder until the clipboard export lands.
#include "ui/clipboard_export.h"

void CopyResultsToClipboard() {}

void PutFixedField(char *&, const char *, int) {}
