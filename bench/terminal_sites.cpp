// Ten thousand sites with the shipped satellite list, answered in one run
// with --sites, beside the plain way of doing the same work: one answer per
// site, each with its own reading of the data file, as a loop over
// quorvel --print --site would give (without the process starts). The
// ratio says what answering the sites together (on the machine's cores)
// saves; the run itself must stay under a second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/terminal_output.h"

namespace {

constexpr int SiteCount = 10000;

// A sites file spread over China, removed when the benchmark ends.
struct SitesFile {
    std::string path;
    SitesFile()
    {
        char pattern[] = "/tmp/quorvel-bench-sites-XXXXXX";
        close(mkstemp(pattern));
        path = pattern;
        std::ofstream out(path);
        out << "name,longitude,latitude\n";
        for (int i = 0; i < SiteCount; ++i)
            out << "site " << i << "," << 75 + (i % 100) * 0.6 << "," << 18 + (i / 100) * 0.35 << "\n";
    }
    ~SitesFile() { unlink(path.c_str()); }
};
const SitesFile sitesFile;

PrintRequest Request()
{
    PrintRequest request;
    request.dataFile = QUORVEL_SOURCE_DIR "/data/Satellite.ini";
    request.format = OutputFormat::Csv;
    request.decimalYear = 2026.5;
    return request;
}

void AllSitesAtOnce(benchmark::State &state)
{
    PrintRequest request = Request();
    request.sitesFile = sitesFile.path;
    std::string output, error, warning;
    for (auto _ : state) {
        if (PrintResults(request, output, error, warning) != 0)
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(output.data());
    }
}
BENCHMARK(AllSitesAtOnce)->Name("Sites/TenThousandInOneRun")->Unit(benchmark::kMillisecond);

void OneSiteAtATime(benchmark::State &state)
{
    PrintRequest request = Request();
    request.bySite = true;
    std::string output, error, warning, all;
    for (auto _ : state) {
        all.clear();
        for (int i = 0; i < SiteCount; ++i) {
            char site[64];
            std::snprintf(site, sizeof site, "%g,%g", 75 + (i % 100) * 0.6, 18 + (i / 100) * 0.35);
            request.site = site;
            if (PrintResults(request, output, error, warning) != 0)
                state.SkipWithError(error.c_str());
            all += output;
        }
        benchmark::DoNotOptimize(all.data());
    }
}
BENCHMARK(OneSiteAtATime)->Name("OneRunPerSite/TenThousand")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
