// What a horizon profile costs the main window, on the offscreen platform,
// each beside the same work for a site without one:
// - RefreshResults over 1,000 and 10,000 rows (the profile is read from the
//   settings and the hidden satellites counted for the note);
// - painting the table's visible rows, each row asking which obstacle hides
//   its satellite for its tint.
#include "platform/qt_bridge.h"
#include "platform/window_system.h"
#include "resources/resource_ids.h"
#include "ui/horizon.h"
#include "ui/main_dialog.h"
#include "ui_bench_main.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// 北京 and satellites every few tenths of a degree round the belt, so that a
// screenful of rows sits in the sky the profile covers.
void UseDataFile(int satellites)
{
    std::string s = "[Location]\r\nCity=\xB1\xB1\xBE\xA9\r\nX=116.4\r\nY=39.9\r\n\r\n[Satellite]\r\n";
    char line[64];
    for (int i = 0; i < satellites; ++i) {
        std::snprintf(line, sizeof line, "%d=%.1f,S%d\r\n", i + 1, 60.0 + (i * 7 % 1100) * 0.1, i);
        s += line;
    }
    s += "\r\n[City]\r\n\xB1\xB1\xBE\xA9=116.4,39.9\r\n";
    std::ofstream("Satellite.ini", std::ios::binary) << s;
}

// A neighbour's block, a tree through north and a hill in the east.
const HorizonProfile Profile{{200, 240, 35}, {300, 20, 20}, {80, 130, 25}};

// The window for the rows with the profile (range 1) or without (range 0).
HWND StartWindow(benchmark::State &state, int rows)
{
    UseDataFile(rows);
    HWND window = CreateDialogParam(AppInstance, IDD_MAIN, nullptr, MainDialogProc, 0);
    QCoreApplication::processEvents();
    SetSiteHorizon(state.range(1) ? Profile : HorizonProfile{});
    QCoreApplication::processEvents();
    return window;
}

void FinishWindow(HWND window)
{
    SetSiteHorizon({});
    EndDialog(window, 0);
    DestroyWindow(window);
}

void RefreshWithHorizon(benchmark::State &state)
{
    HWND window = StartWindow(state, int(state.range(0)));
    for (auto _ : state) {
        RefreshResults();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    state.SetLabel(state.range(1) ? "profile" : "baseline: no profile");
    FinishWindow(window);
}
BENCHMARK(RefreshWithHorizon)->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);

void PaintTableWithHorizon(benchmark::State &state)
{
    HWND window = StartWindow(state, int(state.range(0)));
    QWidget *table = WidgetOf(TableWindow);
    table->resize(600, 800);
    for (auto _ : state)
        benchmark::DoNotOptimize(table->grab());
    state.SetLabel(state.range(1) ? "profile" : "baseline: no profile");
    FinishWindow(window);
}
BENCHMARK(PaintTableWithHorizon)->ArgsProduct({{1000}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunWindowBenchmarks(argc, argv, "quorvel-bench-horizon"); }
