// The shared main of the tests on real widgets.
#include "tests/platform/widget_main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>

// Qt and fontconfig keep caches for the life of the process, which the leak
// checker would report at exit; the widget tests look for other faults.
extern "C" const char *__asan_default_options() { return "detect_leaks=0"; }

int RunWidgetTests(int argc, char **argv, const ResourceTables &resources)
{
    // Test discovery runs the program without the test environment.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    // The user's own settings are never read or written by the tests.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication application(argc, argv);
    InstallResources(resources);
    InitCommonControls();
    return RUN_ALL_TESTS();
}
