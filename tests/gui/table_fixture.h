// A main window started on the small data file, with helpers to put rows of
// our own into its table and read them back. For the sorting and editing
// tests.
#pragma once

#include "tests/gui/gui_support.h"

#include "platform/list_control.h"
#include "ui/main_dialog.h"
#include "ui/sorting.h"

#include <string>
#include <vector>

class TableTest : public ::testing::Test {
public:
    TemporaryDirectory directory;
    HWND window = nullptr;

    void SetUp() override
    {
        SortDirections = 0;
        WriteFile("Satellite.ini", SmallDataFile("", "116.4", "39.9"));
        window = StartMainWindow();
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override { FinishMainWindow(window); }

    // Replaces the rows; each row gives its first cells, from column 0.
    void Fill(const std::vector<std::vector<std::string>> &rows)
    {
        SendMessage(TableWindow, LVM_DELETEALLITEMS, 0, 0);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            SetCellText(int(r), -1, rows[r][0].c_str());
            for (std::size_t c = 1; c < rows[r].size(); ++c)
                SetCellText(int(r), int(c), rows[r][c].c_str());
        }
    }

    int Rows() const { return int(SendMessage(TableWindow, LVM_GETITEMCOUNT, 0, 0)); }

    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < Rows(); ++i)
            texts.push_back(CellText(i, column));
        return texts;
    }
};
