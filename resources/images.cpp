// Pictures compiled into the program (see resources.qrc).
#include "resources/resource_ids.h"
#include "resources/templates.h"

#include <cstddef>

namespace {

const ImageResource Icons[] = {
    {IDI_PROGRAM, ":/quorvel/icons/quorvel-32.png", 0, 0},
};

// The links' pointing hand, with its hot spot at the tip of the index finger.
const ImageResource Cursors[] = {
    {IDCUR_HAND, ":/quorvel/cursors/hand-32.xpm", 5, 0},
};

template <std::size_t N>
const ImageResource *FindImage(const ImageResource (&images)[N], int id)
{
    for (const ImageResource &i : images)
        if (i.id == id)
            return &i;
    return nullptr;
}

} // namespace

const ImageResource *FindIcon(int id)
{
    return FindImage(Icons, id);
}

const ImageResource *FindCursor(int id)
{
    return FindImage(Cursors, id);
}
