// Copying the results to the clipboard as a fixed-width text table.
#pragma once

#include "ui/results.h" // PutFixedField

void CopyResultsToClipboard();
