// The pointing view: what it shows for a site and a satellite, drawn into an
// image by the real widget, and the offset angle kept in the settings.
#include "tests/gui/gui_support.h"

#include "platform/list_control.h"
#include "platform/menu.h"
#include "platform/pointing_view.h"
#include "platform/pointing_view_qt.h"
#include "platform/qt_bridge.h"
#include "resources/resource_ids.h"
#include "ui/main_dialog.h"
#include "ui/pointing_view.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QSettings>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The user's settings go to a directory of the test's own, set before
// anything reads them.
const bool ConfigHomeSet = [] {
    static char directory[] = "/tmp/quorvel-pointing-XXXXXX";
    if (mkdtemp(directory))
        setenv("XDG_CONFIG_HOME", directory, 1);
    return true;
}();

// 北京 on 21 December 2026; the first satellite is selected, the third is
// more than 90° of longitude away and below the horizon.
PointingViewInput BeijingInput()
{
    PointingViewInput input;
    input.siteLongitude = 116.4L;
    input.siteLatitude = 39.9L;
    input.decimalYear = 2026 + 354.0 / 365;
    input.rows = {{"亚太7号", "76.5"}, {"中星6A", "125"}, {"大西洋", "-30"}};
    input.selected = 0;
    return input;
}

bool Has(const std::vector<std::string> &lines, const std::string &line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool Near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

const QColor DishRed(200, 30, 30);
const QColor SatelliteGreen(30, 130, 60);

class PointingViewTest : public ::testing::Test {
public:
    HPOINTING window = nullptr;

    void TearDown() override
    {
        if (CurrentPointingWindow())
            ClosePointingWindow(CurrentPointingWindow());
        Settle();
    }

    // Draws the view at the given size and scale into an image.
    QImage Draw(const PointingScene &scene, int width, int height, double scale)
    {
        window = OpenPointingWindow(nullptr, nullptr);
        ShowPointingScene(window, scene);
        QWidget *canvas = PointingCanvas(window);
        canvas->setFixedSize(width, height);
        Settle();
        QImage image(QSize(int(width * scale), int(height * scale)), QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::white);
        canvas->render(&image);
        return image;
    }
};

} // namespace

TEST(PointingScene, NumbersAndTextsForASatellite)
{
    const PointingScene scene = BuildPointingScene(BeijingInput());
    ASSERT_TRUE(scene.hasSatellite);
    EXPECT_EQ(scene.caption, "指向视图 - 亚太7号");
    // The table gives 南偏西52.51度 for 76.5 from 北京: 232.51 from true
    // north; magnetic north lies 7.56 west, so the compass reads 240.1.
    EXPECT_NEAR(scene.trueBearing, 232.51, 0.005);
    EXPECT_NEAR(scene.declination, -7.56, 0.01);
    EXPECT_TRUE(Has(scene.roseLines, "真方位角：232.51°（南偏西52.51度）"));
    EXPECT_TRUE(Has(scene.roseLines, "罗盘读数：240.1°（磁南偏西60.1度）"));
    EXPECT_TRUE(Has(scene.roseLines, "磁偏角：西 7.6 度"));
    EXPECT_TRUE(Has(scene.elevationLines, "天线仰角：28.42°"));
    EXPECT_TRUE(Has(scene.elevationLines, "倾角仪读数：28.4°"));
    // Polarization -37.49 facing the dish: clockwise seen from behind it.
    EXPECT_TRUE(Has(scene.feedLines, "极化角：-37.49°"));
    EXPECT_TRUE(Has(scene.feedLines, "从天线背后看顺时针转 37.5 度（面对天线为逆时针）"));
    EXPECT_NEAR(scene.feedTurn, 37.49, 0.005);
    EXPECT_TRUE(Has(scene.skyLines, "地平线以上 2 颗，地平线以下 1 颗未画出"));
    for (const std::string &line : scene.roseLines)
        EXPECT_EQ(line.find("过期"), std::string::npos) << "the model covers 2026";

    // The offset angle comes off the inclinometer reading only.
    PointingViewInput offset = BeijingInput();
    offset.offset = 22.5;
    const PointingScene offsetScene = BuildPointingScene(offset);
    EXPECT_TRUE(Has(offsetScene.elevationLines, "天线仰角：28.42°"));
    EXPECT_TRUE(Has(offsetScene.elevationLines, "偏馈角：22.5°"));
    EXPECT_TRUE(Has(offsetScene.elevationLines, "倾角仪读数：5.9°"));
}

