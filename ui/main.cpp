// The program's entry point. Reads the command line, chooses the data file
// and then either prints the results for a terminal or starts the window.
// It links Qt's core library only: a terminal answer needs no display, no
// platform plugin and no fonts. The window is a program of its own, started
// in this process's place.
#include "datafile/text_encoding.h"
#include "geomag/decimal_year.h"
#include "app/data_file_choice.h"
#include "app/terminal_output.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

constexpr int UsageError = 2;

std::string Local(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

void Write(FILE *stream, const std::string &bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

int Refuse(const QString &chinese, const QString &english)
{
    Write(stderr, Local(QStringLiteral("quorvel: ") + chinese + u'\n' + QStringLiteral("quorvel: ") + english +
                        QStringLiteral("\n（quorvel --help 说明用法 / see quorvel --help）\n")));
    return UsageError;
}

// The folder of this program's file, from which the shipped data file and
// the window program are found.
std::string ProgramDirectory()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    const std::string file(path, std::size_t(n));
    const std::size_t slash = file.find_last_of('/');
    return slash == 0 ? std::string("/") : file.substr(0, slash);
}

// Runs the window in this process's place with the chosen file; returns
// only when it cannot be started.
int StartWindow(const std::string &programDirectory, std::string path, char *name)
{
    const std::string window = programDirectory + "/" QUORVEL_BIN_TO_LIBEXEC "/quorvel-window";
    char *arguments[] = {name, path.data(), nullptr};
    execv(window.c_str(), arguments);
    const QString reason = QString::fromUtf8(std::strerror(errno)), where = QString::fromStdString(window);
    return Refuse(QStringLiteral("无法启动窗口程序 %1（%2）").arg(where, reason),
                  QStringLiteral("cannot start the window program %1: %2").arg(where, reason));
}

QString Description()
{
    return QStringLiteral(
        "卫星天线寻星计算器：每颗卫星的天线仰角、方位角和极化角。\n"
        "Satellite dish pointing calculator: elevation, azimuth and polarization for every satellite.\n"
        "\n"
        "数据文件 Satellite.ini / the data file:\n"
        "  1. --file 指定的文件 / the file named with --file;\n"
        "  2. 否则当前目录中的 Satellite.ini / else Satellite.ini in the current directory;\n"
        "  3. 否则 $XDG_DATA_HOME/quorvel/Satellite.ini（默认 ~/.local/share/quorvel），\n"
        "     第一次运行时从程序自带的文件复制，绝不覆盖已有的文件或链接 /\n"
        "     else $XDG_DATA_HOME/quorvel/Satellite.ini (default ~/.local/share/quorvel), copied from\n"
        "     the shipped file on first use; an existing file or link is never replaced.\n"
        "  文件为 GBK 编码、CR LF 换行；以 UTF-8 保存的文件仍按 UTF-8 读写。\n"
        "  The file is GBK with CR LF line ends; a file saved as UTF-8 is kept UTF-8.\n"
        "\n"
        "不带 --print 时打开窗口，退出时保存接收地点和卫星列表。--print 只读文件，不写入。\n"
        "Without --print the window opens and saves the site and the satellite list at exit;\n"
        "--print only reads the file.\n"
        "退出状态 / exit status: 0 成功 / success, 2 参数或数据有误 / bad arguments or data.");
}

} // namespace

