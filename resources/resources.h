// The program's dialogs, menu, strings, icons and cursors, ready to hand to
// the window system: InstallResources(ProgramResources()).
#pragma once

#include "platform/templates.h"

const ResourceTables &ProgramResources();
