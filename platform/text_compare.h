// Comparing texts the way a person reading them in their own language
// expects: by the collation of the user's locale.
#pragma once

// Compares two GBK texts by the user's locale collation, ignoring case.
// Returns -1, 0 or 1.
int lstrcmpi(const char *first, const char *second);
