// The main window's speed, on the offscreen platform:
// - start-up of the window's code to its first painted window with the
//   shipped data file, beside a program that shows an empty Qt dialog (each
//   a fresh process: this program started again in a child mode); and beside
//   a dialog with one Chinese label in the program's font, which pays for
//   loading the fonts as any window with text does (the whole program, as
//   the desktop starts it, is timed against process_table_dialog.cpp);
// - RefreshResults over 1,000 rows and more, beside computing the same rows
//   into plain arrays (RefreshResultsRows over BaselineComputeRowsIntoArrays:
//   what putting the results into the table adds to computing them; aim: at
//   most 1.15 at 1,000 rows);
// - one Chinese character typed into the city field, which looks the city
//   up, beside reading the data file's bytes once.
#include "platform/qt_bridge.h"
#include "platform/window_system.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "ui/main_dialog.h"
#include "ui_bench_main.h"

#include "angles/dish_angles.h"
#include "datafile/atomic_file.h"
#include "datafile/datafile.h"
#include "numeric/numeric_text.h"
#include "numeric/x87.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Two-byte GBK characters for the city names, so that a lookup compares
// Chinese names as it does with real data.
const char *const Syllables[] = {"\xB1\xB1", "\xBE\xA9", "\xC9\xCF", "\xBA\xA3", "\xB9\xE3",
                                 "\xD6\xDD", "\xCE\xF7", "\xB0\xB2", "\xC4\xCF", "\xCE\xE4"};

std::string CityName(int i) { return std::string(Syllables[i % 10]) + Syllables[(i / 10) % 10] + std::to_string(i); }

// Satellite i's longitude, spread over the whole circle in tenths of a degree.
double SatelliteLongitude(int i) { return -180.0 + (i * 37 % 3600) * 0.1; }

std::string DataFile(int cities, int satellites)
{
    std::string s = "[Location]\r\nCity=\r\nX=116.4\r\nY=39.9\r\n\r\n[Satellite]\r\n";
    char line[128];
    for (int i = 1; i <= satellites; ++i) {
        std::snprintf(line, sizeof line, "%d=%.1f,Satellite %d\r\n", i, SatelliteLongitude(i), i);
        s += line;
    }
    s += "\r\n[City]\r\n";
    for (int i = 0; i < cities; ++i) {
        std::snprintf(line, sizeof line, "=%.2f,%.2f\r\n", 73.0 + i % 600 * 0.1, 18.0 + i % 350 * 0.1);
        s += CityName(i) + line;
    }
    return s;
}

void UseDataFile(int cities, int satellites)
{
    std::ofstream("Satellite.ini", std::ios::binary) << DataFile(cities, satellites);
}

