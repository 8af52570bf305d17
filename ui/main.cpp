// The program's entry point. Reads the command line, chooses the data file
// and then either prints the results for a terminal or starts the window.
// It links Qt's core library only: a terminal answer needs no display, no
// platform plugin and no fonts. The window is a program of its own, started
// in this process's place.
#include "app/data_file_choice.h"
#include "app/failure_reasons.h"
#include "app/horizon_profile.h"
#include "app/message_text.h"
#include "app/terminal_output.h"
#include "datafile/text_encoding.h"
#include "geomag/decimal_year.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QSettings>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int UsageError = 2;

std::string Local(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// The arguments reach the parser one character per byte (as Latin-1), so
// that every value comes back as the very bytes given, whatever their
// encoding: a file name in GBK names the file it names.
QStringList ArgumentsAsBytes(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLatin1(argv[i]));
    return arguments;
}

std::string Bytes(const QString &argument)
{
    const QByteArray bytes = argument.toLatin1();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// An argument (or a text holding one) as a message shows it: in the
// terminal's encoding, control bytes and stray bytes escaped.
QString Echo(const QString &argument) { return QString::fromUtf8(datafile::GbkToUtf8(EchoArgument(Bytes(argument)))); }

// Writes the bytes out whole; false when the stream refused them (a full
// disk, a closed pipe).
bool Write(FILE *stream, const std::string &bytes)
{
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

// A refusal's message: a line in Chinese, one in English and the pointer
// to the help, UTF-8.
std::string RefusalText(const QString &chinese, const QString &english)
{
    return Local(QStringLiteral("quorvel: ") + chinese + u'\n' + QStringLiteral("quorvel: ") + english +
                 QStringLiteral("\n（quorvel --help 说明用法 / see quorvel --help）\n"));
}

int Refuse(const QString &chinese, const QString &english)
{
    Write(stderr, RefusalText(chinese, english));
    return UsageError;
}

// Writes an answer to standard output; a failed write is told on standard
// error and ends with status 2, so that a full disk is no silent success.
int Answer(const std::string &bytes)
{
    if (Write(stdout, bytes))
        return 0;
    const int error = errno;
    const QString chinese = QString::fromUtf8(datafile::GbkToUtf8(FailureReason(error)));
    const QString english = QString::fromUtf8(FailureReasonEnglish(error));
    Write(stderr, Local(QStringLiteral("quorvel: 无法写出结果（%1）\nquorvel: cannot write the output: %2\n")
                            .arg(chinese, english)));
    return UsageError;
}

// Why the user's data folder or copy is not used, for the terminal.
int RefuseChoice(const DataFileChoice &choice)
{
    const QString path = QString::fromUtf8(datafile::GbkToUtf8(EchoArgument(choice.path)));
    const QString chinese = QString::fromUtf8(datafile::GbkToUtf8(FailureReason(choice.refusal)));
    const QString english = QString::fromUtf8(FailureReasonEnglish(choice.refusal));
    Write(stderr, Local(QStringLiteral("quorvel: 不使用数据文件 %1：%2（这个文件或它所在的目录）\n"
                                       "quorvel: the data file %1 is not used: it or its folder: %3\n")
                            .arg(path, chinese, english)));
    return UsageError;
}

// Runs the window in this process's place with the chosen file; returns
// only when it cannot be started. A refused choice starts the window too,
// to say so in a box where the user looks.
int StartWindow(const std::string &programDirectory, const DataFileChoice &choice, char *name)
{
    Write(stderr, datafile::GbkToUtf8(choice.warning));
    const std::string window = programDirectory + "/" QUORVEL_BIN_TO_LIBEXEC "/quorvel-window";
    std::string path = choice.path, flag = "--refused", reason = std::to_string(choice.refusal);
    char *plain[] = {name, path.data(), nullptr};
    char *refused[] = {name, flag.data(), reason.data(), path.data(), nullptr};
    execv(window.c_str(), choice.refusal != 0 ? refused : plain);
    const QString why = QString::fromUtf8(std::strerror(errno));
    const QString where = QString::fromUtf8(datafile::GbkToUtf8(EchoArgument(window)));
    return Refuse(QStringLiteral("无法启动窗口程序 %1（%2）").arg(where, why),
                  QStringLiteral("cannot start the window program %1: %2").arg(where, why));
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

// What the command line asks for.
enum class LaunchAction {
    Window,   // open the window on the data file
    Print,    // print the results in the terminal
    Card,     // write a pointing card as a PDF file
    ShowFile, // print the data file's path
    Help,     // print the help text
    Version,  // print the version
    Refused,  // print why the command line cannot be followed
};

struct LaunchRequest {
    LaunchAction action = LaunchAction::Window;
    std::string dataFile;                // the file named on the command line (empty: none), UTF-8
    bool seed = true;                    // whether the user's copy may be made: not with --print, which never writes
    PrintRequest print;                  // for Print and Card: all but the data file, which is chosen later
    std::string cardFile;                // for Card: the PDF to write, as given
    std::string cardDate;                // for Card: YYYY-MM-DD
    std::vector<std::string> satellites; // for Card: the longitudes that get a page, as given
    std::string message;                 // for Help and Refused: the text to write, UTF-8
};

LaunchRequest Refused(const QString &chinese, const QString &english)
{
    LaunchRequest request;
    request.action = LaunchAction::Refused;
    request.message = RefusalText(chinese, english);
    return request;
}

// The command line's options, made once and shared by the parse and its
// reading.
struct Options {
    QCommandLineOption print{QStringLiteral("print"),
                             QStringLiteral("在终端输出计算结果，不打开窗口 / print the results, no window")};
    QCommandLineOption city{QStringLiteral("city"),
                            QStringLiteral("按数据文件 [City] 中的城市计算 / the site of a city of the file"),
                            QStringLiteral("NAME")};
    QCommandLineOption site{QStringLiteral("site"),
                            QStringLiteral("接收地点的经度和纬度，东经、北纬为正 / site longitude and "
                                           "latitude, east and north positive"),
                            QStringLiteral("LON,LAT")};
    QCommandLineOption file{QStringLiteral("file"), QStringLiteral("使用这个数据文件 / use this data file"),
                            QStringLiteral("PATH")};
    QCommandLineOption format{QStringLiteral("format"),
                              QStringLiteral("text（剪贴板表格 / the clipboard table）、csv 或 json（另有真北方位角、"
                                             "磁北罗盘读数和磁偏角 / also the bearing from true north, "
                                             "the compass reading and the declination）"),
                              QStringLiteral("FORMAT"), QStringLiteral("text")};
    QCommandLineOption encoding{QStringLiteral("encoding"),
                                QStringLiteral("utf-8（LF 换行 / LF line ends）或 gbk（CR LF 换行 / CR LF line ends）"),
                                QStringLiteral("ENCODING"), QStringLiteral("utf-8")};
    QCommandLineOption showFile{QStringLiteral("show-file"),
                                QStringLiteral("显示所用数据文件的路径后退出（需要时先复制） / print the data "
                                               "file's path and exit (making the user's copy if needed)")};
    QCommandLineOption sites{QStringLiteral("sites"),
                             QStringLiteral("按文件中的每个地点计算（CSV：名称,经度,纬度，每行一个）/ every site of "
                                            "a CSV file of NAME,LONGITUDE,LATITUDE lines"),
                             QStringLiteral("FILE")};
    QCommandLineOption date{
        QStringLiteral("date"),
        QStringLiteral("计算磁偏角所用的日期，默认为今天 / the day of the magnetic declination, today by default"),
        QStringLiteral("YYYY-MM-DD")};

    QCommandLineOption card{QStringLiteral("card"),
                            QStringLiteral("把指向卡写成 PDF 文件，不打开窗口 / write a pointing card as a PDF, "
                                           "no window"),
                            QStringLiteral("OUT.pdf")};
    QCommandLineOption satellite{QStringLiteral("satellite"),
                                 QStringLiteral("指向卡中单独成页的卫星的经度，可以重复 / the longitude of a "
                                                "satellite that gets a page of the card; may be repeated"),
                                 QStringLiteral("LON")};
    QCommandLineOption horizon{
        QStringLiteral("horizon"),
        QStringLiteral("这次计算所用的地平线遮挡物：真方位角从 FROM 顺时针到 TO（度，0 到 360，FROM 较大时经过正北），"
                       "顶部仰角 TOP（0 到 90）；不给时用窗口中为该地点保存的 / the obstacles around the site for "
                       "this run: true bearings clockwise from FROM to TO (0 to 360, through north when FROM is the "
                       "larger), the top's elevation TOP (0 to 90); without it the profile kept in the window for "
                       "the site applies"),
        QStringLiteral("FROM-TO:TOP[,...]")};
    QCommandLineOption sun{QStringLiteral("sun"),
                           QStringLiteral("csv 和 json 另列 --date 当天太阳在各卫星方位的时刻（本地时间）/ csv and "
                                          "json also give the moments on --date at which the sun stands at each "
                                          "satellite's bearing (local time)")};
    QCommandLineOption outages{QStringLiteral("outages"),
                               QStringLiteral("csv 和 json 另列这一年各卫星的日凌（开始、最强、结束、最近角距）/ csv "
                                              "and json also give each satellite's sun outages in that year (start, "
                                              "peak, end, closest approach)"),
                               QStringLiteral("YEAR")};
    QCommandLineOption dish{QStringLiteral("dish"),
                            QStringLiteral("计算日凌所用的天线口径，默认 0.6 / the dish's diameter for the sun "
                                           "outages, 0.6 by default"),
                            QStringLiteral("METRES")};
    QCommandLineOption band{QStringLiteral("band"),
                            QStringLiteral("计算日凌所用的波段：ku（12 GHz，默认）或 c（4 GHz）/ the band for the sun "
                                           "outages: ku (12 GHz, the default) or c (4 GHz)"),
                            QStringLiteral("ku|c")};

    // The options that only --print reads.
    std::vector<const QCommandLineOption *> PrintOnly() const
    {
        return {&city, &site, &sites, &format, &encoding, &date, &horizon, &sun, &outages, &dish, &band};
    }
};

// The sun's options of --print into the request: --sun for the day of
// --date (today without it), --outages for a year with --dish and --band;
// they add to csv and json only.
std::optional<LaunchRequest> ReadSunOptions(const QCommandLineParser &parser, const Options &options,
                                            PrintRequest &request)
{
    const bool sun = parser.isSet(options.sun), outages = parser.isSet(options.outages);
    if ((sun || outages) && request.format == OutputFormat::Text)
        return Refused(QStringLiteral("--sun 和 --outages 只能和 --format csv 或 json 一起用"),
                       QStringLiteral("--sun and --outages go with --format csv or json only"));
    for (const QCommandLineOption *option : {&options.dish, &options.band})
        if (parser.isSet(*option) && !outages)
            return Refused(QStringLiteral("--%1 只能和 --outages 一起用").arg(option->names().first()),
                           QStringLiteral("--%1 goes with --outages only").arg(option->names().first()));
    request.sun = sun;
    const QDate day =
        parser.isSet(options.date) ? QDate::fromString(parser.value(options.date), Qt::ISODate) : QDate::currentDate();
    request.sunDay = LocalDayOf(day.year(), day.month(), day.day());
    if (outages) {
        bool ok = false;
        const int year = parser.value(options.outages).toInt(&ok);
        if (!ok || year < 1900 || year > 2099)
            return Refused(
                QStringLiteral("年份“%1”无效，应为 1900 到 2099 之间的整数").arg(parser.value(options.outages)),
                QStringLiteral("invalid year \"%1\": use a whole number from 1900 to 2099")
                    .arg(parser.value(options.outages)));
        request.outageYear = year;
    }
    if (parser.isSet(options.dish)) {
        bool ok = false;
        const double metres = parser.value(options.dish).toDouble(&ok);
        if (!ok || !(metres >= 0.1 && metres <= 100))
            return Refused(
                QStringLiteral("天线口径“%1”无效，应为 0.1 到 100 米").arg(parser.value(options.dish)),
                QStringLiteral("invalid dish diameter \"%1\": use 0.1 to 100 metres").arg(parser.value(options.dish)));
        request.dishDiameter = metres;
    }
    if (parser.isSet(options.band)) {
        const QString band = parser.value(options.band).toLower();
        if (band == u"ku")
            request.band = DishBand::Ku;
        else if (band == u"c")
            request.band = DishBand::C;
        else
            return Refused(QStringLiteral("不认识的波段“%1”：可用 ku、c").arg(parser.value(options.band)),
                           QStringLiteral("unknown band \"%1\": use ku or c").arg(parser.value(options.band)));
    }
    return std::nullopt;
}

// The options of --print into the request; a refusal's message when one of
// them has no meaning.
std::optional<LaunchRequest> ReadPrintOptions(const QCommandLineParser &parser, const Options &options,
                                              PrintRequest &request)
{
    const QString formatName = parser.value(options.format).toLower();
    if (formatName == u"text")
        request.format = OutputFormat::Text;
    else if (formatName == u"csv")
        request.format = OutputFormat::Csv;
    else if (formatName == u"json")
        request.format = OutputFormat::Json;
    else
        return Refused(
            QStringLiteral("不认识的格式“%1”：可用 text、csv、json").arg(Echo(parser.value(options.format))),
            QStringLiteral("unknown format \"%1\": use text, csv or json").arg(Echo(parser.value(options.format))));
    const QString encodingName = parser.value(options.encoding).toLower();
    if (encodingName == u"gbk")
        request.gbk = true;
    else if (encodingName != u"utf-8" && encodingName != u"utf8")
        return Refused(
            QStringLiteral("不认识的编码“%1”：可用 utf-8、gbk").arg(Echo(parser.value(options.encoding))),
            QStringLiteral("unknown encoding \"%1\": use utf-8 or gbk").arg(Echo(parser.value(options.encoding))));
    if (parser.isSet(options.date)) {
        const QDate day = QDate::fromString(parser.value(options.date), Qt::ISODate);
        if (!day.isValid())
            return Refused(QStringLiteral("日期“%1”无效，应为 YYYY-MM-DD").arg(Echo(parser.value(options.date))),
                           QStringLiteral("invalid date \"%1\": use YYYY-MM-DD").arg(Echo(parser.value(options.date))));
        request.decimalYear = DecimalYear(day.year(), day.month(), day.day());
    } else {
        request.decimalYear = TodayAsDecimalYear(); // the same day as the window's pointing view
    }
    if (parser.isSet(options.horizon)) {
        const HorizonParse horizon = ParseHorizonProfile(Bytes(parser.value(options.horizon)));
        if (!horizon.ok)
            return Refused(QString::fromStdString(datafile::GbkToUtf8(horizon.reason)),
                           QString::fromStdString(horizon.englishReason));
        request.horizon = horizon.profile;
    }
    if (std::optional<LaunchRequest> refusal = ReadSunOptions(parser, options, request))
        return refusal;
    request.byCity = parser.isSet(options.city);
    request.city = datafile::Utf8ToGbk(Bytes(parser.value(options.city)));
    request.bySite = parser.isSet(options.site);
    request.site = Bytes(parser.value(options.site));
    request.sitesFile = Bytes(parser.value(options.sites));
    return std::nullopt;
}

// What the command line asks for, every option read and checked; nothing
// is done yet.
LaunchRequest ParseCommandLine(int argc, char **argv)
{
    const QStringList arguments = ArgumentsAsBytes(argc, argv);
    const Options options;
    QCommandLineParser parser;
    parser.setApplicationDescription(Description());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({options.print, options.city, options.site, options.file, options.format, options.encoding,
                       options.date, options.horizon, options.sun, options.outages, options.dish, options.band,
                       options.showFile, options.card, options.satellite, options.sites});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("同 --file / the same as --file"),
                                 QStringLiteral("[FILE]"));

    if (!parser.parse(arguments))
        return Refused(QStringLiteral("参数有误：") + Echo(parser.errorText()), Echo(parser.errorText()));
    LaunchRequest request;
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        request.action = LaunchAction::Help;
        request.message = Local(parser.helpText());
        return request;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        request.action = LaunchAction::Version;
        return request;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1 || (positional.size() == 1 && parser.isSet(options.file)))
        return Refused(QStringLiteral("只能指定一个数据文件"), QStringLiteral("give at most one data file"));
    const QString named = parser.isSet(options.file) ? parser.value(options.file) : positional.value(0);
    if (parser.isSet(options.file) && named.isEmpty())
        return Refused(QStringLiteral("--file 需要一个路径"), QStringLiteral("--file needs a path"));
    if (parser.isSet(options.card)) {
        if (parser.isSet(options.print) || parser.isSet(options.showFile))
            return Refused(QStringLiteral("--card 不能和 --print 或 --show-file 一起用"),
                           QStringLiteral("--card goes with neither --print nor --show-file"));
        for (const QCommandLineOption *option :
             {&options.format, &options.encoding, &options.sun, &options.outages, &options.dish, &options.band})
            if (parser.isSet(*option))
                return Refused(QStringLiteral("--%1 只能和 --print 一起用").arg(option->names().first()),
                               QStringLiteral("--%1 goes with --print only").arg(option->names().first()));
    } else if (parser.isSet(options.satellite)) {
        return Refused(QStringLiteral("--satellite 只能和 --card 一起用"),
                       QStringLiteral("--satellite goes with --card only"));
    } else if (!parser.isSet(options.print)) {
        for (const QCommandLineOption *option : options.PrintOnly())
            if (parser.isSet(*option))
                return Refused(QStringLiteral("--%1 只能和 --print 一起用").arg(option->names().first()),
                               QStringLiteral("--%1 goes with --print only").arg(option->names().first()));
    }
    if (int(parser.isSet(options.city)) + int(parser.isSet(options.site)) + int(parser.isSet(options.sites)) > 1)
        return Refused(QStringLiteral("--city、--site 和 --sites 只能选一个"),
                       QStringLiteral("give one of --city, --site and --sites, not several"));
    request.dataFile = Bytes(named);
    request.seed = !parser.isSet(options.print) && !parser.isSet(options.card);

    if (parser.isSet(options.showFile)) {
        request.action = LaunchAction::ShowFile;
        return request;
    }
    if (parser.isSet(options.print)) {
        if (std::optional<LaunchRequest> refusal = ReadPrintOptions(parser, options, request.print))
            return *refusal;
        request.action = LaunchAction::Print;
        return request;
    }
    if (parser.isSet(options.card)) {
        if (parser.value(options.card).isEmpty())
            return Refused(QStringLiteral("--card 需要一个文件名"), QStringLiteral("--card needs a file name"));
        if (std::optional<LaunchRequest> refusal = ReadPrintOptions(parser, options, request.print))
            return *refusal;
        request.cardFile = Bytes(parser.value(options.card));
        request.cardDate =
            Bytes(parser.isSet(options.date) ? parser.value(options.date) : QDate::currentDate().toString(Qt::ISODate));
        for (const QString &longitude : parser.values(options.satellite))
            request.satellites.push_back(Bytes(longitude));
        request.action = LaunchAction::Card;
        return request;
    }
    request.action = LaunchAction::Window;
    return request;
}

// The satellites the user has marked as circular in the window's pointing
// view, from the user's settings, so that the terminal answers as the
// window does.
std::vector<int> UserCircularMarks()
{
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvel"),
                             QStringLiteral("Quorvel"));
    std::vector<int> marks;
    for (const QString &text : settings.value(QStringLiteral("pointing/circularSatellites")).toStringList()) {
        bool ok = false;
        const int key = text.toInt(&ok);
        if (ok)
            marks.push_back(key);
    }
    return marks;
}

