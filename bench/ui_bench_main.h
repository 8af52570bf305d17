// The main() of the window benchmarks: runs on the offscreen platform unless
// told otherwise, inside a temporary working directory (for the data file
// the benchmarks write), with the application and the control classes set
// up once for every benchmark of the program.
#pragma once

#include <benchmark/benchmark.h>

#include "platform/window_system.h"
#include "resources/resources.h"
#include "ui/main_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSettings>
#include <QWidget>

#include <cstdlib>
#include <filesystem>

// One keystroke into a widget, as typing delivers it: the press with its
// text, then the release.
inline void PressKey(QWidget *widget, int key, const QString &text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &up);
}

// Widgets draw on the offscreen platform unless QT_QPA_PLATFORM names one.
inline void UseOffscreenPlatformByDefault()
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// Runs the registered benchmarks in a fresh directory named `workName`
// under the system's temporary directory, removed afterwards.
inline int RunWindowBenchmarks(int argc, char **argv, const char *workName)
{
    UseOffscreenPlatformByDefault();
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path work = std::filesystem::temp_directory_path() / workName;
    std::filesystem::create_directories(work);
    std::filesystem::current_path(work);
    // Window placements go to the work directory, not the user's settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(work.string()));

    {
        int qtArgc = 1;
        QApplication application(qtArgc, argv);
        InstallResources(ProgramResources());
        InitCommonControls();
        AppInstance = GetModuleHandle(nullptr);

        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    std::filesystem::current_path(previous);
    std::filesystem::remove_all(work);
    return 0;
}
