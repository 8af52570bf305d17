// The computed column of the powers-of-ten table, from PowerOfTen itself in
// the default mode, so that a shortcut reading it gets the same bits as a
// fresh call would give.
#include "numeric/powers_of_ten.h"

#include "numeric/numeric_text.h"
#include "numeric/x87.h"

namespace powers_of_ten_detail {

// Leaves the mode as it found it, and the flags clear if they were, so that
// a conversion that reads the unit's state before its first use of the
// table can still rely on what it read.
ComputedPowers::ComputedPowers()
{
    const std::uint16_t saved = X87ControlWord();
    const bool flagsWereClear = (X87Status() & X87ExceptionFlags) == 0;
    X87SetDefaultControl();
    for (int k = PowerTableLowest; k <= PowerTableHighest; ++k)
        power[k - PowerTableLowest] = PowerOfTen(X87Fence(static_cast<long double>(k)));
    X87LoadControlWord(saved);
    if (flagsWereClear)
        X87ClearFlags();
}

} // namespace powers_of_ten_detail
