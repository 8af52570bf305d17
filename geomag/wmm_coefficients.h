// The coefficient table of the magnetic model, read from the text of the
// coefficient file that the build embeds.
#pragma once

// The coefficient file's text, byte for byte as shipped, zero-terminated.
extern const char WmmCofText[];

inline constexpr int WmmMaxDegree = 12;

// Gauss coefficients in nT and their yearly change in nT/year, indexed by
// degree n and order m (0 <= m <= n <= WmmMaxDegree); h is zero for m = 0.
struct WmmCoefficients {
    double epoch = 0;
    double g[WmmMaxDegree + 1][WmmMaxDegree + 1] = {};
    double h[WmmMaxDegree + 1][WmmMaxDegree + 1] = {};
    double gDot[WmmMaxDegree + 1][WmmMaxDegree + 1] = {};
    double hDot[WmmMaxDegree + 1][WmmMaxDegree + 1] = {};
    int rows = 0;       // coefficient lines read
    bool valid = false; // header and every degree and order up to 12 present
};

// Reads a coefficient file's text: a header line "epoch name date", then
// lines "n m g h gDot hDot" up to a line of nines.
WmmCoefficients ParseWmmCoefficients(const char *text);

// The embedded table, read once.
const WmmCoefficients &EmbeddedWmmCoefficients();