TEST(PointingScene, ArcSouthernSitesNothingSelectedAndExpiredModel)
{
    // The arc stays above the horizon and runs from east through south to
    // west; its ends touch the horizon.
    const PointingScene beijing = BuildPointingScene(BeijingInput());
    ASSERT_GT(beijing.arc.size(), 100u);
    for (const PointingSatellite &point : beijing.arc) {
        EXPECT_GE(point.elevation, 0);
        EXPECT_GT(point.bearing, 90);
        EXPECT_LT(point.bearing, 270);
    }
    EXPECT_NEAR(beijing.arc.front().elevation, 0, 1e-9);
    EXPECT_NEAR(beijing.arc.back().elevation, 0, 1e-9);
    // Along growing longitude: from the west end of the arc to the east end.
    EXPECT_GT(beijing.arc.front().bearing, 180);
    EXPECT_LT(beijing.arc.back().bearing, 180);

    // Sydney faces north; nothing selected gives a hint and no dish; a
    // date past the model's years is said so.
    PointingViewInput sydney;
    sydney.siteLongitude = 151.2L;
    sydney.siteLatitude = -33.87L;
    sydney.decimalYear = 2031.2;
    sydney.rows = {{"a", "166"}};
    sydney.selected = -1;
    const PointingScene scene = BuildPointingScene(sydney);
    EXPECT_TRUE(scene.southernSite);
    EXPECT_FALSE(scene.hasSatellite);
    EXPECT_EQ(scene.caption, "指向视图");
    EXPECT_EQ(scene.hint, "请在表中选定一颗卫星");
    EXPECT_TRUE(Has(scene.roseLines, "磁场模型已过期（适用于2025至2030年），"));
    for (const PointingSatellite &point : scene.arc)
        EXPECT_TRUE(point.bearing < 90 || point.bearing > 270) << point.bearing;
    sydney.selected = 0;
    EXPECT_TRUE(Has(BuildPointingScene(sydney).roseLines, "真方位角：25.36°（北偏东25.36度）"));
}

// 国际18号 at 180°E is 92.4° of longitude east of 乌鲁木齐: the table's
// formula puts it in the west, but it sets in the east, below the horizon.
TEST(PointingScene, SatelliteBeyondNinetyDegreesIsEastAndNotReceivable)
{
    PointingViewInput input;
    input.siteLongitude = 87.6L;
    input.siteLatitude = 43.8L;
    input.decimalYear = 2026 + 354.0 / 365;
    input.rows = {{"国际18号", "180"}, {"中星6A", "125"}};
    const struct {
        int selected;
        double bearing;
        const char *bearingLine;
        bool receivable;
    } cases[] = {
        {0, 88.34, "真方位角：88.34°（南偏东91.66度）", false},
        {1, 132.15, "真方位角：132.15°（南偏东47.85度）", true},
    };
    for (const auto &c : cases) {
        input.selected = c.selected;
        const PointingScene scene = BuildPointingScene(input);
        EXPECT_NEAR(scene.trueBearing, c.bearing, 0.005) << c.bearingLine;
        EXPECT_TRUE(Has(scene.roseLines, c.bearingLine)) << c.bearingLine;
        EXPECT_EQ(scene.receivable, c.receivable) << c.bearingLine;
        EXPECT_EQ(Has(scene.roseLines, "该卫星在地平线以下，从这里收不到"), !c.receivable) << c.bearingLine;
    }
}

// A longitude beyond any use gives no number to point at: such a satellite
// is neither drawn in the sky nor counted, and selected it shows no angle.
TEST(PointingScene, SatelliteWithoutFiniteAnglesIsNeitherDrawnNorCounted)
{
    PointingViewInput input;
    input.siteLongitude = 116.4L;
    input.siteLatitude = 39.9L;
    input.decimalYear = 2026.5;
    input.rows = {{"Huge", "1e4932"}, {"中星6A", "125"}};
    for (const int selected : {0, 1}) {
        input.selected = selected;
        const PointingScene scene = BuildPointingScene(input);
        EXPECT_EQ(scene.satellites.size(), 1u) << selected;
        EXPECT_TRUE(Has(scene.skyLines, "地平线以上 1 颗")) << selected;
        EXPECT_EQ(scene.receivable, selected == 1);
        for (const auto *lines : {&scene.roseLines, &scene.elevationLines, &scene.feedLines})
            for (const std::string &line : *lines)
                EXPECT_EQ(line.find("nan"), std::string::npos) << line;
    }
}

