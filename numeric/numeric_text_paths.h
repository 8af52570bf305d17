// The conversions with their shortcuts switchable, so that tests and the
// fuzzer can hold the fast paths against the plain step-by-step arithmetic.
#pragma once

// TextToReal; with shortcuts false every text goes through the x87 steps
// and their flag test, never through the integer-arithmetic shortcut.
int ParseReal(char *text, long double &value, bool shortcuts);

// RealToText; with shortcuts false every value goes through the logarithm
// and the powers of ten, never through the comparison shortcut.
void FormatReal(long double value, char *text, unsigned digits, int decimals, bool shortcuts);
