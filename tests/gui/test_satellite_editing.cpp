// Adding, modifying and deleting satellites on the real window: the satellite
// box and the delete confirmations.
#include "tests/gui/table_fixture.h"

#include "core/field_limits.h"
#include "platform/control_note.h"
#include "platform/list_interaction.h"
#include "platform/qt_bridge.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class EditingTest : public TableTest {
public:
    void SetUp() override
    {
        TableTest::SetUp();
        // Five rows whatever the data file gave.
        Fill(FiveRows);
        RefreshResults();
    }

    const std::vector<std::vector<std::string>> FiveRows = {
        {"s0", "100"}, {"s1", "110"}, {"s2", "120"}, {"s3", "130"}, {"s4", "140"}};

    // Types a new site longitude without calculating. The focus stays in the
    // field, so a box opening over the window refills nothing: only a
    // recalculation changes the summary.
    void ChangeSiteWithoutCalculating()
    {
        Control(IDC_LONGITUDE)->setFocus();
        SetDlgItemText(MainWindow, IDC_LONGITUDE, "-74");
    }

    void Select(std::initializer_list<int> rows)
    {
        for (int row : rows) {
            ListItem item{};
            item.state = item.stateMask = LVIS_SELECTED;
            SendMessage(TableWindow, LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&item));
        }
    }

    // Runs the menu command that opens the satellite box and acts in it; the
    // action must close the box.
    void InSatelliteBox(int command, std::function<void(HWND)> act)
    {
        bool opened = false;
        WhenModalAppears([&](QWidget *box) {
            opened = true;
            act(WindowOf(box));
        });
        SendMessage(MainWindow, WM_COMMAND, WPARAM(command), 0);
        EXPECT_TRUE(opened);
    }
};

std::string Text(HWND box, int id)
{
    char text[WorkTextSize];
    GetDlgItemText(box, id, text, sizeof text);
    return text;
}

std::string Caption(HWND window)
{
    char text[WorkTextSize];
    GetWindowText(window, text, sizeof text);
    return text;
}

bool OkEnabled(HWND box) { return IsWindowEnabled(GetDlgItem(box, IDOK)); }

TEST_F(EditingTest, AddingPutsTheNewRowLastEvenInASortedOrEmptyTable)
{
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty table" : "sorted table");
        if (empty) {
            Fill({});
        } else {
            SortByColumn(1);
            SortByColumn(1); // descending: 140 first
        }
        const int before = Rows();
        InSatelliteBox(IDM_ADD_SATELLITE, [](HWND box) {
            EXPECT_EQ(Caption(box), "卫星参数...");
            EXPECT_EQ(Caption(GetDlgItem(box, IDOK)), "增加(&A)");
            EXPECT_EQ(Text(box, IDC_SAT_LONGITUDE), "");
            EXPECT_EQ(Text(box, IDC_SAT_NAME), "");
            EXPECT_FALSE(OkEnabled(box));
            RECT r{}, desktop{};
            GetWindowRect(box, &r);
            GetWindowRect(GetDesktopWindow(), &desktop);
            // Centred when it opened, before the window frame was known: the
            // frame may shift it by its own width.
            EXPECT_NEAR(r.left, (desktop.right - (r.right - r.left)) >> 1, 2);
            EXPECT_NEAR(r.top, (desktop.bottom - (r.bottom - r.top)) >> 1, 2);

            // The longitude field has the focus; typing is limited to 6 and
            // 100 bytes, and a space typed in the longitude is kept.
            QWidget *longitude = WidgetOf(GetDlgItem(box, IDC_SAT_LONGITUDE));
            ASSERT_EQ(QApplication::focusWidget(), longitude);
            TypeText(longitude, "-179.75");
            EXPECT_EQ(Text(box, IDC_SAT_LONGITUDE), "-179.7");
            SetDlgItemText(box, IDC_SAT_LONGITUDE, "");
            TypeText(longitude, "1 20");
            EXPECT_FALSE(OkEnabled(box)) << "no description yet";
            QWidget *name = WidgetOf(GetDlgItem(box, IDC_SAT_NAME));
            name->setFocus();
            std::string typed;
            for (int i = 0; i < 51; ++i)
                typed += "星";
            TypeText(name, typed);
            EXPECT_EQ(Text(box, IDC_SAT_NAME).size(), 100u);
            EXPECT_TRUE(OkEnabled(box));
            PressKey(name, Qt::Key_Return);
        });
        ASSERT_EQ(Rows(), before + 1);
        EXPECT_EQ(CellText(before, 1), "1 20");
        EXPECT_EQ(CellText(before, 0).substr(0, 4), "星星");
        EXPECT_NE(CellText(before, 2), "") << "the new row is computed";
        if (!empty) {
            EXPECT_EQ(CellText(0, 1), "140") << "the sorted order stays";
        }
    }
}