void UseShippedDataFile()
{
    std::filesystem::copy_file(QUORVEL_SOURCE_DIR "/data/Satellite.ini", "Satellite.ini",
                               std::filesystem::copy_options::overwrite_existing);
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
        if (mode == "label") {
            // One line of Chinese text in the font the program asks for: the
            // fonts get loaded as for any window with text.
            QFont font;
            font.setFamilies({QStringLiteral("WenQuanYi Zen Hei Mono"), QStringLiteral("WenQuanYi Zen Hei"),
                              QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("Noto Sans CJK SC")});
            font.setPointSize(9);
            font.setHintingPreference(QFont::PreferNoHinting);
            QApplication::setFont(font);
            new QLabel(QString::fromUtf16(u"\u8BA1\u7B97\u65B0\u7684\u63A5\u6536\u5730\u70B9"), empty);
        }
        empty->show();
    } else {
        InstallResources(ProgramResources());
        InitCommonControls();
        AppInstance = GetModuleHandle(nullptr);
        CreateDialogParam(AppInstance, IDD_MAIN, nullptr, MainDialogProc, 0);
    }
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::_Exit(0); // the measured start-up ends here; nothing is saved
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
    UseShippedDataFile();
    for (auto _ : state)
        RunChildProcess("main");
}
BENCHMARK(StartupMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void RefreshResultsRows(benchmark::State &state)
{
    UseDataFile(3000, int(state.range(0)));
    HWND window = CreateDialogParam(AppInstance, IDD_MAIN, nullptr, MainDialogProc, 0);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        RefreshResults();
        // The table announces its changed cells once control returns to the
        // event loop; that announcement is part of the refresh.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    state.counters["rows"] = double(SendMessage(TableWindow, LVM_GETITEMCOUNT, 0, 0));
    EndDialog(window, 0);
    DestroyWindow(window);
}
BENCHMARK(RefreshResultsRows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The baseline: the same rows' longitude texts in cell-sized arrays, each
// converted and computed, and the three results copied into arrays.
void BaselineComputeRowsIntoArrays(benchmark::State &state)
{
    const std::size_t rows = std::size_t(state.range(0));
    using CellText = std::array<char, CellTextSize>;
    std::vector<CellText> longitudes(rows), elevations(rows), azimuths(rows), polarizations(rows);
    for (std::size_t i = 0; i < rows; ++i)
        std::snprintf(longitudes[i].data(), CellTextSize, "%.1f", SatelliteLongitude(int(i) + 1));
    char siteLongitude[] = "116.4", siteLatitude[] = "39.9";
    for (auto _ : state) {
        X87Reset();
        long double siteLongitudeValue = 0, siteLatitudeValue = 0;
        TextToReal(siteLongitude, siteLongitudeValue);
        TextToReal(siteLatitude, siteLatitudeValue);
        const SiteTerms site = PrepareSiteTerms(siteLatitudeValue);
        for (std::size_t i = 0; i < rows; ++i) {
            char longitude[CellTextSize];
            std::memcpy(longitude, longitudes[i].data(), sizeof longitude);
            long double value = 0;
            TextToReal(longitude, value);
            const DishAngleRecord texts = ComputeDishAngles(value, siteLongitudeValue, site);
            std::memcpy(elevations[i].data(), texts.elevation, sizeof texts.elevation);
            std::memcpy(azimuths[i].data(), texts.azimuth, sizeof texts.azimuth);
            std::memcpy(polarizations[i].data(), texts.polarization, sizeof texts.polarization);
        }
        benchmark::DoNotOptimize(polarizations.data());
    }
}
BENCHMARK(BaselineComputeRowsIntoArrays)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A user typing a city name: the field holds the name of the file's last city
// and each item types one Chinese character after it or takes it back, so
// every item leaves a Chinese name in the field, found or not, and runs the
// lookups that typing runs.
void TypeCityCharacter(benchmark::State &state)
{
    UseDataFile(3000, 100);
    HWND window = CreateDialogParam(AppInstance, IDD_MAIN, nullptr, MainDialogProc, 0);
    QCoreApplication::processEvents();
    SetDlgItemText(window, IDC_CITY, CityName(2999).c_str());
    QWidget *city = WidgetOf(GetDlgItem(window, IDC_CITY));
    city->setFocus();
    auto press = [city](int key, const QString &text) { PressKey(city, key, text); };
    const QString character(QChar(0x5E02)); // 市
    for (auto _ : state) {
        press(Qt::Key_unknown, character);
        press(Qt::Key_Backspace, QString());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 2);
    if (GetDlgItemText(window, IDC_LONGITUDE, WorkText, LongTextSize) == 0 || WorkText[0] == '?')
        state.SkipWithError("the city was not found");
    EndDialog(window, 0);
    DestroyWindow(window);
}
BENCHMARK(TypeCityCharacter)->Unit(benchmark::kMicrosecond);

// The baseline of a typed character: reading the same data file's bytes once.
void BaselineReadDataFile(benchmark::State &state)
{
    UseDataFile(3000, 100);
    std::string bytes;
    for (auto _ : state) {
        datafile::ReadWholeFile("Satellite.ini", bytes, nullptr, DataFileLimit);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BaselineReadDataFile)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--child") {
        UseOffscreenPlatformByDefault();
        return RunChild(argv[2], argv[0]);
    }
    return RunWindowBenchmarks(argc, argv, "quorvel-bench-window");
}
