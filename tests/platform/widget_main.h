// The body of a main for tests on real widgets: the application object on
// Qt's offscreen platform, the given resources and the window system's
// start-up, then every test.
#pragma once

#include "platform/templates.h"

int RunWidgetTests(int argc, char **argv, const ResourceTables &resources);
