// The shared main of the window tests: the application object, the
// compiled-in resources and the Chinese translation, then the tests.
#include <gtest/gtest.h>

#include "platform/window_system.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>

// Qt and fontconfig keep caches for the life of the process, which the leak
// checker would report at exit; the window tests look for other faults.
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
    // The user's own settings are never read or written by the tests.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication application(argc, argv);
    InitCommonControls();
    return RUN_ALL_TESTS();
}