// A satellite of circular polarization needs no feed turn, whatever its
// polarization angle: the shipped household satellites and the ones the user
// marks; the table's angle is still shown.
TEST(PointingScene, CircularSatellitesNeedNoFeedTurn)
{
    PointingViewInput input = BeijingInput();
    input.rows = {{"中星9号", "92.2"}, {"中星9B", "101.4"}, {"亚洲7号", "105.5"}, {"亚太7号", "76.5"}};
    input.circularMarks = {1055};
    const struct {
        int selected;
        bool circular, fixed;
        const char *feedLine;
    } cases[] = {
        {0, true, true, "圆极化：馈源不用转"},
        {1, true, true, "圆极化：馈源不用转"},
        {2, true, false, "圆极化：馈源不用转"},
        {3, false, false, "从天线背后看顺时针转 37.5 度（面对天线为逆时针）"},
    };
    for (const auto &c : cases) {
        input.selected = c.selected;
        const PointingScene scene = BuildPointingScene(input);
        const std::string &name = input.rows[std::size_t(c.selected)].name;
        EXPECT_EQ(scene.circular, c.circular) << name;
        EXPECT_EQ(scene.circularFixed, c.fixed) << name;
        EXPECT_TRUE(Has(scene.feedLines, c.feedLine)) << name;
        EXPECT_EQ(scene.feedTurn == 0, c.circular) << name;
        EXPECT_EQ(scene.feedLines[1].rfind("极化角：", 0), 0u) << name;
    }
}

// The 磁北 label stands beside its line, clear of the 真北 label and of the
// dish's arrow, whichever way the two point.
TEST(PointingLayout, MagneticNorthLabelKeepsClearOfTrueNorthAndTheArrow)
{
    const struct {
        double declination, bearing;
    } cases[] = {
        {-7.6, 196.7}, {-7.6, 352.0},  {-7.6, 340.0}, {3.0, 10.0}, {2.5, 180.0},
        {0.0, 0.0},    {-20.0, 335.0}, {12.5, 25.0},  {12.5, 0.0}, {-1.0, 359.0},
    };
    const double lineHeight = 20;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.declination) + " / " + std::to_string(c.bearing));
        PointingScene scene;
        scene.hasSatellite = scene.receivable = true;
        scene.declination = c.declination;
        scene.trueBearing = c.bearing;
        scene.roseLines = {"a", "b", "c", "d"};
        const PointingLayout layout = LayOutPointingScene(scene, 760, 560, lineHeight);
        const PointingRect magnetic = layout.magneticLabel, north = layout.trueNorthLabel;
        ASSERT_GT(magnetic.width, lineHeight);
        const bool apart = magnetic.x + magnetic.width <= north.x || north.x + north.width <= magnetic.x ||
                           magnetic.y + magnetic.height <= north.y || north.y + north.height <= magnetic.y;
        EXPECT_TRUE(apart);
        for (int i = 0; i <= 100; ++i) {
            const double x = layout.roseX + (layout.arrowTipX - layout.roseX) * i / 100;
            const double y = layout.roseY + (layout.arrowTipY - layout.roseY) * i / 100;
            EXPECT_FALSE(magnetic.Contains(x, y)) << "the arrow at " << i << "%";
            EXPECT_FALSE(north.Contains(x, y)) << "the arrow at " << i << "%, 真北";
        }
        // Beside the magnetic line: its centre within a label's width of it;
        // the 真北 label keeps off that line.
        const double a = c.declination * std::numbers::pi / 180;
        for (int i = 0; i <= 100; ++i) {
            const double along = layout.roseRadius * i / 100;
            EXPECT_FALSE(north.Contains(layout.roseX + along * std::sin(a), layout.roseY - along * std::cos(a)))
                << "the magnetic line at " << i << "%";
        }
        const double cx = magnetic.x + magnetic.width / 2 - layout.roseX;
        const double cy = magnetic.y + magnetic.height / 2 - layout.roseY;
        EXPECT_LT(std::fabs(cx * std::cos(a) + cy * std::sin(a)), magnetic.width);
        EXPECT_LT(cx * std::sin(a) - cy * std::cos(a), layout.roseRadius) << "inside the rose";
        EXPECT_GT(cx * std::sin(a) - cy * std::cos(a), 0) << "on the north side";
    }
}

