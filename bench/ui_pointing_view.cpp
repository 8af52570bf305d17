// The pointing view with 200 satellites, every one above the horizon from
// 北京 and drawn, one of them selected: building its scene (the pointing
// values of every satellite, the arc, the magnetic model, the texts) and
// drawing it into an image at scale 1 and 2, the redraw a frame must hold
// (16 ms). Beside them, the same view with the selected satellite alone:
// the rose, the dish, the feed and the arc, the part that does not grow with
// the list.
//   satellites=200 over satellites=1: what the whole view costs against its
//   fixed part; the difference is what 199 more drawn satellites cost.
#include "platform/pointing_view.h"
#include "platform/pointing_view_qt.h"
#include "ui/pointing_view.h"
#include "ui_bench_main.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The selected satellite due south, the others on both sides of it, 0.6°
// of longitude apart: 200 of them reach 60° either way, well above the
// horizon.
PointingViewInput Input(int satellites)
{
    PointingViewInput input;
    input.siteLongitude = 116.4L;
    input.siteLatitude = 39.9L;
    input.decimalYear = 2026.9;
    char name[32], longitude[32];
    for (int i = 0; i < satellites; ++i) {
        const double away = 0.6 * ((i + 1) / 2);
        std::snprintf(name, sizeof name, "\xD6\xD0\xD0\xC7%d", i); // 中星
        std::snprintf(longitude, sizeof longitude, "%.1f", 116.4 + (i % 2 ? away : -away));
        input.rows.push_back({name, longitude});
    }
    input.selected = 0;
    return input;
}

// Every satellite of the scene must be drawn, or the count means less.
void CheckAllDrawn(HPOINTING window, int satellites)
{
    const std::vector<bool> &shown = LastPointingLayout(window).satelliteShown;
    if (int(shown.size()) != satellites || std::count(shown.begin(), shown.end(), true) != satellites) {
        std::fprintf(stderr, "only %d of %d satellites are drawn\n", int(std::count(shown.begin(), shown.end(), true)),
                     satellites);
        std::abort();
    }
}

void BuildScene(benchmark::State &state)
{
    const PointingViewInput input = Input(int(state.range(0)));
    for (auto _ : state) {
        PointingScene scene = BuildPointingScene(input);
        benchmark::DoNotOptimize(scene);
    }
}

void Redraw(benchmark::State &state)
{
    const double scale = double(state.range(1));
    HPOINTING window = OpenPointingWindow(nullptr, nullptr);
    ShowPointingScene(window, BuildPointingScene(Input(int(state.range(0)))));
    QWidget *canvas = PointingCanvas(window);
    canvas->setFixedSize(760, 560);
    QApplication::processEvents();
    QImage image(QSize(int(760 * scale), int(560 * scale)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    canvas->render(&image);
    CheckAllDrawn(window, int(state.range(0)));
    for (auto _ : state) {
        canvas->render(&image);
        benchmark::ClobberMemory();
    }
    ClosePointingWindow(window);
    QApplication::processEvents();
}

BENCHMARK(BuildScene)->Arg(1)->Arg(200)->ArgName("satellites")->Unit(benchmark::kMicrosecond);
BENCHMARK(Redraw)
    ->Args({1, 1})
    ->Args({200, 1})
    ->Args({1, 2})
    ->Args({200, 2})
    ->ArgNames({"satellites", "scale"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunWindowBenchmarks(argc, argv, "quorvel-bench-pointing"); }
