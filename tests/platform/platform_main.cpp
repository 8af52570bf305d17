// The main of the window system's tests: the application object and the
// tests' own dialogs, then the tests.
#include <gtest/gtest.h>

#include "platform/window_system.h"
#include "tests/platform/test_templates.h"

#include <QApplication>

#include <cstdlib>

// Qt and fontconfig keep caches for the life of the process, which the leak
// checker would report at exit; these tests look for other faults.
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=0";
}

int main(int argc, char **argv)
{
    // Test discovery runs the program without the test environment.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    InstallResources(TestResources());
    InitCommonControls();
    return RUN_ALL_TESTS();
}
