// TextToReal: the integer-arithmetic shortcut where it decides, the x87
// steps everywhere else.
#include "numeric/numeric_text.h"
#include "numeric/numeric_text_paths.h"
#include "numeric/text_shortcut.h"
#include "numeric/x87.h"
#include "numeric/x87_steps.h"

int ParseReal(char *text, long double &value, bool shortcuts)
{
    if (shortcuts) {
        // The shortcut does not touch the unit: only a mode or flags left
        // from earlier work need setting back to leave the default state.
        X87State state;
        X87ReadState(state);
        const ShortcutVerdict verdict = TextToRealByShortcut(text, value);
        if (verdict != ShortcutVerdict::Undecided) {
            if (state.Deviation() != 0) [[unlikely]]
                X87ResetFrom(state);
            return verdict == ShortcutVerdict::Accepted ? 1 : 0;
        }
    }
    return TextToRealByX87Steps(text, value);
}

int TextToReal(char *text, long double &value) { return ParseReal(text, value, true); }
