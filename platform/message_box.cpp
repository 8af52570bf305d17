// Message boxes with the standard or the caller's own buttons.
#include "platform/gbk.h"
#include "platform/internal.h"
#include "platform/qt_bridge.h"

#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace {

QWidget *OwnerWidget(HWND owner)
{
    QWidget *w = WidgetOf(owner);
    return w ? w->window() : nullptr;
}

void PrepareBox(QMessageBox &box, const char *text, const char *caption, UINT type)
{
    box.setWindowTitle(GbkToUnicode(caption ? caption : ""));
    box.setTextFormat(Qt::PlainText);
    box.setText(ScreenLines(GbkToUnicode(text ? text : "")));
    switch (type & 0xF0) {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
}

} // namespace

int MessageBox(HWND owner, const char *text, const char *caption, UINT type)
{
    QMessageBox box(OwnerWidget(owner));
    PrepareBox(box, text, caption, type);
    struct Choice {
        QMessageBox::StandardButton button;
        int id;
    };
    const std::vector<Choice> choices = {
        {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    QMessageBox::StandardButtons buttons;
    for (const Choice &c : choices)
        buttons |= c.button;
    box.setStandardButtons(buttons);
    const std::size_t defaultIndex = (type >> 8) & 0xF;
    if (defaultIndex < choices.size())
        box.setDefaultButton(choices[defaultIndex].button);
    for (const Choice &c : choices)
        if (c.id == IDCANCEL)
            box.setEscapeButton(c.button);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    for (const Choice &c : choices)
        if (clicked && clicked == box.button(c.button))
            return c.id;
    return IDCANCEL;
}

int MessageBoxButtons(HWND owner, const char *text, const char *caption, UINT icon, const MessageBoxButton *buttons,
                      int count, int defaultId, int escapeId)
{
    QMessageBox box(OwnerWidget(owner));
    PrepareBox(box, text, caption, icon);
    std::vector<std::pair<QPushButton *, int>> made;
    for (int i = 0; i < count; ++i) {
        QPushButton *b = box.addButton(GbkToUnicode(buttons[i].label ? buttons[i].label : ""), QMessageBox::ActionRole);
        made.emplace_back(b, buttons[i].id);
        if (buttons[i].id == defaultId)
            box.setDefaultButton(b);
        if (buttons[i].id == escapeId)
            box.setEscapeButton(b);
    }
    box.exec();
    for (const auto &[b, id] : made)
        if (box.clickedButton() == b)
            return id;
    return escapeId;
}