TEST_F(PointingViewTest, DrawsTheArrowAtTheBearingAndLeavesBelowHorizonSatellitesOut)
{
    const PointingScene scene = BuildPointingScene(BeijingInput());
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const QImage image = Draw(scene, 760, 560, scale);
        const PointingLayout &layout = LastPointingLayout(window);

        // Every text of the scene is drawn, as the scene has it.
        const std::vector<std::string> &drawn = LastPointingTexts(window);
        for (const auto *lines : {&scene.roseLines, &scene.elevationLines, &scene.feedLines, &scene.skyLines})
            for (const std::string &line : *lines)
                EXPECT_TRUE(Has(drawn, line)) << line;

        // The red pixels of the rose lie along the dish's bearing.
        double sumX = 0, sumY = 0;
        int count = 0;
        const PointingRect &rose = layout.rosePanel;
        for (int y = int(rose.y * scale); y < int((rose.y + rose.height) * scale); ++y)
            for (int x = int(rose.x * scale); x < int((rose.x + rose.width) * scale); ++x)
                if (Near(image.pixelColor(x, y), DishRed)) {
                    sumX += x / scale - layout.roseX;
                    sumY += y / scale - layout.roseY;
                    ++count;
                }
        ASSERT_GT(count, 50);
        const double angle = std::atan2(sumX, -sumY) * 180 / std::numbers::pi;
        EXPECT_NEAR(std::fmod(angle + 360, 360), scene.trueBearing, 2.0);

        // In the sky, satellite dots only where the two satellites above the
        // horizon are; the third, below it, has no place and no pixels.
        ASSERT_EQ(layout.satelliteShown, (std::vector<bool>{true, true, false}));
        const PointingRect &plot = layout.skyPlot;
        int green = 0, stray = 0;
        for (int y = int(plot.y * scale); y < int((plot.y + plot.height) * scale); ++y)
            for (int x = int(plot.x * scale); x < int((plot.x + plot.width) * scale); ++x)
                if (Near(image.pixelColor(x, y), SatelliteGreen)) {
                    ++green;
                    if (std::hypot(x / scale - layout.satelliteX[1], y / scale - layout.satelliteY[1]) > 5)
                        ++stray;
                }
        EXPECT_GT(green, 0);
        EXPECT_EQ(stray, 0);
        // The selected satellite is marked in red where it stands.
        EXPECT_TRUE(
            Near(image.pixelColor(int(layout.satelliteX[0] * scale), int(layout.satelliteY[0] * scale)), DishRed));
        EXPECT_NEAR(layout.satelliteX[0], layout.SkyX(scene.trueBearing), 1e-9);
        EXPECT_NEAR(layout.satelliteY[0], layout.SkyY(scene.elevation), 1e-9);
    }

    // A line too long for its panel is drawn smaller, not cut at the
    // panel's edge: the feed's lines leave the panel's last pixels blank.
    {
        const QImage image = Draw(scene, 760, 560, 1.0);
        const PointingRect &feed = LastPointingLayout(window).feedPanel;
        int ink = 0;
        for (int y = int(feed.y + feed.height * 0.6); y < int(feed.y + feed.height); ++y)
            for (int x = int(feed.x + feed.width) - 6; x < image.width(); ++x)
                ink += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
        EXPECT_EQ(ink, 0);
    }

    // Selecting the satellite below the horizon leaves the rose without a
    // dish arrow: no red pixel in it.
    PointingViewInput below = BeijingInput();
    below.selected = 2;
    const QImage image = Draw(BuildPointingScene(below), 760, 560, 1.0);
    const PointingRect &rose = LastPointingLayout(window).rosePanel;
    int red = 0;
    for (int y = int(rose.y); y < int(rose.y + rose.height); ++y)
        for (int x = int(rose.x); x < int(rose.x + rose.width); ++x)
            red += Near(image.pixelColor(x, y), DishRed) ? 1 : 0;
    EXPECT_EQ(red, 0);
}

