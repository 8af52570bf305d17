// The main window's speed, on the offscreen platform:
// - start-up of the whole program to its first painted window with a
//   3,000-city file and 100 satellites, beside a program that shows an empty
//   Qt dialog (each a fresh process: this program started again in a child
//   mode); and beside a dialog with one Chinese label, which pays for
//   loading the fonts as any window with text does;
// - RefreshResults over 1,000 rows;
// - one character typed into the city field (two lookups in the file).
#include "ui_bench_main.h"
#include "platform/qt_bridge.h"
#include "platform/window_system.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "ui/main_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string DataFile(int cities, int satellites)
{
    std::string s = "[Location]\r\nCity=\r\nX=116.4\r\nY=39.9\r\n\r\n[Satellite]\r\n";
    char line[128];
    for (int i = 1; i <= satellites; ++i) {
        std::snprintf(line, sizeof line, "%d=%.1f,Satellite %d\r\n", i, -180.0 + 3.6 * i, i);
        s += line;
    }
    s += "\r\n[City]\r\n";
    for (int i = 0; i < cities; ++i) {
        std::snprintf(line, sizeof line, "City%04d=%.2f,%.2f\r\n", i, 73.0 + i % 600 * 0.1, 18.0 + i % 350 * 0.1);
        s += line;
    }
    return s;
}

void UseDataFile(int cities, int satellites)
{
    std::ofstream("Satellite.ini", std::ios::binary) << DataFile(cities, satellites);
}

// Counts paint events of top-level windows.
class FirstPaint : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            if (auto *w = qobject_cast<QWidget *>(object); w && w->isWindow())
                painted = true;
        return false;
    }
};

// The child modes: start the application, show one window, return when it
// has been painted.
int RunChild(const std::string &mode, char *program)
{
    int qtArgc = 1;
    char *qtArgv[] = {program, nullptr};
    QApplication application(qtArgc, qtArgv);
    FirstPaint watch;
    application.installEventFilter(&watch);
    QDialog *empty = nullptr;
    if (mode == "empty" || mode == "label") {
        empty = new QDialog;
        empty->resize(600, 300);
        if (mode == "label")   // one line of Chinese text: the fonts get loaded
            new QLabel(QString::fromUtf16(u"\u8BA1\u7B97\u65B0\u7684\u63A5\u6536\u5730\u70B9"), empty);
        empty->show();
    } else {
        InstallResources(ProgramResources());
        InitCommonControls();
        AppInstance = GetModuleHandle(nullptr);
        CreateDialogParam(AppInstance, IDD_MAIN, nullptr, MainDialogProc, 0);
    }
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::_Exit(0);   // the measured start-up ends here; nothing is saved
}

void RunChildProcess(const char *mode)
{
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/proc/self/exe", "bench_ui_window", "--child", mode, static_cast<char *>(nullptr));
        std::_Exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

void StartupEmptyQtDialog(benchmark::State &state)
{
    for (auto _ : state)
        RunChildProcess("empty");
}
BENCHMARK(StartupEmptyQtDialog)->Unit(benchmark::kMillisecond)->UseRealTime();

void StartupQtDialogWithChineseLabel(benchmark::State &state)
{
    for (auto _ : state)
        RunChildProcess("label");
}
BENCHMARK(StartupQtDialogWithChineseLabel)->Unit(benchmark::kMillisecond)->UseRealTime();

void StartupMainWindow(benchmark::State &state)
{
    UseDataFile(3000, 100);
    for (auto _ : state)
        RunChildProcess("main");
}
BENCHMARK(StartupMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void RefreshResultsThousandRows(benchmark::State &state)
{
    UseDataFile(3000, 1000);
    HWND window = CreateDialogParam(AppInstance, IDD_MAIN, nullptr, MainDialogProc, 0);
    QCoreApplication::processEvents();
    for (auto _ : state)
        RefreshResults();
    state.counters["rows"] = double(SendMessage(TableWindow, LVM_GETITEMCOUNT, 0, 0));
    EndDialog(window, 0);
    DestroyWindow(window);
}
BENCHMARK(RefreshResultsThousandRows)->Unit(benchmark::kMillisecond);

// Types one character and takes it back: two characters, each looked up
// twice (the field reports an update and a change).
void TypeCityCharacter(benchmark::State &state)
{
    UseDataFile(3000, 100);
    HWND window = CreateDialogParam(AppInstance, IDD_MAIN, nullptr, MainDialogProc, 0);
    QCoreApplication::processEvents();
    QWidget *city = WidgetOf(GetDlgItem(window, IDC_CITY));
    city->setFocus();
    auto press = [city](int key, const QString &text) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(city, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(city, &up);
    };
    for (auto _ : state) {
        press(Qt::Key_C, QStringLiteral("C"));
        press(Qt::Key_Backspace, QString());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 2);
    EndDialog(window, 0);
    DestroyWindow(window);
}
BENCHMARK(TypeCityCharacter)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--child") {
        UseOffscreenPlatformByDefault();
        return RunChild(argv[2], argv[0]);
    }
    return RunWindowBenchmarks(argc, argv, "quorvel-bench-window");
}
