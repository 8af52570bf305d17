// Copying the results to the clipboard as a fixed-width text table.
#pragma once

#include "app/results.h" // PutFixedField

void CopyResultsToClipboard();