// The satellite just added is the one selected row, and is in view however
// long the table is.
TEST_F(EditingTest, AnAddedSatelliteIsTheSelectedRowAndInView)
{
    struct Case {
        const char *what;
        int rows;
        std::vector<int> selected;
    } cases[] = {
        {"an empty table", 0, {}},
        {"a short table with rows selected", 5, {1, 3}},
        {"a table longer than the window", 200, {0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<std::string>> rows;
        for (int i = 0; i < c.rows; ++i)
            rows.push_back({"s" + std::to_string(i), std::to_string(60 + i % 100)});
        Fill(rows);
        for (int row : c.selected)
            Select({row});
        InSatelliteBox(IDM_ADD_SATELLITE, [](HWND box) {
            SetDlgItemText(box, IDC_SAT_LONGITUDE, "77.7");
            SetDlgItemText(box, IDC_SAT_NAME, "新来的");
            SendMessage(box, WM_COMMAND, IDOK, 0);
        });
        Settle();
        ASSERT_EQ(Rows(), c.rows + 1);
        EXPECT_EQ(SendMessage(TableWindow, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), c.rows);
        EXPECT_EQ(SendMessage(TableWindow, LVM_GETNEXTITEM, WPARAM(c.rows), LVNI_SELECTED), -1) << "only it";
        RECT shown{}, table{};
        ASSERT_TRUE(GetListRowRect(TableWindow, c.rows, &shown));
        GetWindowRect(TableWindow, &table);
        EXPECT_GT(shown.bottom - shown.top, 10) << "the whole row is on the screen";
        EXPECT_TRUE(shown.top >= table.top && shown.bottom <= table.bottom);
    }
}

const std::string LongName = "一个名字很长很长很长很长很长很长很长很长很长的卫星";

// The longitude field says why its text cannot be used, and notes a
// longitude that another satellite of the list already has; that note does
// not stop OK.
TEST_F(EditingTest, TheLongitudeFieldSaysWhatIsWrongOrAlreadyTaken)
{
    struct Case {
        const char *mode;
        const char *longitude;
        std::string note;
        bool ok;
    } cases[] = {
        {"add", "", "", false},
        {"add", "200", "经度应在 -180 到 180 之间", false},
        {"add", "abc", "经度不是数字", false},
        {"add", "99", "", true},
        {"add", "110", "已有卫星在此经度：s1", true},
        {"add", "110.00", "已有卫星在此经度：s1", true},
        {"modify", "120", "", true},
        {"modify", "130", "已有卫星在此经度：s3", true},
        {"add", "140", "已有卫星在此经度：" + LongName, true}, // cut short before the buttons
    };
    SetCellText(4, 0, LongName.c_str());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.longitude);
        const bool modify = std::string(c.mode) == "modify";
        if (modify)
            Select({2}); // s2 at 120: its own longitude is no other's
        std::string note;
        bool ok = false;
        InSatelliteBox(modify ? IDM_MODIFY_SATELLITE : IDM_ADD_SATELLITE, [&](HWND box) {
            SetDlgItemText(box, IDC_SAT_NAME, "新");
            SetDlgItemText(box, IDC_SAT_LONGITUDE, c.longitude);
            note = ControlNote(GetDlgItem(box, IDC_SAT_LONGITUDE));
            ok = OkEnabled(box);
            // Beside the field, clear of the buttons.
            const QRect field = WidgetOf(GetDlgItem(box, IDC_SAT_LONGITUDE))->geometry();
            const QRect button = WidgetOf(GetDlgItem(box, IDOK))->geometry();
            for (QWidget *shown : WidgetOf(box)->findChildren<QWidget *>(QStringLiteral("quorvel-note")))
                if (shown->isVisible()) {
                    EXPECT_GT(shown->geometry().left(), field.right());
                    EXPECT_LT(shown->geometry().right(), button.left());
                }
            SendMessage(box, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(note, c.note);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST_F(EditingTest, ModifyingChangesOnlyTheTopmostSelectedRowInPlace)
{
    // A longitude longer than can be typed is taken over and accepted.
    SetCellText(1, 1, "-179.75");
    RefreshResults();
    const std::string oldElevation = CellText(1, 2);
    Select({1, 3});
    InSatelliteBox(IDM_MODIFY_SATELLITE, [](HWND box) {
        EXPECT_EQ(Caption(GetDlgItem(box, IDOK)), "修改(&M)");
        EXPECT_EQ(Text(box, IDC_SAT_NAME), "s1");
        EXPECT_EQ(Text(box, IDC_SAT_LONGITUDE), "-179.75");
        EXPECT_TRUE(OkEnabled(box));
        SetDlgItemText(box, IDC_SAT_NAME, "改过");
        SetDlgItemText(box, IDC_SAT_LONGITUDE, "105.5");
        WidgetOf(GetDlgItem(box, IDOK))->setFocus();
        PressKey(WidgetOf(GetDlgItem(box, IDOK)), Qt::Key_Space);
    });
    EXPECT_EQ(Column(0), (std::vector<std::string>{"s0", "改过", "s2", "s3", "s4"}));
    EXPECT_EQ(CellText(1, 1), "105.5");
    EXPECT_EQ(CellText(3, 1), "130");
    EXPECT_NE(CellText(1, 2), oldElevation) << "recomputed";
}

// Without a selected row, OK changes no row but still recalculates.
TEST_F(EditingTest, ModifyingWithoutASelectionOnlyRecalculates)
{
    const std::string summary = FieldText(IDC_SUMMARY);
    ChangeSiteWithoutCalculating();
    ASSERT_EQ(FieldText(IDC_SUMMARY), summary);
    InSatelliteBox(IDM_MODIFY_SATELLITE, [](HWND box) {
        EXPECT_EQ(Caption(GetDlgItem(box, IDOK)), "修改(&M)");
        EXPECT_EQ(Text(box, IDC_SAT_NAME), "");
        EXPECT_FALSE(OkEnabled(box));
        SetDlgItemText(box, IDC_SAT_NAME, "无处可改");
        SetDlgItemText(box, IDC_SAT_LONGITUDE, "10");
        QTest::mouseClick(WidgetOf(GetDlgItem(box, IDOK)), Qt::LeftButton);
    });
    EXPECT_EQ(Column(0), (std::vector<std::string>{"s0", "s1", "s2", "s3", "s4"}));
    EXPECT_NE(FieldText(IDC_SUMMARY), summary);
    EXPECT_NE(FieldText(IDC_SUMMARY).find("西经74.00度"), std::string::npos);
}

TEST_F(EditingTest, CancelEscapeAndTheCloseBoxChangeNothing)
{
    const std::string summary = FieldText(IDC_SUMMARY);
    ChangeSiteWithoutCalculating();
    struct Way {
        const char *name;
        std::function<void(HWND)> leave;
    };
    const Way ways[] = {
        {"Cancel", [](HWND box) { QTest::mouseClick(WidgetOf(GetDlgItem(box, IDCANCEL)), Qt::LeftButton); }},
        {"Esc", [](HWND box) { PressKey(WidgetOf(GetDlgItem(box, IDC_SAT_NAME)), Qt::Key_Escape); }},
        {"close box", [](HWND box) { WidgetOf(box)->close(); }},
    };
    const std::pair<const char *, int> commands[] = {{"add", IDM_ADD_SATELLITE}, {"modify", IDM_MODIFY_SATELLITE}};
    for (const Way &way : ways) {
        for (const auto &[what, command] : commands) {
            SCOPED_TRACE(testing::Message() << way.name << " after " << what);
            Select({0});
            InSatelliteBox(command, [&](HWND box) {
                SetDlgItemText(box, IDC_SAT_NAME, "不要");
                SetDlgItemText(box, IDC_SAT_LONGITUDE, "10");
                way.leave(box);
            });
            EXPECT_EQ(Column(0), (std::vector<std::string>{"s0", "s1", "s2", "s3", "s4"}));
            EXPECT_EQ(CellText(0, 1), "100");
            EXPECT_EQ(FieldText(IDC_SUMMARY), summary) << "no recalculation";
        }
    }
}

// OK is enabled while both fields are filled and the longitude rounds into
// -180 to 180; every notification of either field checks again.
TEST_F(EditingTest, OkFollowsTheFieldsOnEveryNotification)
{
    struct Case {
        const char *longitude, *name;
        bool enabled;
    };
    const Case cases[] = {
        {"180.5", "a", true}, {"180.51", "a", false},     {"-180.5", "a", true}, {"-180.51", "a", false},
        {"1e2", "a", true},   {"1E2", "a", false},        {"1 00", "a", true},   {"-", "a", true},
        {".", "a", true},     {"abc", "a", false},        {"", "a", false},      {"100", "", false},
        {"100", "   ", true}, {"4294967476", "a", false},
    };
    InSatelliteBox(IDM_ADD_SATELLITE, [&](HWND box) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.longitude + std::string(" / ") + c.name);
            SetDlgItemText(box, IDC_SAT_NAME, c.name);
            SetDlgItemText(box, IDC_SAT_LONGITUDE, c.longitude);
            EXPECT_EQ(OkEnabled(box), c.enabled);
            EXPECT_EQ(Text(box, IDC_SAT_LONGITUDE), c.longitude) << "the field keeps its spaces";
        }
        // A focus change alone checks again.
        SetDlgItemText(box, IDC_SAT_NAME, "");
        EnableWindow(GetDlgItem(box, IDOK), TRUE);
        WidgetOf(GetDlgItem(box, IDC_SAT_NAME))->setFocus();
        EXPECT_FALSE(OkEnabled(box));
        WidgetOf(box)->close();
    });
}

// Answers each delete confirmation in turn, noting what it showed.
struct Confirmations {
    std::vector<QMessageBox::StandardButton> answers;
    std::vector<QString> texts;
    bool allAsExpected = true; // caption, icon, buttons and default
    QTimer timer;

    explicit Confirmations(std::vector<QMessageBox::StandardButton> a) : answers(std::move(a))
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || texts.size() >= answers.size())
                return;
            texts.push_back(box->text());
            allAsExpected = allAsExpected && box->windowTitle() == Screen("警告！") &&
                            box->icon() == QMessageBox::Question &&
                            box->standardButtons() == (QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) &&
                            box->defaultButton() == box->button(QMessageBox::No);
            box->button(answers[texts.size() - 1])->click();
        });
        timer.start();
    }
};