int main(int argc, char **argv)
{
    // Started from the desktop's menu, with nothing to read on the command
    // line: straight to the window.
    if (argc <= 1)
        return StartWindow(ProgramDirectory(), ChooseDataFile({}, ProgramDirectory(), true).path, argv[0]);

    QCoreApplication application(argc, argv);
    // Qt takes the user's locale; numbers are written and read with a
    // decimal point whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setApplicationName(QStringLiteral("quorvel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(Description());
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption print(QStringLiteral("print"),
                                   QStringLiteral("在终端输出计算结果，不打开窗口 / print the results, no window"));
    const QCommandLineOption city(QStringLiteral("city"),
                                  QStringLiteral("按数据文件 [City] 中的城市计算 / the site of a city of the file"),
                                  QStringLiteral("NAME"));
    const QCommandLineOption site(QStringLiteral("site"),
                                  QStringLiteral("接收地点的经度和纬度，东经、北纬为正 / site longitude and "
                                                 "latitude, east and north positive"),
                                  QStringLiteral("LON,LAT"));
    const QCommandLineOption file(QStringLiteral("file"), QStringLiteral("使用这个数据文件 / use this data file"),
                                  QStringLiteral("PATH"));
    const QCommandLineOption format(
        QStringLiteral("format"),
        QStringLiteral("text（剪贴板表格 / the clipboard table）、csv 或 json（另有真北方位角、"
                       "磁北罗盘读数和磁偏角 / also the bearing from true north, "
                       "the compass reading and the declination）"),
        QStringLiteral("FORMAT"), QStringLiteral("text"));
    const QCommandLineOption encoding(
        QStringLiteral("encoding"),
        QStringLiteral("utf-8（LF 换行 / LF line ends）或 gbk（CR LF 换行 / CR LF line ends）"),
        QStringLiteral("ENCODING"), QStringLiteral("utf-8"));
    const QCommandLineOption showFile(
        QStringLiteral("show-file"),
        QStringLiteral("显示所用数据文件的路径后退出（需要时先复制） / print the data file's path and exit "
                       "(making the user's copy if needed)"));
    const QCommandLineOption date(
        QStringLiteral("date"),
        QStringLiteral("计算磁偏角所用的日期，默认为今天 / the day of the magnetic declination, today by default"),
        QStringLiteral("YYYY-MM-DD"));
    parser.addOptions({print, city, site, file, format, encoding, date, showFile});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("同 --file / the same as --file"),
                                 QStringLiteral("[FILE]"));

    if (!parser.parse(QCoreApplication::arguments()))
        return Refuse(QStringLiteral("参数有误：") + parser.errorText(), parser.errorText());
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        Write(stdout, Local(parser.helpText()));
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        Write(stdout, "quorvel " QUORVEL_VERSION "\n");
        return 0;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1 || (positional.size() == 1 && parser.isSet(file)))
        return Refuse(QStringLiteral("只能指定一个数据文件"), QStringLiteral("give at most one data file"));
    const QString named = parser.isSet(file) ? parser.value(file) : positional.value(0);
    if (parser.isSet(file) && named.isEmpty())
        return Refuse(QStringLiteral("--file 需要一个路径"), QStringLiteral("--file needs a path"));
    if (!parser.isSet(print)) {
        for (const QCommandLineOption *option : {&city, &site, &format, &encoding, &date})
            if (parser.isSet(*option))
                return Refuse(QStringLiteral("--%1 只能和 --print 一起用").arg(option->names().first()),
                              QStringLiteral("--%1 goes with --print only").arg(option->names().first()));
    }
    if (parser.isSet(city) && parser.isSet(site))
        return Refuse(QStringLiteral("--city 和 --site 只能选一个"),
                      QStringLiteral("give either --city or --site, not both"));

    const std::string programDirectory = ProgramDirectory();
    const bool seed = !parser.isSet(print);
    const DataFileChoice choice = ChooseDataFile(Local(named), programDirectory, seed);

    if (parser.isSet(showFile)) {
        Write(stdout, choice.path + "\n");
        return 0;
    }

    if (parser.isSet(print)) {
        PrintRequest request;
        request.dataFile = choice.path;
        const QString formatName = parser.value(format).toLower();
        if (formatName == u"text")
            request.format = OutputFormat::Text;
        else if (formatName == u"csv")
            request.format = OutputFormat::Csv;
        else if (formatName == u"json")
            request.format = OutputFormat::Json;
        else
            return Refuse(QStringLiteral("不认识的格式“%1”：可用 text、csv、json").arg(parser.value(format)),
                          QStringLiteral("unknown format \"%1\": use text, csv or json").arg(parser.value(format)));
        const QString encodingName = parser.value(encoding).toLower();
        if (encodingName == u"gbk")
            request.gbk = true;
        else if (encodingName != u"utf-8" && encodingName != u"utf8")
            return Refuse(QStringLiteral("不认识的编码“%1”：可用 utf-8、gbk").arg(parser.value(encoding)),
                          QStringLiteral("unknown encoding \"%1\": use utf-8 or gbk").arg(parser.value(encoding)));
        if (parser.isSet(date)) {
            const QDate day = QDate::fromString(parser.value(date), Qt::ISODate);
            if (!day.isValid())
                return Refuse(QStringLiteral("日期“%1”无效，应为 YYYY-MM-DD").arg(parser.value(date)),
                              QStringLiteral("invalid date \"%1\": use YYYY-MM-DD").arg(parser.value(date)));
            request.decimalYear = DecimalYear(day.year(), day.month(), day.day());
        } else {
            request.decimalYear = TodayAsDecimalYear(); // the same day as the window's pointing view
        }
        request.byCity = parser.isSet(city);
        request.city = datafile::Utf8ToGbk(Local(parser.value(city)));
        request.bySite = parser.isSet(site);
        request.site = Local(parser.value(site));
        std::string output, error, warning;
        const int status = PrintResults(request, output, error, warning);
        if (status != 0) {
            Write(stderr, error);
            return status;
        }
        if (request.format != OutputFormat::Text)
            Write(stderr, warning);
        Write(stdout, output);
        return std::ferror(stdout) ? 1 : 0;
    }

    return StartWindow(programDirectory, choice.path, argv[0]);
}
