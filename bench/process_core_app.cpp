// The baseline for quorvel --print, measured as whole processes side by side:
// a minimal Qt program with the core library only that reads the same data
// file and exits. Run both alternately, for example with
//   hyperfine -N -w 3 'build/bench/bench_process_core_app data/Satellite.ini'
//                     'build/ui/quorvel --print --file data/Satellite.ini'
// with neither DISPLAY nor QT_QPA_PLATFORM set; the print must stay within
// 1.1 times the baseline and load no platform plugin and no fonts.
#include <QCoreApplication>
#include <QFile>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QFile file(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Satellite.ini"));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    return file.readAll().isEmpty() ? 1 : 0;
}
