// Copying the results: the exact bytes of the fixed-width table, the cuts at
// the field widths, the row order, and the clipboard left alone when there
// is nothing to copy or the clipboard cannot be had.
#include "tests/gui/gui_support.h"

#include "platform/clipboard.h"
#include "resources/resource_ids.h"
#include "ui/clipboard_export.h"
#include "ui/main_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <array>
#include <string>
#include <vector>

namespace {

using Row = std::array<std::string, 5>;

std::string Spaces(int n) { return std::string(std::size_t(n), ' '); }

const std::string Summary = "地名不详\r\n经度：东经120.50度\r\n纬度：北纬30.25度";
const std::string Header = "卫星名称" + Spaces(28) + "卫星经度" + Spaces(2) + "天线仰角" + Spaces(2) + "天线方位角" +
                           Spaces(4) + "极化角" + Spaces(2);
const std::string Rule(80, '-');

class ClipboardTest : public ::testing::Test {
public:
    TemporaryDirectory directory;
    HWND window = nullptr;

    void SetUp() override
    {
        WriteFile("Satellite.ini", SmallDataFile("", "120.5", "30.25"));
        window = StartMainWindow();
        ASSERT_NE(window, nullptr);
        QApplication::clipboard()->setText(QStringLiteral("before"));
    }

    void TearDown() override { FinishMainWindow(window); }

    // What the window shows; the copy takes it as it stands.
    void Show(const std::string &summary, const std::vector<Row> &rows)
    {
        SendMessage(TableWindow, LVM_DELETEALLITEMS, 0, 0);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            SetCellText(int(r), -1, rows[r][0].c_str());
            for (int c = 1; c < 5; ++c)
                SetCellText(int(r), c, rows[r][std::size_t(c)].c_str());
        }
        SetDlgItemText(MainWindow, IDC_SUMMARY, summary.c_str());
    }

    void Copy() { SendMessage(MainWindow, WM_COMMAND, MAKEWPARAM(IDM_COPY_RESULTS, 0), 0); }

    static std::string CopiedGbk()
    {
        const QMimeData *mime = QApplication::clipboard()->mimeData();
        if (!mime)
            return {};
        const QByteArray bytes = mime->data(QStringLiteral("text/plain;charset=GBK"));
        return std::string(bytes.constData(), std::size_t(bytes.size()));
    }

    static QString CopiedText() { return QApplication::clipboard()->text(); }
};

// The whole road: the site and satellites from the data file, calculated at
// start-up, copied through the menu command.
TEST_F(ClipboardTest, WorkedExampleIsCopiedByteForByteAndAsAlignedUnicodeText)
{
    FinishMainWindow(window);
    WriteFile("Satellite.ini", "[Location]\r\nCity=\r\nX=120.5\r\nY=30.25\r\n\r\n"
                               "[Satellite]\r\n1=100.5,卫星甲\r\n2=134,卫星乙\r\n");
    window = StartMainWindow();
    ASSERT_EQ(FieldText(IDC_SUMMARY), Summary);
    const std::size_t blocksBefore = GlobalBlocksInUse();
    Copy();

    const std::string expected = Summary + "\r\n\r\n" + Header + "\r\n" + Rule + "\r\n" + "卫星甲" + Spaces(30) +
                                 "100.5" + Spaces(5) + "48.52" + Spaces(5) + "南偏西35.85度" + Spaces(1) + "-30.39" +
                                 Spaces(2) + "\r\n" + "卫星乙" + Spaces(30) + "134" + Spaces(7) + "51.77" + Spaces(5) +
                                 "南偏东25.48度" + Spaces(1) + "21.82" + Spaces(3) + "\r\n";
    EXPECT_EQ(CopiedGbk(), expected);
    EXPECT_EQ(CopiedGbk().size(), 373u) << "374 bytes with the zero byte, which ends the text";

    // A Chinese character is two columns wide in a fixed-pitch font, so the
    // Unicode text lines up as the bytes do.
    const QString aligned =
        QStringLiteral("地名不详\n"
                       "经度：东经120.50度\n"
                       "纬度：北纬30.25度\n"
                       "\n"
                       "卫星名称                            卫星经度  天线仰角  天线方位角    极化角  \n"
                       "--------------------------------------------------------------------------------\n"
                       "卫星甲                              100.5     48.52     南偏西35.85度 -30.39  \n"
                       "卫星乙                              134       51.77     南偏东25.48度 21.82   \n");
    EXPECT_EQ(CopiedText(), aligned);
    EXPECT_EQ(GlobalBlocksInUse(), blocksBefore) << "the block went to the clipboard and nowhere else";
}