QString Prompt(const std::string &name) { return Screen("真的要删除下面的卫星参数吗?\n" + name); }

TEST_F(EditingTest, DeletingOffersEachSelectedRowFromTheTop)
{
    using B = QMessageBox::StandardButton;
    struct Case {
        const char *what;
        std::initializer_list<int> selected;
        std::vector<B> answers;
        std::vector<std::string> asked, left;
    };
    const Case cases[] = {
        {"yes, no, yes", {1, 2, 4}, {B::Yes, B::No, B::Yes}, {"s1", "s2", "s4"}, {"s0", "s2", "s3"}},
        {"cancel at the second", {1, 2, 4}, {B::Yes, B::Cancel}, {"s1", "s2"}, {"s0", "s2", "s3", "s4"}},
        {"the top row twice", {0, 1}, {B::Yes, B::Yes}, {"s0", "s1"}, {"s2", "s3", "s4"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Fill(FiveRows);
        RefreshResults();
        const std::string summary = FieldText(IDC_SUMMARY);
        ChangeSiteWithoutCalculating();
        Select(c.selected);
        Confirmations confirmations(c.answers);
        SendMessage(MainWindow, WM_COMMAND, IDM_DELETE_SATELLITES, 0);
        std::vector<QString> asked;
        for (const std::string &name : c.asked)
            asked.push_back(Prompt(name));
        EXPECT_EQ(confirmations.texts, asked);
        EXPECT_TRUE(confirmations.allAsExpected);
        EXPECT_EQ(Column(0), c.left);
        EXPECT_EQ(FieldText(IDC_SUMMARY), summary) << "no recalculation";
        SetDlgItemText(MainWindow, IDC_LONGITUDE, "116.40");
    }

    // A row without a description is asked about with the line break last.
    Fill({{"", "100"}});
    Select({0});
    Confirmations confirmations({B::No});
    SendMessage(MainWindow, WM_COMMAND, IDM_DELETE_SATELLITES, 0);
    EXPECT_EQ(confirmations.texts, std::vector<QString>{Prompt("")});
    EXPECT_EQ(Rows(), 1);
}

} // namespace
