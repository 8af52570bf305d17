// The pointing view with 200 satellites: building its scene (the pointing
// values of every satellite, the arc, the magnetic model, the texts) and
// drawing it into an image at scale 1 and 2, the redraw a frame must hold
// (16 ms). Beside them, the same view with no satellites, whose drawing is
// the fixed part: the difference is what the satellites cost.
#include "platform/pointing_view.h"
#include "platform/pointing_view_qt.h"
#include "ui/pointing_view.h"
#include "ui_bench_main.h"

#include <QImage>
#include <QWidget>

#include <cstdio>

namespace {

PointingViewInput Input(int satellites)
{
    PointingViewInput input;
    input.siteLongitude = 116.4L;
    input.siteLatitude = 39.9L;
    input.decimalYear = 2026.9;
    char name[32], longitude[32];
    for (int i = 0; i < satellites; ++i) {
        std::snprintf(name, sizeof name, "\xD6\xD0\xD0\xC7%d", i); // 中星
        std::snprintf(longitude, sizeof longitude, "%.1f", -60 + 1.5 * i);
        input.rows.push_back({name, longitude});
    }
    input.selected = satellites > 0 ? satellites / 2 : -1;
    return input;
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
    for (auto _ : state) {
        canvas->render(&image);
        benchmark::ClobberMemory();
    }
    ClosePointingWindow(window);
    QApplication::processEvents();
}

BENCHMARK(BuildScene)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(Redraw)->Args({0, 1})->Args({200, 1})->Args({0, 2})->Args({200, 2})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunWindowBenchmarks(argc, argv, "quorvel-bench-pointing"); }