TEST_F(PointingViewTest, OffsetAngleIsRememberedInTheSettings)
{
    static int calls = 0;
    static double reported = -1;
    SetPointingOffset(0);
    window = OpenPointingWindow(nullptr, [](HPOINTING) {
        ++calls;
        reported = PointingOffset();
    });
    QDoubleSpinBox *box = PointingOffsetBox(window);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->value(), 0.0);
    box->setValue(17.0);
    box->setValue(17.5);
    EXPECT_EQ(calls, 0) << "asked for once the events at hand are handled";
    Settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reported, 17.5);
    EXPECT_EQ(PointingOffset(), 17.5);

    // A fresh reader of the user's settings finds it, and a reopened view
    // starts from it.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvel"),
                       QStringLiteral("Quorvel"));
    EXPECT_EQ(settings.value(QStringLiteral("pointing/offsetAngle")).toDouble(), 17.5);
    EXPECT_TRUE(settings.fileName().endsWith(QStringLiteral("/Quorvel/Quorvel.conf")))
        << settings.fileName().toStdString();
    ClosePointingWindow(window);
    EXPECT_EQ(CurrentPointingWindow(), nullptr);
    // Opened again at once, while the closed one is still being freed: a new
    // window, which outlives the old one's end.
    window = OpenPointingWindow(nullptr, nullptr);
    Settle();
    ASSERT_EQ(CurrentPointingWindow(), window);
    EXPECT_EQ(PointingOffsetBox(window)->value(), 17.5);

    // A value that is not a number, or out of range, reads as a usable one.
    settings.setValue(QStringLiteral("pointing/offsetAngle"), QStringLiteral("abc"));
    settings.sync();
    EXPECT_EQ(PointingOffset(), 0.0);
    SetPointingOffset(90);
    EXPECT_EQ(PointingOffset(), 45.0);
}

namespace {

class MainWindowPointingTest : public ::testing::Test {
public:
    TemporaryDirectory directory;
    HWND window = nullptr;

    void TearDown() override
    {
        if (CurrentPointingWindow())
            ClosePointingWindow(CurrentPointingWindow());
        if (window)
            FinishMainWindow(window);
        Settle();
    }

    void Command(int id) { SendMessage(MainWindow, WM_COMMAND, MAKEWPARAM(unsigned(id), 0), 0); }

    void Select(int row, bool selected)
    {
        ListItem item{};
        item.state = selected ? UINT(LVIS_SELECTED) : 0u;
        item.stateMask = LVIS_SELECTED;
        SendMessage(TableWindow, LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&item));
    }

    // What the open view draws now.
    std::vector<std::string> Drawn()
    {
        Settle();
        HPOINTING view = CurrentPointingWindow();
        if (!view)
            return {};
        PointingCanvas(view)->grab();
        return LastPointingTexts(view);
    }

    QString Caption()
    {
        Settle();
        HPOINTING view = CurrentPointingWindow();
        return view ? PointingWindowWidget(view)->windowTitle() : QString();
    }
};

} // namespace