// One row at a time: where each field is cut or filled.
TEST_F(ClipboardTest, FieldsAreCutAtTheirWidthInWholeCharactersAndFilledWithSpaces)
{
    struct Case {
        const char *what;
        Row row;
        std::string line;
    };
    const std::string twenty = "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸"; // 40 bytes
    const std::string eighteen = "一二三四五六七八九十甲乙丙丁戊己庚辛";   // 36 bytes
    const std::string seventeen = "一二三四五六七八九十甲乙丙丁戊己庚";    // 34 bytes
    const Case cases[] = {
        {"a 40-byte description keeps its first 36 bytes; the longitude follows at once",
         {twenty, "100.5", "48.52", "南偏西35.85度", "-30.39"},
         eighteen + "100.5" + Spaces(5) + "48.52" + Spaces(5) + "南偏西35.85度 -30.39  "},
        {"a character that would straddle the last byte stays out: one more space",
         {"A" + eighteen, "100.5", "48.52", "南偏西35.85度", "-30.39"},
         "A" + seventeen + Spaces(1) + "100.5" + Spaces(5) + "48.52" + Spaces(5) + "南偏西35.85度 -30.39  "},
        {"a 10-byte longitude leaves no space before the elevation",
         {"卫星甲", "100.123456", "48.52", "南偏西35.85度", "-30.39"},
         "卫星甲" + Spaces(30) + "100.12345648.52" + Spaces(5) + "南偏西35.85度 -30.39  "},
        {"a longer longitude is cut; spaces in it are copied as stored",
         {"卫星甲", " 100.5 99999", "48.52", "南偏西35.85度", "-30.39"},
         "卫星甲" + Spaces(30) + " 100.5 999" + "48.52" + Spaces(5) + "南偏西35.85度 -30.39  "},
        {"due south takes ten spaces; empty cells are all spaces",
         {"卫星甲", "120.5", "", "正南", ""},
         "卫星甲" + Spaces(30) + "120.5" + Spaces(5) + Spaces(10) + "正南" + Spaces(10) + Spaces(8)},
        {"a polarization of 8 bytes ends the line without a space",
         {"卫星甲", "134", "51.77", "正北", "-1.23e-4"},
         "卫星甲" + Spaces(30) + "134" + Spaces(7) + "51.77" + Spaces(5) + "正北" + Spaces(10) + "-1.23e-4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Show(Summary, {c.row});
        Copy();
        const std::string copied = CopiedGbk();
        const std::string head = Summary + "\r\n\r\n" + Header + "\r\n" + Rule + "\r\n";
        ASSERT_EQ(copied.substr(0, head.size()), head);
        EXPECT_EQ(copied.substr(head.size()), c.line + "\r\n");
        EXPECT_EQ(c.line.size(), 78u);
    }
}

TEST_F(ClipboardTest, EveryLineOfOneAndOfAHundredRowsHasItsFixedLength)
{
    for (int n : {1, 100}) {
        SCOPED_TRACE(n);
        std::vector<Row> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back({"卫星" + std::to_string(i), std::to_string(60 + i), "45.00", "南偏东1.00度", "1.00"});
        Show(Summary, rows);
        Copy();
        const std::string copied = CopiedGbk();
        // With its zero byte the text is L + 247 and L + 8167 bytes.
        EXPECT_EQ(copied.size() + 1, Summary.size() + 167 + 80 * std::size_t(n));
        const std::size_t first = Summary.size() + 4 + 80 + 82;
        for (int i = 0; i < n; ++i) {
            const std::string line = copied.substr(first + 80 * std::size_t(i), 80);
            EXPECT_EQ(line.substr(0, 4 + std::to_string(i).size()), "卫星" + std::to_string(i));
            EXPECT_EQ(line.substr(78), "\r\n") << "row " << i;
        }
    }
}

int CompareDescending(LPARAM first, LPARAM second, LPARAM) { return int(second - first); }

TEST_F(ClipboardTest, RowsComeInTheTablesCurrentOrder)
{
    Show(Summary, {{"甲", "100", "", "", ""}, {"乙", "110", "", "", ""}, {"丙", "120", "", "", ""}});
    for (int r = 0; r < 3; ++r) {
        ListItem item{};
        item.mask = LVIF_PARAM;
        item.item = r;
        item.itemValue = r;
        SendMessage(TableWindow, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
    }
    SendMessage(TableWindow, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(CompareDescending));
    ASSERT_EQ(CellText(0, 0), "丙");

    Copy();
    const std::string copied = CopiedGbk();
    const std::size_t first = Summary.size() + 4 + 80 + 82;
    EXPECT_EQ(copied.substr(first, 2), "丙");
    EXPECT_EQ(copied.substr(first + 80, 2), "乙");
    EXPECT_EQ(copied.substr(first + 160, 2), "甲");
}

// Beside the text, an HTML table for spreadsheets: a header row and one row
// per satellite, every cell whole and escaped, in UTF-8.
TEST_F(ClipboardTest, AnHtmlTableGoesBesideTheTextOneRowPerSatellite)
{
    struct Case {
        const char *what;
        Row row;
        QString cells;
    };
    const std::string twenty = "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸";
    const Case cases[] = {
        {"the usual row",
         {"卫星甲", "100.5", "48.52", "南偏西35.85度", "-30.39"},
         QStringLiteral("<td>卫星甲</td><td>100.5</td><td>48.52</td><td>南偏西35.85度</td><td>-30.39</td>")},
        {"a name longer than its text field is kept whole",
         {twenty, " 100.5 ", "", "正南", ""},
         QStringLiteral(
             "<td>一二三四五六七八九十甲乙丙丁戊己庚辛壬癸</td><td> 100.5 </td><td></td><td>正南</td><td></td>")},
        {"markup characters are escaped",
         {"A&B <C> \"D\"", "1", "2", "3", "4"},
         QStringLiteral("<td>A&amp;B &lt;C&gt; &quot;D&quot;</td><td>1</td><td>2</td><td>3</td><td>4</td>")},
    };
    const QString header = QStringLiteral(
        "<tr><th>卫星名称</th><th>卫星经度</th><th>天线仰角</th><th>天线方位角</th><th>极化角</th></tr>");
    std::vector<Row> rows;
    QString expected = QStringLiteral("<table>\n") + header + QStringLiteral("\n");
    for (const Case &c : cases) {
        rows.push_back(c.row);
        expected += QStringLiteral("<tr>") + c.cells + QStringLiteral("</tr>\n");
    }
    expected += QStringLiteral("</table>");
    Show(Summary, rows);
    Copy();

    const QMimeData *mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    const QByteArray bytes = mime->data(QStringLiteral("text/html"));
    const QString html = QString::fromUtf8(bytes);
    EXPECT_EQ(html.toUtf8(), bytes) << "valid UTF-8";
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(html.contains(expected)) << html.toStdString();
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 4);
    const std::string head = Summary + "\r\n\r\n" + Header + "\r\n" + Rule + "\r\n";
    EXPECT_EQ(CopiedGbk().substr(0, head.size()), head) << "the text forms stay as they are";
    EXPECT_TRUE(CopiedText().startsWith(Screen("地名不详")));
}

// With no rows, or with the clipboard held elsewhere, the clipboard keeps what
// it had, no memory is left behind and nothing is shown.
TEST_F(ClipboardTest, NothingChangesWithoutRowsOrWhenTheClipboardIsHeld)
{
    const std::size_t blocksBefore = GlobalBlocksInUse();
    Show(Summary, {});
    Copy();
    EXPECT_EQ(CopiedText(), QStringLiteral("before"));
    EXPECT_EQ(GlobalBlocksInUse(), blocksBefore);

    Show(Summary, {{"卫星甲", "100.5", "48.52", "南偏西35.85度", "-30.39"}});
    ASSERT_TRUE(OpenClipboard(nullptr)); // someone else has it open
    Copy();
    EXPECT_EQ(GlobalBlocksInUse(), blocksBefore);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    CloseClipboard();
    EXPECT_EQ(CopiedText(), QStringLiteral("before"));

    Copy();
    EXPECT_NE(CopiedText(), QStringLiteral("before")) << "once free, the clipboard takes the copy";
}

} // namespace
