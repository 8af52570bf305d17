// The printed pointing card: a summary and five satellite pages for 北京
// with the shipped satellite list, built and written as PDF bytes (the aim
// is well under a second). Beside it, the baseline: the same pages' text
// lines written with QPdfWriter and nothing else, so the ratio says what the
// layout, the tables and the drawings cost over the text itself.
#include "datafile/datafile.h"
#include "platform/gbk.h"
#include "platform/print_document.h"
#include "ui/pointing_card.h"
#include "ui_bench_main.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace {

PointingCardInput FiveSatelliteCard()
{
    SetDataFilePath(QUORVEL_SOURCE_DIR "/data/Satellite.ini");
    LocationTexts file;
    const std::vector<SatelliteEntry> entries = LoadDataFile(file);
    PointingCardInput input;
    PrintRequest request;
    request.bySite = true;
    request.site = "116.4,39.9";
    ResolvePrintSite(request, file, input.site);
    input.rows = ComputePrintRows(entries, input.site, {});
    input.footer = "Quorvel";
    for (int i = 0; i < 5; ++i)
        input.pages.push_back(20 + 5 * i);
    return input;
}

void Card(benchmark::State &state)
{
    const PointingCardInput input = FiveSatelliteCard();
    for (auto _ : state) {
        std::string pdf = PrintDocumentPdf(BuildPointingCard(input));
        benchmark::DoNotOptimize(pdf);
    }
}

void SameTextWithQPdfWriter(benchmark::State &state)
{
    const PrintDocument document = BuildPointingCard(FiveSatelliteCard());
    std::vector<std::vector<QString>> pages;
    for (const PrintPage &page : document.pages) {
        std::vector<QString> &lines = pages.emplace_back();
        for (const PrintBlock &block : page.blocks) {
            for (const std::string &line : block.lines)
                lines.push_back(GbkToUnicode(line));
            for (const auto &row : block.rows) {
                std::string joined;
                for (const std::string &cell : row)
                    joined += cell + " ";
                lines.push_back(GbkToUnicode(joined));
            }
        }
    }
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Zen Hei")});
    font.setPixelSize(10);
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(600);
            QPainter painter(&writer);
            painter.scale(600 / 72.0, 600 / 72.0);
            painter.setFont(font);
            for (std::size_t p = 0; p < pages.size(); ++p) {
                if (p > 0)
                    writer.newPage();
                double y = 20;
                for (const QString &line : pages[p]) {
                    painter.drawText(QPointF(20, y), line);
                    y += 14;
                }
            }
        }
        benchmark::DoNotOptimize(buffer.data());
    }
}

BENCHMARK(Card)->Unit(benchmark::kMillisecond);
BENCHMARK(SameTextWithQPdfWriter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunWindowBenchmarks(argc, argv, "quorvel-bench-card"); }
