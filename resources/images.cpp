// Pictures compiled into the program (see resources.qrc).
#include "resources/resource_ids.h"
#include "resources/templates.h"

namespace {

const ImageResource Icons[] = {
    {IDI_PROGRAM, ":/quorvel/icons/quorvel-32.png", 0, 0},
};

} // namespace

const ImageResource *FindIcon(int id)
{
    for (const ImageResource &i : Icons)
        if (i.id == id)
            return &i;
    return nullptr;
}

// Cursors come with the About box's links.
const ImageResource *FindCursor(int)
{
    return nullptr;
}
