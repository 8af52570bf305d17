// Sorting the satellite table by header clicks, on the real window.
#include "tests/gui/table_fixture.h"

#include "platform/qt_bridge.h"
#include "resources/resource_ids.h"

#include <QHeaderView>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class SortingTest : public TableTest {
public:
    // A single row of the given text in one column, named by its position.
    void FillColumn(int column, const std::vector<std::string> &texts)
    {
        std::vector<std::vector<std::string>> rows;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            std::vector<std::string> row(5);
            row[0] = "r" + std::to_string(i);
            row[std::size_t(column)] = texts[i];
            rows.push_back(row);
        }
        Fill(rows);
    }

    // A left click on the column's header, as the user makes it.
    void ClickHeader(int column)
    {
        QHeaderView *header = static_cast<QTreeView *>(WidgetOf(TableWindow))->header();
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
};

TEST_F(SortingTest, EachColumnFlipsItsOwnDirection)
{
    // Names, elevation, polarization.
    Fill({{"a", "", "30", "", "-5"}, {"b", "", "10", "", "7"}, {"c", "", "20", "", "1"}});
    ClickHeader(2);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"b", "c", "a"})) << "column 2 ascending";
    ClickHeader(4);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"a", "c", "b"})) << "column 4 ascending";
    ClickHeader(2);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"a", "c", "b"})) << "column 2 descending";
    ClickHeader(2);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"b", "c", "a"})) << "column 2 ascending again";

    // The screen shows the order the table holds.
    QAbstractItemModel *shown = static_cast<QTreeView *>(WidgetOf(TableWindow))->model();
    EXPECT_EQ(shown->index(0, 0).data().toString(), QStringLiteral("b"));
    EXPECT_EQ(shown->index(2, 2).data().toString(), QStringLiteral("30"));

    // A click on an empty table still flips the column's bit.
    Fill({});
    ClickHeader(1);
    Fill({{"x", "5"}, {"y", "9"}});
    ClickHeader(1);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"y", "x"}));
}

// Numeric columns order values, not texts; descending is the exact reverse,
// so equal values stay together either way. Each text is given with its rank.
TEST_F(SortingTest, NumericColumnsCompareValuesWithUnconvertibleCellsAsZero)
{
    struct Cell {
        std::string text;
        int rank;
    };
    const std::vector<Cell> cells = {
        {"10", 4}, {"Error", 1},  {"9.5", 3}, {"100.50", 5}, {"-3", 0},  {"100.5", 5},
        {"0", 1},  {" 100.5", 5}, {"abc", 1}, {"-0", 1},     {"1.5", 2},
    };
    for (int column : {1, 2, 4}) {
        SCOPED_TRACE(column);
        std::vector<std::string> texts;
        for (const Cell &c : cells)
            texts.push_back(c.text);
        FillColumn(column, texts);
        auto ranks = [&] {
            std::vector<int> r;
            for (const std::string &t : Column(column))
                for (const Cell &c : cells)
                    if (c.text == t)
                        r.push_back(c.rank);
            return r;
        };
        SortByColumn(column);
        EXPECT_EQ(ranks(), (std::vector<int>{0, 1, 1, 1, 1, 2, 3, 4, 5, 5, 5}));
        SortByColumn(column);
        EXPECT_EQ(ranks(), (std::vector<int>{5, 5, 5, 4, 3, 2, 1, 1, 1, 1, 0}));
        // The conversion strips spaces from its own copy only.
        EXPECT_NE(std::find(Column(column).begin(), Column(column).end(), " 100.5"), Column(column).end());
    }
}

// A difference finer than a double can hold still orders the rows.
TEST_F(SortingTest, NumbersAreComparedInExtendedPrecision)
{
    FillColumn(1, {"1.0000000000000000003", "1"});
    SortByColumn(1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1", "1.0000000000000000003"}));
}

// Azimuths sort by the dish's true bearing, clockwise from north. From
// 乌鲁木齐 the table's text puts satellites more than 90° of longitude away
// on the wrong side (180°E reads 南偏西88.34度 but stands at 88.34°), and a
// row added since the calculation, with no azimuth yet, goes first.
TEST_F(SortingTest, AzimuthsSortByTrueBearing)
{
    Fill({{"-5", "-5"},
          {"87.6", "87.6"},
          {"180", "180"},
          {"125", "125"},
          {"0", "0"},
          {"178", "178"},
          {"76.5", "76.5"},
          {"177", "177"}});
    SetDlgItemText(MainWindow, IDC_LONGITUDE, "87.6");
    SetDlgItemText(MainWindow, IDC_LATITUDE, "43.8");
    SendMessage(MainWindow, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
    ASSERT_EQ(CellText(2, 3), "南偏西88.34度");
    SetCellText(Rows(), -1, "new");
    SetCellText(Rows() - 1, 1, "100");

    const std::vector<std::string> ascending = {
        "new",  // no azimuth yet
        "180",  // 88.34
        "178",  // 89.72
        "177",  // 90.42
        "125",  // 132.15
        "87.6", // 180
        "76.5", // 195.83
        "0",    // 268.34
        "-5",   // 271.80
    };
    ClickHeader(3);
    EXPECT_EQ(Column(0), ascending);
    ClickHeader(3);
    EXPECT_EQ(Column(0), std::vector<std::string>(ascending.rbegin(), ascending.rend()));
}

TEST_F(SortingTest, NamesCompareByCollationIgnoringCase)
{
    // Names: case does not count, so "a" goes before "B" and "abc" equals
    // "ABC"; beyond 126 bytes nothing counts. Equal rows keep their order
    // in both directions, as the descending sort negates each comparison.
    const std::string longA = std::string(126, 'x') + "b", longB = std::string(126, 'x') + "a";
    FillColumn(0, {"B", "abc", longA, "a", "ABC", longB});
    auto whole = [] {
        std::vector<std::string> texts;
        for (int i = 0; i < 6; ++i) {
            char text[200];
            GetCellText(i, 0, text, sizeof text);
            texts.push_back(text);
        }
        return texts;
    };
    SortByColumn(0);
    EXPECT_EQ(whole(), (std::vector<std::string>{"a", "abc", "ABC", "B", longA, longB}));
    SortByColumn(0);
    EXPECT_EQ(whole(), (std::vector<std::string>{longA, longB, "B", "abc", "ABC", "a"}));
}

// The sorted order is the table's order: it is what the exit saves.
TEST_F(SortingTest, ASortFollowedByExitSavesTheNewOrder)
{
    SortByColumn(1);
    SendMessage(MainWindow, WM_COMMAND, IDM_EXIT, 0);
    ASSERT_TRUE(DialogHasEnded(window));
    EXPECT_EQ(ReadFile("Satellite.ini"),
              "[Location]\r\nCity=\r\nX=116.40\r\nY=39.90\r\n\r\n[Satellite]\r\n1=100.5,亚洲2号\r\n"
              "2=105.5,亚太6号\r\n3=134,亚太9号\r\n\r\n[City]\r\n北京=116.4,39.9\r\n上海=121.4, 31.2\r\n");
}

} // namespace
