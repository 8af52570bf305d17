// Sorting the table by a header click, on the offscreen platform: 1,000 rows
// and more in a shuffled order. Beside it, the same sort done plainly in
// memory: the same rows of five texts in a vector, each longitude converted
// once with strtold, the order found with a stable sort and the rows moved
// into it.
//   SortRowsByLongitude over BaselineSortRowsWithStrtold: what the table's
//   sort costs (cells read through the list's messages, the program's own
//   conversion, the list's reordering under the view) against that plain
//   sort of the same rows; aim: at most 1.5 at 100,000 rows.
//   SortRowsByName over BaselineSortRowsByCollationKey: the same for the
//   names, the baseline capturing each name's collation key (QCollator, the
//   user's locale, case ignored) once.
//   Growth: each side's time at 100,000 rows over its own at 10,000; the
//   table's growth over the baseline's should stay within 1.1.
// The names sort by the user's locale: run it also with LANG=zh_CN.UTF-8
// (Qt collates by its own tables, whether or not the C library has that
// locale), where the collation is not the plain one of the C locale.
#include "core/field_limits.h"
#include "platform/list_control.h"
#include "platform/window_system.h"
#include "resources/resource_ids.h"
#include "ui/main_dialog.h"
#include "ui/sorting.h"
#include "ui_bench_main.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string name, longitude, elevation;
};

std::vector<Row> MakeRows(int count)
{
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> longitude(-180, 180), elevation(-90, 90);
    std::vector<Row> rows;
    char text[64];
    for (int i = 0; i < count; ++i) {
        Row r;
        std::snprintf(text, sizeof text, "Satellite %d", int(random() % 100000));
        r.name = text;
        std::snprintf(text, sizeof text, "%.2f", longitude(random));
        r.longitude = text;
        std::snprintf(text, sizeof text, "%.2f", elevation(random));
        r.elevation = text;
        rows.push_back(r);
    }
    return rows;
}

void FillTable(const std::vector<Row> &rows)
{
    SendMessage(TableWindow, LVM_DELETEALLITEMS, 0, 0);
    for (int i = 0; i < int(rows.size()); ++i) {
        SetCellText(i, -1, rows[std::size_t(i)].name.c_str());
        SetCellText(i, 1, rows[std::size_t(i)].longitude.c_str());
        SetCellText(i, 2, rows[std::size_t(i)].elevation.c_str());
    }
}

// Sorts a freshly shuffled table by column on each iteration; the refill is
// not measured. Direction bits are cleared so every sort is ascending.
void SortTable(benchmark::State &state, int column)
{
    std::vector<Row> rows = MakeRows(int(state.range(0)));
    std::mt19937 random(777);
    HWND window = CreateDialogParam(AppInstance, IDD_MAIN, nullptr, MainDialogProc, 0);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        std::shuffle(rows.begin(), rows.end(), random);
        FillTable(rows);
        SortDirections = 0;
        state.ResumeTiming();
        SortByColumn(column);
    }
    state.counters["rows"] = double(SendMessage(TableWindow, LVM_GETITEMCOUNT, 0, 0));
    EndDialog(window, 0);
    DestroyWindow(window);
}

void SortRowsByLongitude(benchmark::State &state) { SortTable(state, 1); }
BENCHMARK(SortRowsByLongitude)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void SortRowsByElevation(benchmark::State &state) { SortTable(state, 2); }
BENCHMARK(SortRowsByElevation)->Arg(1000)->Unit(benchmark::kMillisecond);

void SortRowsByName(benchmark::State &state) { SortTable(state, 0); }
BENCHMARK(SortRowsByName)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The baseline: the rows as the list holds them, each a vector of five texts
// (name, longitude and elevation filled), in a plain vector.
void BaselineSortRowsWithStrtold(benchmark::State &state)
{
    std::vector<Row> rows = MakeRows(int(state.range(0)));
    std::mt19937 random(777);
    using Cells = std::vector<std::string>;
    std::vector<Cells> table(rows.size()), moved;
    std::vector<long double> keys(rows.size());
    std::vector<int> order(rows.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::shuffle(rows.begin(), rows.end(), random);
        for (std::size_t i = 0; i < rows.size(); ++i)
            table[i] = {rows[i].name, rows[i].longitude, rows[i].elevation, "", ""};
        state.ResumeTiming();
        for (std::size_t i = 0; i < table.size(); ++i) {
            char x[CellTextSize] = {};
            table[i][1].copy(x, sizeof x - 1);
            keys[i] = std::strtold(x, nullptr);
            order[i] = int(i);
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return keys[std::size_t(a)] < keys[std::size_t(b)]; });
        moved.clear();
        moved.reserve(table.size());
        for (int k : order)
            moved.push_back(std::move(table[std::size_t(k)]));
        table.swap(moved);
        benchmark::DoNotOptimize(table.data());
    }
}
BENCHMARK(BaselineSortRowsWithStrtold)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The names' baseline: the same rows, each name's collation key made once
// from its text (the names are ASCII, so the bytes are the text), a stable
// sort on the keys and the rows moved into place.
void BaselineSortRowsByCollationKey(benchmark::State &state)
{
    std::vector<Row> rows = MakeRows(int(state.range(0)));
    std::mt19937 random(777);
    using Cells = std::vector<std::string>;
    std::vector<Cells> table(rows.size()), moved;
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    std::vector<int> order(rows.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::shuffle(rows.begin(), rows.end(), random);
        for (std::size_t i = 0; i < rows.size(); ++i)
            table[i] = {rows[i].name, rows[i].longitude, rows[i].elevation, "", ""};
        state.ResumeTiming();
        keys.clear();
        keys.reserve(table.size());
        for (std::size_t i = 0; i < table.size(); ++i) {
            keys.push_back(collator.sortKey(QString::fromLatin1(table[i][0])));
            order[i] = int(i);
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0; });
        moved.clear();
        moved.reserve(table.size());
        for (int k : order)
            moved.push_back(std::move(table[std::size_t(k)]));
        table.swap(moved);
        benchmark::DoNotOptimize(table.data());
    }
}
BENCHMARK(BaselineSortRowsByCollationKey)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunWindowBenchmarks(argc, argv, "quorvel-bench-sorting"); }
