// Arbitrary bytes as a horizon profile's text, in a heap buffer of exactly
// their size so that no read past the text goes unseen. A text that is
// refused has a reason and no profile; one that is taken holds every number
// in its range and reads back as the same profile from its own text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "app/horizon_profile.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::unique_ptr<char[]> bytes(new char[size ? size : 1]);
    if (size)
        std::memcpy(bytes.get(), data, size);
    const HorizonParse parsed = ParseHorizonProfile(std::string_view(bytes.get(), size));
    if (!parsed.ok) {
        Check(!parsed.reason.empty() && !parsed.englishReason.empty() && parsed.profile.empty());
        return 0;
    }
    Check(!parsed.profile.empty());
    for (const HorizonObstacle &o : parsed.profile) {
        Check(o.from >= 0 && o.from <= 360 && o.to >= 0 && o.to <= 360 && o.top >= 0 && o.top <= 90);
        // The ends and the top belong to the obstacle.
        Check(HidingObstacle({o}, o.from, o.top) == 0 && HidingObstacle({o}, o.to, 0) == 0);
        Check(HidingObstacle({o}, o.from, -0.5) == -1);
    }
    const HorizonParse again = ParseHorizonProfile(HorizonProfileText(parsed.profile));
    Check(again.ok && again.profile == parsed.profile);
    return 0;
}
