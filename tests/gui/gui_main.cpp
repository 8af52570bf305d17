// The window tests run on the program's own resources.
#include "resources/resources.h"
#include "tests/platform/widget_main.h"

int main(int argc, char **argv) { return RunWidgetTests(argc, argv, ProgramResources()); }
