// Joins the tables of the resource files, and registers the pictures that
// Qt's resource compiler built into this library (resources.qrc).
#include "resources/resources.h"
#include "resources/tables.h"

// Defined by the resource compiler's output for resources.qrc. A static
// library's registration would otherwise be dropped by the linker; calling it
// is what Q_INIT_RESOURCE(resources) does, without pulling Qt's headers into
// this room.
int qInitResources_resources();

const ResourceTables &ProgramResources()
{
    static const ResourceTables tables = [] {
        qInitResources_resources();
        return ResourceTables{DialogTable(), MenuTable(), StringTable(), IconTable(),
                              CursorTable(), "Quorvel",   "Quorvel"};
    }();
    return tables;
}