// The horizon profile the user keeps in the window for a site, as its text,
// so that the terminal marks the satellites the window marks.
// The horizon profiles the user keeps, by the site's settings name, read
// once: a run over many sites looks each site up here.
std::map<std::string, std::string> UserHorizonTexts()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvel"),
                       QStringLiteral("Quorvel"));
    std::map<std::string, std::string> texts;
    settings.beginGroup(QStringLiteral("horizon"));
    for (const QString &key : settings.childKeys()) {
        const QVariant value = settings.value(key);
        // Written by hand without quotes, a text with commas reads as a list.
        texts[Bytes(key)] =
            Local(value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',') : value.toString());
    }
    return texts;
}

// Writes the pointing card in the window program's place, which draws it
// without a display; returns only when that program cannot be started.
int WriteCard(const std::string &programDirectory, const LaunchRequest &request, std::string path, char *name)
{
    const std::string window = programDirectory + "/" QUORVEL_BIN_TO_LIBEXEC "/quorvel-window";
    std::string site = request.print.bySite   ? "site:" + request.print.site
                       : request.print.byCity ? "city:" + request.print.city
                                              : std::string("saved");
    std::string out = request.cardFile, date = request.cardDate, card = "--card";
    // The run's horizon profile, checked already; "stored" for the user's.
    std::string horizon =
        request.print.horizon ? "profile:" + HorizonProfileText(*request.print.horizon) : std::string("stored");
    std::vector<std::string> satellites = request.satellites;
    std::vector<char *> arguments = {name,        card.data(), out.data(),    path.data(),
                                     site.data(), date.data(), horizon.data()};
    for (std::string &satellite : satellites)
        arguments.push_back(satellite.data());
    arguments.push_back(nullptr);
    execv(window.c_str(), arguments.data());
    const QString reason = QString::fromUtf8(std::strerror(errno)), where = QString::fromStdString(window);
    return Refuse(QStringLiteral("无法启动窗口程序 %1（%2）").arg(where, reason),
                  QStringLiteral("cannot start the window program %1: %2").arg(where, reason));
}