TEST_F(MainWindowPointingTest, OpensFromTheMenuAndFollowsTheSelectionAndTheSite)
{
    WriteFile("Satellite.ini", SmallDataFile("", "116.4", "39.9"));
    window = StartMainWindow();
    ASSERT_NE(window, nullptr);

    // The item of the satellite menu, which is also the table's right-click
    // menu, shows its key.
    QAction *item = nullptr;
    for (QAction *a : PopupOf(SatelliteMenu)->actions())
        if (a->data().toInt() == IDM_POINTING_VIEW)
            item = a;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), Screen("指向视图(&P)..."));
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));

    // With nothing selected the view opens and asks for a satellite. It is
    // a tool window of the main window, so it stays above it.
    Command(IDM_POINTING_VIEW);
    ASSERT_NE(CurrentPointingWindow(), nullptr);
    QWidget *view = PointingWindowWidget(CurrentPointingWindow());
    EXPECT_EQ(view->windowType(), Qt::Tool);
    EXPECT_EQ(view->parentWidget(), WidgetOf(MainWindow));
    EXPECT_EQ(Caption(), Screen("指向视图"));
    EXPECT_TRUE(Has(Drawn(), "请在表中选定一颗卫星"));

    // It follows the selection.
    Select(2, true);
    EXPECT_EQ(Caption(), Screen("指向视图 - 亚太9号"));
    EXPECT_TRUE(Has(Drawn(), "真方位角：153.69°（" + CellText(2, 3) + "）"));
    Select(2, false);
    Select(0, true);
    EXPECT_EQ(Caption(), Screen("指向视图 - 亚太6号"));

    // It follows the site of the table's results: typing a new site changes
    // nothing until it is calculated.
    const std::vector<std::string> before = Drawn();
    SetDlgItemText(MainWindow, IDC_LONGITUDE, "87.6");
    SetDlgItemText(MainWindow, IDC_LATITUDE, "43.8");
    EXPECT_EQ(Drawn(), before);
    Command(IDOK);
    const std::vector<std::string> after = Drawn();
    EXPECT_NE(after, before);
    EXPECT_EQ(CellText(0, 3), "南偏东25.02度");
    EXPECT_TRUE(Has(after, "真方位角：154.98°（南偏东25.02度）"));
    EXPECT_TRUE(Has(after, "天线仰角：" + CellText(0, 2) + "°"));
    // 乌鲁木齐: magnetic north lies east of true north.
    bool east = false;
    for (const std::string &line : after)
        east = east || line.rfind("磁偏角：东 ", 0) == 0;
    EXPECT_TRUE(east);

    // The key opens it again once closed.
    ClosePointingWindow(CurrentPointingWindow());
    Settle();
    ASSERT_EQ(CurrentPointingWindow(), nullptr);
    QWidget *table = Control(IDC_TABLE);
    table->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(table->window()));
    table->setFocus();
    PressKey(table, Qt::Key_P, Qt::ControlModifier);
    Settle();
    ASSERT_NE(CurrentPointingWindow(), nullptr);
    EXPECT_EQ(Caption(), Screen("指向视图 - 亚太6号"));
}

// The box marks the shown satellite as circular in the user's settings, and
// the feed line follows; a shipped circular satellite shows it fixed.
TEST_F(MainWindowPointingTest, TheUserMarksASatelliteAsCircular)
{
    SetPointingCircularMark(1005, false);
    WriteFile("Satellite.ini", SmallDataFile("", "116.4", "39.9"));
    window = StartMainWindow();
    ASSERT_NE(window, nullptr);
    SetCellText(3, -1, "中星9号");
    SetCellText(3, 1, "92.2");
    Select(1, true); // 亚洲2号 at 100.5
    Command(IDM_POINTING_VIEW);
    ASSERT_NE(CurrentPointingWindow(), nullptr);
    QCheckBox *box = PointingCircularBox(CurrentPointingWindow());
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(Has(Drawn(), "圆极化：馈源不用转"));
    EXPECT_TRUE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());

    box->click();
    EXPECT_TRUE(Has(Drawn(), "圆极化：馈源不用转"));
    EXPECT_EQ(PointingCircularMarks(), std::vector<int>{1005});
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvel"),
                       QStringLiteral("Quorvel"));
    EXPECT_EQ(settings.value(QStringLiteral("pointing/circularSatellites")).toStringList(),
              QStringList{QStringLiteral("1005")});

    // Another satellite: its own state; the shipped one cannot be unmarked.
    Select(1, false);
    Select(3, true);
    EXPECT_TRUE(Has(Drawn(), "圆极化：馈源不用转"));
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
    Select(3, false);
    Select(0, true);
    EXPECT_FALSE(Has(Drawn(), "圆极化：馈源不用转"));
    EXPECT_FALSE(box->isChecked());

    // Unmarked again, it is linear again.
    Select(0, false);
    Select(1, true);
    Drawn();
    ASSERT_TRUE(box->isChecked());
    box->click();
    EXPECT_FALSE(Has(Drawn(), "圆极化：馈源不用转"));
    EXPECT_TRUE(PointingCircularMarks().empty());
}
