// The window system's tests run on dialogs of their own.
#include "tests/platform/test_templates.h"
#include "tests/platform/widget_main.h"

int main(int argc, char **argv) { return RunWidgetTests(argc, argv, TestResources()); }