// Prints the results; the exit status.
int Print(PrintRequest request, const DataFileChoice &choice)
{
    request.dataFile = choice.path;
    request.circularMarks = UserCircularMarks();
    const std::map<std::string, std::string> horizons = UserHorizonTexts();
    if (!horizons.empty())
        request.storedHorizon = [&horizons](const std::string &site) {
            const auto found = horizons.find(site);
            return found == horizons.end() ? std::string() : found->second;
        };
    std::string output, error, warning;
    const int status = PrintResults(request, output, error, warning);
    if (status != 0) {
        Write(stderr, error);
        return status;
    }
    Write(stderr, warning);
    return Answer(output);
}

} // namespace

int main(int argc, char **argv)
{
    // Started from the desktop's menu, with nothing to read on the command
    // line: straight to the window.
    if (argc <= 1)
        return StartWindow(ProgramDirectory(), ChooseDataFile({}, ProgramDirectory(), true), argv[0]);

    QCoreApplication application(argc, argv);
    // Qt takes the user's locale; numbers are written and read with a
    // decimal point whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setApplicationName(QStringLiteral("quorvel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));

    const LaunchRequest request = ParseCommandLine(argc, argv);
    switch (request.action) {
    case LaunchAction::Refused:
        Write(stderr, request.message);
        return UsageError;
    case LaunchAction::Help:
        return Answer(request.message);
    case LaunchAction::Version:
        return Answer("quorvel " QUORVEL_VERSION "\n");
    case LaunchAction::ShowFile:
    case LaunchAction::Print:
    case LaunchAction::Card:
    case LaunchAction::Window:
        break;
    }

    const std::string programDirectory = ProgramDirectory();
    const DataFileChoice choice = ChooseDataFile(request.dataFile, programDirectory, request.seed);
    if (request.action == LaunchAction::Window)
        return StartWindow(programDirectory, choice, argv[0]);
    Write(stderr, datafile::GbkToUtf8(choice.warning));
    if (choice.refusal != 0)
        return RefuseChoice(choice);
    switch (request.action) {
    case LaunchAction::ShowFile:
        return Answer(choice.path + "\n");
    case LaunchAction::Card:
        return WriteCard(programDirectory, request, choice.path, argv[0]);
    default:
        return Print(request.print, choice);
    }
}
