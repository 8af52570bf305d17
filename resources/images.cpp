// Pictures compiled into the program (see resources.qrc).
#include "platform/templates.h"
#include "resources/resource_ids.h"
#include "resources/tables.h"

namespace {

const ImageResource Icons[] = {
    {IDI_PROGRAM, ":/quorvel/icons/quorvel-32.png", 0, 0},
};

// The links' pointing hand, with its hot spot at the tip of the index finger.
const ImageResource Cursors[] = {
    {IDCUR_HAND, ":/quorvel/cursors/hand-32.xpm", 5, 0},
};

} // namespace

std::span<const ImageResource> IconTable() { return Icons; }

std::span<const ImageResource> CursorTable() { return Cursors; }
