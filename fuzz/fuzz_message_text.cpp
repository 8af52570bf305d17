// Arbitrary bytes as a text the user typed and as a text of the data file,
// through what makes them safe for a terminal: no control byte may come
// out, a file's text keeps its length in the fixed-width table, and text
// without control bytes passes unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/message_text.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool HasControl(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::string echoed = EchoArgument(text), escaped = EscapeControls(text), replaced = ReplaceControls(text);
    Check(!HasControl(echoed));
    Check(!HasControl(escaped));
    Check(!HasControl(replaced));
    Check(replaced.size() == text.size());
    if (!HasControl(text)) {
        Check(escaped == text);
        Check(replaced == text);
    }
    return 0;
}
