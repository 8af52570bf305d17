// The controls of a dialog: edit fields, push buttons, group boxes, statics,
// the report-view list and the tooltip control.
#include "platform/gbk.h"
#include "platform/internal.h"
#include "platform/qt_bridge.h"
#include "platform/tooltip.h"

#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTreeView>

#include <algorithm>
#include <numeric>

namespace {

std::size_t GbkBytes(const QString &text)
{
    return UnicodeToGbk(text).size();
}

// ---- Edit fields ------------------------------------------------------------------

struct EditObject : WindowObject {
    EditObject() : WindowObject(Kind::Edit) {}

    QLineEdit *line = nullptr;
    QPlainTextEdit *multi = nullptr;
    std::size_t limit = 0;        // typing limit in GBK bytes, 0: none
    bool focusNoticed = false;
    QString last;                 // the text as of the last notification

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case EM_LIMITTEXT:
            limit = std::size_t(wParam);
            return 0;
        case EM_SETREADONLY:
            if (line)
                line->setReadOnly(wParam != 0);
            if (multi)
                multi->setReadOnly(wParam != 0);
            return TRUE;
        default:
            return WindowObject::Handle(message, wParam, lParam);
        }
    }

    // A multi-line field breaks its lines at CR LF; a line feed on its own
    // is no line break and shows as nothing (the text keeps it).
    QString ToScreen(const std::string &text) const override
    {
        if (!multi)
            return GbkToUnicode(text);
        QString s = GbkToUnicode(text);
        for (qsizetype i = s.size(); i-- > 0;)
            if (s[i] == QChar('\n') && (i == 0 || s[i - 1] != QChar('\r')))
                s.remove(i, 1);
        return ScreenLines(s);
    }

    std::string FromScreen(const QString &text) const override
    {
        if (!multi)
            return UnicodeToGbk(text);
        QString s = text;
        s.replace(QChar('\n'), QStringLiteral("\r\n"));
        return UnicodeToGbk(s);
    }

    QString ScreenText() const override
    {
        if (line)
            return line->text();
        if (multi)
            return multi->toPlainText();
        return shown;
    }

    void PutOnScreen(const QString &text) override
    {
        if (line) {
            const QSignalBlocker block(line);
            line->setText(text);
            line->setCursorPosition(0);
        } else if (multi) {
            const QSignalBlocker block(multi);
            multi->setPlainText(text);
        }
        last = text;
    }

    // A text set by the program reports like typing, even when unchanged and
    // while the field is disabled.
    void TextWasSet() override
    {
        Notify(EN_UPDATE);
        Notify(EN_CHANGE);
    }

    // Typing that would pass the limit keeps only what fits of the inserted
    // text (whole characters) and reports the limit.
    void Typed()
    {
        QString now = ScreenText();
        if (line && limit > 0 && GbkBytes(now) > limit) {
            const qsizetype common = std::min(now.size(), last.size());
            qsizetype prefix = 0;
            while (prefix < common && now[prefix] == last[prefix])
                ++prefix;
            qsizetype suffix = 0;
            while (suffix < common - prefix && now[now.size() - 1 - suffix] == last[last.size() - 1 - suffix])
                ++suffix;
            const QString head = now.left(prefix), tail = now.right(suffix);
            const QString inserted = now.mid(prefix, now.size() - prefix - suffix);
            long long room = (long long)limit - (long long)GbkBytes(head) - (long long)GbkBytes(tail);
            QString kept;
            for (qsizetype i = 0; i < inserted.size();) {
                const qsizetype n = (inserted[i].isHighSurrogate() && i + 1 < inserted.size()) ? 2 : 1;
                const QString ch = inserted.mid(i, n);
                const long long size = (long long)GbkBytes(ch);
                if (size > room)
                    break;
                room -= size;
                kept += ch;
                i += n;
            }
            if (kept.size() != inserted.size()) {
                now = head + kept + tail;
                {
                    const QSignalBlocker block(line);
                    line->setText(now);
                    line->setCursorPosition(int(prefix + kept.size()));
                }
                Notify(EN_MAXTEXT);
            }
        }
        if (now != last) {
            last = now;
            Notify(EN_UPDATE);
            Notify(EN_CHANGE);
        }
    }

    void FocusGained()
    {
        if (!focusNoticed) {
            focusNoticed = true;
            Notify(EN_SETFOCUS);
        }
    }

    void FocusLost()
    {
        if (focusNoticed) {
            focusNoticed = false;
            Notify(EN_KILLFOCUS);
        }
    }

    void EnsureFocusNotice() override
    {
        if (widget && widget->window()->focusWidget() == widget)
            FocusGained();
    }
};

// Focus changes caused by a popup menu opening over the field are not real
// focus changes: the field keeps the keyboard once the menu closes.
bool RealFocusChange(const QFocusEvent *event)
{
    return event->reason() != Qt::PopupFocusReason;
}

class EditLine : public QLineEdit {
public:
    EditLine(EditObject *owner, QWidget *parent) : QLineEdit(parent), owner_(owner) {}

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        if (RealFocusChange(event))
            owner_->FocusGained();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QLineEdit::focusOutEvent(event);
        if (RealFocusChange(event))
            owner_->FocusLost();
    }

private:
    EditObject *owner_;
};

class EditText : public QPlainTextEdit {
public:
    EditText(EditObject *owner, QWidget *parent) : QPlainTextEdit(parent), owner_(owner) {}

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QPlainTextEdit::focusInEvent(event);
        if (RealFocusChange(event))
            owner_->FocusGained();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QPlainTextEdit::focusOutEvent(event);
        if (RealFocusChange(event))
            owner_->FocusLost();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // A field that wants Enter keeps it, also when it is read-only.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (owner_->style & ES_WANTRETURN)) {
            if (!isReadOnly())
                QPlainTextEdit::keyPressEvent(event);
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

private:
    EditObject *owner_;
};

WindowObject *MakeEdit(QWidget *parent, const ControlTemplate &t)
{
    auto *e = new EditObject;
    if (t.style & ES_MULTILINE) {
        auto *w = new EditText(e, parent);
        w->setLineWrapMode((t.style & (WS_HSCROLL | ES_AUTOHSCROLL)) ? QPlainTextEdit::NoWrap
                                                                       : QPlainTextEdit::WidgetWidth);
        w->setVerticalScrollBarPolicy((t.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        w->setTabChangesFocus(true);
        w->setReadOnly(t.style & ES_READONLY);
        QObject::connect(w, &QPlainTextEdit::textChanged, [e] { e->Typed(); });
        e->multi = w;
        e->widget = w;
    } else {
        auto *w = new EditLine(e, parent);
        w->setReadOnly(t.style & ES_READONLY);
        w->setFrame(t.style & WS_BORDER);
        QObject::connect(w, &QLineEdit::textEdited, [e](const QString &) { e->Typed(); });
        e->line = w;
        e->widget = w;
    }
    return e;
}

// ---- Buttons and group boxes ----------------------------------------------------

struct ButtonObject : WindowObject {
    ButtonObject() : WindowObject(Kind::Button) {}
    QPushButton *button = nullptr;

    QString ScreenText() const override { return button ? button->text() : shown; }
    void PutOnScreen(const QString &text) override
    {
        if (button)
            button->setText(text);
    }
};

WindowObject *MakeButton(QWidget *parent, const ControlTemplate &t)
{
    auto *b = new ButtonObject;
    auto *w = new QPushButton(parent);
    w->setAutoDefault(false);
    w->setDefault((t.style & 0xF) == BS_DEFPUSHBUTTON);
    QObject::connect(w, &QPushButton::clicked, [b] { b->Notify(BN_CLICKED); });
    b->button = w;
    b->widget = w;
    return b;
}

struct GroupBoxObject : WindowObject {
    GroupBoxObject() : WindowObject(Kind::GroupBox) {}
    QGroupBox *box = nullptr;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return message == WM_NCHITTEST ? HTTRANSPARENT : WindowObject::Handle(message, wParam, lParam);
    }

    QString ScreenText() const override { return box ? box->title() : shown; }
    void PutOnScreen(const QString &text) override
    {
        if (box)
            box->setTitle(text);
    }
};

WindowObject *MakeGroupBox(QWidget *parent, const ControlTemplate &)
{
    auto *g = new GroupBoxObject;
    auto *w = new QGroupBox(parent);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setFocusPolicy(Qt::NoFocus);
    g->box = w;
    g->widget = w;
    return g;
}

// ---- Statics ------------------------------------------------------------------

struct StaticObject : WindowObject {
    StaticObject() : WindowObject(Kind::Static) {}
    QLabel *label = nullptr;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_NCHITTEST:
            return (style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
        case WM_LBUTTONUP:
            if (style & SS_NOTIFY)
                Notify(STN_CLICKED);
            return 0;
        default:
            return WindowObject::Handle(message, wParam, lParam);
        }
    }

    QString ToScreen(const std::string &text) const override { return ScreenLines(GbkToUnicode(text)); }
    void PutOnScreen(const QString &text) override
    {
        if (label && (style & SS_TYPEMASK) <= SS_RIGHT)
            label->setText(text);
    }
    QString ScreenText() const override { return shown; }

    // The mouse reaches the static only when its hit test says so.
    bool TakesMouse() { return SendMessage(this, WM_NCHITTEST, 0, 0) != HTTRANSPARENT; }
};

LPARAM PointParam(const QPoint &p)
{
    return MAKELPARAM(unsigned(p.x()), unsigned(p.y()));
}

class StaticLabel : public QLabel {
public:
    StaticLabel(StaticObject *owner, QWidget *parent) : QLabel(parent), owner_(owner) { setMouseTracking(true); }

    void SendCursor()
    {
        CursorTarget = this;
        SendMessage(owner_, WM_SETCURSOR, WPARAM(owner_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        CursorTarget = nullptr;
    }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::Enter && IsLiveWindow(owner_) && owner_->TakesMouse())
            SendCursor();
        return QLabel::event(e);
    }

    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (!owner_->TakesMouse()) {
            unsetCursor();
            e->ignore();
            return;
        }
        SendCursor();
        SendMessage(owner_, WM_MOUSEMOVE, 0, PointParam(e->position().toPoint()));
        e->accept();
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        if (!owner_->TakesMouse()) {
            e->ignore();
            return;
        }
        if (e->button() == Qt::LeftButton)
            SendMessage(owner_, WM_LBUTTONDOWN, 0, PointParam(e->position().toPoint()));
        e->accept();
    }

    // The left button's release message comes from the dialog's mouse
    // routing, which knows where the press went.
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (!owner_->TakesMouse()) {
            e->ignore();
            return;
        }
        e->accept();
    }

    // The dialog may choose the colours and the font of a text static.
    void paintEvent(QPaintEvent *e) override
    {
        const DWORD type = owner_->style & SS_TYPEMASK;
        if (type > SS_RIGHT || !owner_->dialog || !owner_->dialog->Live()) {
            QLabel::paintEvent(e);
            return;
        }
        DrawingContext dc;
        dc.font = font();
        const LRESULT brush = SendMessage(owner_->dialog, WM_CTLCOLORSTATIC, WPARAM(&dc), LPARAM(owner_));
        if (!brush) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter painter(this);
        auto *b = reinterpret_cast<GdiObject *>(brush);
        if (!(b->kind == GdiObject::Kind::Brush && b->stock))
            painter.fillRect(rect(), palette().window());
        painter.setFont(dc.font);
        const int flags = int(alignment()) | Qt::TextWordWrap;
        const QRect area = contentsRect();
        if (dc.backSet)
            painter.fillRect(painter.boundingRect(area, flags, text()), ColourOf(dc.backColour));
        painter.setPen(dc.textSet ? ColourOf(dc.textColour) : palette().windowText().color());
        painter.drawText(area, flags, text());
    }

private:
    StaticObject *owner_;
};

WindowObject *MakeStatic(QWidget *parent, const ControlTemplate &t)
{
    auto *s = new StaticObject;
    auto *w = new StaticLabel(s, parent);
    w->setTextFormat(Qt::PlainText);
    w->setFocusPolicy(Qt::NoFocus);
    const DWORD type = t.style & SS_TYPEMASK;
    if (type == SS_ICON) {
        if (HICON icon = LoadIcon(GetModuleHandle(nullptr), t.image)) {
            w->setPixmap(icon->pixmap);
            w->resize(icon->pixmap.size());   // an icon static takes the icon's own size
        }
        w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    } else if (type == SS_ETCHEDHORZ) {
        w->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        w->setFixedHeight(2);
    } else {
        const Qt::Alignment horizontal = type == SS_CENTER ? Qt::AlignHCenter
                                         : type == SS_RIGHT ? Qt::AlignRight
                                                            : Qt::AlignLeft;
        w->setAlignment(horizontal | Qt::AlignTop);
        w->setWordWrap(true);
    }
    s->label = w;
    s->widget = w;
    return s;
}

// ---- The list control ------------------------------------------------------------

struct Cell {
    std::string bytes;
    mutable QString screen;
    mutable bool decoded = true;
};

struct Row {
    std::vector<Cell> cells;
    std::int32_t value = 0;
};

struct Column {
    QString title;
    std::string titleBytes;
    int format = LVCFMT_LEFT;
};

Qt::Alignment AlignmentOf(int format)
{
    switch (format & 0x3) {
    case LVCFMT_RIGHT:
        return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

class RowModel : public QAbstractTableModel {
public:
    std::vector<Column> columns;
    std::vector<Row> rows;

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(columns.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || std::size_t(index.row()) >= rows.size() || std::size_t(index.column()) >= columns.size())
            return {};
        if (role == Qt::DisplayRole) {
            const Cell &c = rows[std::size_t(index.row())].cells[std::size_t(index.column())];
            if (!c.decoded) {
                c.screen = GbkToUnicode(c.bytes);
                c.decoded = true;
            }
            return c.screen;
        }
        if (role == Qt::TextAlignmentRole)
            return QVariant(AlignmentOf(columns[std::size_t(index.column())].format));
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || std::size_t(section) >= columns.size())
            return {};
        if (role == Qt::DisplayRole)
            return columns[std::size_t(section)].title;
        if (role == Qt::TextAlignmentRole)
            return QVariant(AlignmentOf(columns[std::size_t(section)].format));
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    void InsertColumn(int position, const Column &column)
    {
        beginInsertColumns(QModelIndex(), position, position);
        columns.insert(columns.begin() + position, column);
        for (Row &r : rows)
            r.cells.insert(r.cells.begin() + position, Cell{});
        endInsertColumns();
    }

    void InsertRow(int position)
    {
        beginInsertRows(QModelIndex(), position, position);
        Row r;
        r.cells.resize(columns.size());
        rows.insert(rows.begin() + position, std::move(r));
        endInsertRows();
    }

    void RemoveRow(int position)
    {
        beginRemoveRows(QModelIndex(), position, position);
        rows.erase(rows.begin() + position);
        endRemoveRows();
    }

    void RemoveAll()
    {
        beginResetModel();
        rows.clear();
        endResetModel();
    }

    void SetCell(int row, int column, const char *text)
    {
        Cell &c = rows[std::size_t(row)].cells[std::size_t(column)];
        c.bytes = text ? text : "";
        c.decoded = false;
        const QModelIndex i = index(row, column);
        emit dataChanged(i, i, {Qt::DisplayRole});
    }

    // Puts the rows in the order given (order[k] is the old position of the
    // row that goes to position k); selections follow their rows.
    void Reorder(const std::vector<int> &order)
    {
        emit layoutAboutToBeChanged();
        std::vector<Row> moved;
        moved.reserve(rows.size());
        std::vector<int> newPosition(rows.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            moved.push_back(std::move(rows[std::size_t(order[k])]));
            newPosition[std::size_t(order[k])] = int(k);
        }
        rows = std::move(moved);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &i : before)
            after.append(index(newPosition[std::size_t(i.row())], i.column()));
        changePersistentIndexList(before, after);
        emit layoutChanged();
    }
};

struct ListObject;

// Draws the selection only while the list has the keyboard focus, and only in
// the first column unless whole rows are selected.
class ListDelegate : public QStyledItemDelegate {
public:
    ListDelegate(ListObject *owner, QObject *parent) : QStyledItemDelegate(parent), owner_(owner) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    ListObject *owner_;
};

class ListView : public QTreeView {
public:
    ListView(ListObject *owner, QWidget *parent) : QTreeView(parent), owner_(owner) {}

protected:
    void focusInEvent(QFocusEvent *e) override
    {
        QTreeView::focusInEvent(e);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        QTreeView::focusOutEvent(e);
        viewport()->update();
    }
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    ListObject *owner_;
};

struct ListObject : WindowObject {
    ListObject() : WindowObject(Kind::List) {}

    ListView *view = nullptr;
    RowModel *model = nullptr;
    DWORD listStyles = 0;   // LVS_EX_*

    int Count() const { return int(model->rows.size()); }
    bool ValidRow(int row) const { return row >= 0 && row < Count(); }
    bool Selected(int row) const { return view->selectionModel()->isRowSelected(row, QModelIndex()); }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case LVM_GETITEMCOUNT:
            return Count();
        case LVM_INSERTCOLUMN: {
            const auto *c = reinterpret_cast<const ListColumn *>(lParam);
            if (!c)
                return -1;
            const int position = std::clamp(int(wParam), 0, int(model->columns.size()));
            Column column;
            if (c->mask & LVCF_TEXT) {
                column.titleBytes = c->text ? c->text : "";
                column.title = GbkToUnicode(column.titleBytes);
            }
            if (c->mask & LVCF_FMT)
                column.format = c->format;
            model->InsertColumn(position, column);
            if (c->mask & LVCF_WIDTH)
                view->setColumnWidth(position, c->width);
            return position;
        }
        case LVM_INSERTITEM: {
            const auto *item = reinterpret_cast<const ListItem *>(lParam);
            if (!item || item->subItem != 0 || model->columns.empty())
                return -1;
            const int position = std::clamp(item->item, 0, Count());
            model->InsertRow(position);
            if (item->mask & LVIF_TEXT)
                model->SetCell(position, 0, item->text);
            if (item->mask & LVIF_PARAM)
                model->rows[std::size_t(position)].value = std::int32_t(item->itemValue);
            if (item->mask & LVIF_STATE)
                SetState(position, item->state, item->stateMask);
            return position;
        }
        case LVM_SETITEM: {
            const auto *item = reinterpret_cast<const ListItem *>(lParam);
            if (!item || !ValidRow(item->item) || item->subItem < 0 ||
                std::size_t(item->subItem) >= model->columns.size())
                return FALSE;
            if (item->mask & LVIF_TEXT)
                model->SetCell(item->item, item->subItem, item->text);
            if ((item->mask & LVIF_PARAM) && item->subItem == 0)
                model->rows[std::size_t(item->item)].value = std::int32_t(item->itemValue);
            if ((item->mask & LVIF_STATE) && item->subItem == 0)
                SetState(item->item, item->state, item->stateMask);
            return TRUE;
        }
        case LVM_GETITEMTEXT: {
            auto *item = reinterpret_cast<ListItem *>(lParam);
            const int row = int(wParam);
            if (!item)
                return 0;
            if (!ValidRow(row) || item->subItem < 0 || std::size_t(item->subItem) >= model->columns.size())
                return CopyTextOut("", item->text, item->textMax);
            return CopyTextOut(model->rows[std::size_t(row)].cells[std::size_t(item->subItem)].bytes, item->text,
                               item->textMax);
        }
        case LVM_GETITEMPARAM:
            return ValidRow(int(wParam)) ? LRESULT(model->rows[wParam].value) : 0;
        case LVM_DELETEITEM:
            if (!ValidRow(int(wParam)))
                return FALSE;
            model->RemoveRow(int(wParam));
            return TRUE;
        case LVM_DELETEALLITEMS:
            model->RemoveAll();
            return TRUE;
        case LVM_GETNEXTITEM: {
            const int start = int(std::intptr_t(wParam));
            for (int r = std::max(start + 1, 0); r < Count(); ++r)
                if (!(lParam & LVNI_SELECTED) || Selected(r))
                    return r;
            return -1;
        }
        case LVM_GETSELECTEDCOUNT: {
            int n = 0;
            for (int r = 0; r < Count(); ++r)
                n += Selected(r) ? 1 : 0;
            return n;
        }
        case LVM_SETITEMSTATE: {
            const auto *item = reinterpret_cast<const ListItem *>(lParam);
            if (!item)
                return FALSE;
            const int row = int(std::intptr_t(wParam));
            if (row == -1) {
                for (int r = 0; r < Count(); ++r)
                    SetState(r, item->state, item->stateMask);
                return TRUE;
            }
            if (!ValidRow(row))
                return FALSE;
            SetState(row, item->state, item->stateMask);
            return TRUE;
        }
        case LVM_GETITEMSTATE: {
            const int row = int(wParam);
            if (!ValidRow(row))
                return 0;
            UINT state = 0;
            if (Selected(row))
                state |= LVIS_SELECTED;
            if (view->currentIndex().isValid() && view->currentIndex().row() == row)
                state |= LVIS_FOCUSED;
            return LRESULT(state & UINT(lParam));
        }
        case LVM_SORTITEMS:
            return Sort(LPARAM(wParam), reinterpret_cast<ListCompare>(lParam));
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            const DWORD previous = listStyles;
            const DWORD mask = wParam ? DWORD(wParam) : ~DWORD(0);
            listStyles = (listStyles & ~mask) | (DWORD(lParam) & mask);
            view->setAllColumnsShowFocus(listStyles & LVS_EX_FULLROWSELECT);
            view->viewport()->update();
            return LRESULT(previous);
        }
        default:
            return WindowObject::Handle(message, wParam, lParam);
        }
    }

    void SetState(int row, UINT state, UINT mask)
    {
        const QModelIndex i = model->index(row, 0);
        if (mask & LVIS_SELECTED)
            view->selectionModel()->select(i, ((state & LVIS_SELECTED) ? QItemSelectionModel::Select
                                                                       : QItemSelectionModel::Deselect) |
                                                  QItemSelectionModel::Rows);
        if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
            view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    }

    // The comparisons run while every row stays where it is; the new order is
    // applied once it is decided.
    BOOL Sort(LPARAM parameter, ListCompare compare)
    {
        if (!compare)
            return FALSE;
        std::vector<int> order(model->rows.size());
        std::iota(order.begin(), order.end(), 0);
        std::vector<LPARAM> values(model->rows.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = model->rows[i].value;
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return compare(values[std::size_t(a)], values[std::size_t(b)], parameter) < 0; });
        model->Reorder(order);
        return TRUE;
    }

    void HeaderClicked(int column)
    {
        ListNotify n{};
        n.header.code = LVN_COLUMNCLICK;
        n.item = -1;
        n.subItem = column;
        NotifyDialog(n.header);
    }

    void RightClicked(const QPoint &at)
    {
        ListNotify n{};
        n.header.code = NM_RCLICK;
        const QModelIndex i = view->indexAt(at);
        n.item = i.isValid() ? i.row() : -1;
        n.subItem = i.isValid() ? i.column() : 0;
        n.point = POINT{at.x(), at.y()};
        NotifyDialog(n.header);
    }
};

void ListDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!owner_->view->hasFocus())
        option->state &= ~QStyle::State_Selected;
    if (!(owner_->listStyles & LVS_EX_FULLROWSELECT) && index.column() != 0)
        option->state &= ~QStyle::State_Selected;
}

void ListView::contextMenuEvent(QContextMenuEvent *e)
{
    if (e->reason() == QContextMenuEvent::Mouse)
        owner_->RightClicked(e->pos());
    e->accept();
}

WindowObject *MakeList(QWidget *parent, const ControlTemplate &)
{
    auto *l = new ListObject;
    auto *view = new ListView(l, parent);
    auto *model = new RowModel;
    model->setParent(view);
    view->setModel(model);
    view->setItemDelegate(new ListDelegate(l, view));
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setSortingEnabled(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QHeaderView *header = view->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setContextMenuPolicy(Qt::PreventContextMenu);
    QObject::connect(header, &QHeaderView::sectionClicked, [l](int column) { l->HeaderClicked(column); });
    l->view = view;
    l->model = model;
    l->widget = view;
    return l;
}

// ---- Tooltips -------------------------------------------------------------------

struct ToolTipObject : WindowObject {
    ToolTipObject() : WindowObject(Kind::ToolTip) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const auto *info = reinterpret_cast<const ToolInfo *>(lParam);
        switch (message) {
        case TTM_ADDTOOL: {
            if (!info || !(info->flags & TTF_IDISHWND))
                return FALSE;
            QWidget *tool = WidgetOf(reinterpret_cast<HWND>(info->id));
            if (!tool)
                return FALSE;
            QString tip = GbkToUnicode(info->text ? info->text : "");
            if (Qt::mightBeRichText(tip))
                tip = QStringLiteral("<p>") + tip.toHtmlEscaped() + QStringLiteral("</p>");
            tool->setToolTip(tip);
            return TRUE;
        }
        case TTM_DELTOOL:
            if (info)
                if (QWidget *tool = WidgetOf(reinterpret_cast<HWND>(info->id)))
                    tool->setToolTip(QString());
            return 0;
        default:
            return WindowObject::Handle(message, wParam, lParam);
        }
    }
};

// The control under a point of the client area that takes mouse input, as
// the pointer finds it: the earliest control in creation order lies on top,
// and hidden, disabled and transparent controls let the pointer through.
WindowObject *ControlAt(DialogObject *d, const QPoint &clientPoint, const QPoint &globalPoint)
{
    for (WindowObject *c : d->children) {
        QWidget *w = c->widget;
        if (!w || !w->isVisible() || !w->isEnabled() || !w->geometry().contains(clientPoint))
            continue;
        if (SendMessage(c, WM_NCHITTEST, 0, PointParam(globalPoint)) != HTTRANSPARENT)
            return c;
    }
    return nullptr;
}

DialogObject *DialogOfWidget(const QWidget *widget)
{
    HWND window = WindowOf(widget);
    if (!window)
        return nullptr;
    if (window->kind == WindowObject::Kind::Dialog)
        return static_cast<DialogObject *>(window);
    return window->dialog;
}

// Gives the left button to controls as the desktop does. An input control
// (a button, an edit, the list) that takes a press keeps the mouse until the
// release: the release is reported to it, in its own coordinates, wherever
// the pointer is then. After a press on the dialog itself (its background),
// on a static, or on a control that lets the mouse through, the release goes
// to the control under the pointer. Qt delivers
// the button's own events (a push button clicks, an edit selects); this
// adds the release message for statics, which is all the dialogs read.
//
// An application filter sees a mouse event once for each widget it is
// offered to on its way up to the window; each press sets the state afresh
// and the first sight of the release ends it.
class MouseRouter : public QObject {
public:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease)
            return false;
        if (!object->isWidgetType() || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        auto *widget = static_cast<QWidget *>(object);
        DialogObject *d = DialogOfWidget(widget);
        if (!d || !d->Live() || !d->client)
            return false;
        const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        const bool inClient = widget == d->client || d->client->isAncestorOf(widget);
        if (type != QEvent::MouseButtonRelease) {
            if (inClient) {
                d->mouseDown = true;
                // Statics, links included, do not hold on to the mouse: the
                // release after a press on one goes to whatever is under the
                // pointer then, so dragging off a link opens nothing.
                WindowObject *pressed = ControlAt(d, d->client->mapFromGlobal(global), global);
                d->mouseOwner = pressed && pressed->kind != WindowObject::Kind::Static ? pressed : nullptr;
            } else if (!widget->isAncestorOf(d->client)) {
                d->mouseDown = false;   // the menu bar or the frame: none of ours
                d->mouseOwner = nullptr;
            }
            return false;
        }
        if (!inClient || !d->mouseDown)
            return false;
        HWND owner = d->mouseOwner;
        d->mouseDown = false;
        d->mouseOwner = nullptr;
        HWND target = owner ? owner : ControlAt(d, d->client->mapFromGlobal(global), global);
        if (IsLiveWindow(target) && target->kind == WindowObject::Kind::Static && target->widget)
            SendMessage(target, WM_LBUTTONUP, 0, PointParam(target->widget->mapFromGlobal(global)));
        return false;
    }
};

} // namespace

QWidget *MakeClientArea(QWidget *parent)
{
    static MouseRouter *router = nullptr;
    if (!router) {
        router = new MouseRouter;
        QCoreApplication::instance()->installEventFilter(router);
    }
    return new QWidget(parent);
}

WindowObject *CreateControl(DialogObject *dialog, const ControlTemplate &t)
{
    const QByteArray cls(t.className ? t.className : "");
    QWidget *parent = dialog->client;
    WindowObject *c = nullptr;
    if (cls.compare(WC_EDIT, Qt::CaseInsensitive) == 0)
        c = MakeEdit(parent, t);
    else if (cls.compare(WC_BUTTON, Qt::CaseInsensitive) == 0)
        c = (t.style & 0xF) == BS_GROUPBOX ? MakeGroupBox(parent, t) : MakeButton(parent, t);
    else if (cls.compare(WC_STATIC, Qt::CaseInsensitive) == 0)
        c = MakeStatic(parent, t);
    else if (cls.compare(WC_LISTVIEW, Qt::CaseInsensitive) == 0)
        c = MakeList(parent, t);
    if (!c)
        return nullptr;
    c->dialog = dialog;
    c->id = t.id;
    c->style = t.style;
    c->exStyle = t.exStyle;
    QWidget *w = c->widget;
    w->setProperty(WindowProperty, QVariant::fromValue<quintptr>(quintptr(c)));
    const QRect area(MulDiv(t.x, dialog->baseX, 4), MulDiv(t.y, dialog->baseY, 8), MulDiv(t.cx, dialog->baseX, 4),
                     MulDiv(t.cy, dialog->baseY, 8));
    if ((t.style & SS_TYPEMASK) == SS_ICON && c->kind == WindowObject::Kind::Static)
        w->move(area.topLeft());
    else if ((t.style & SS_TYPEMASK) == SS_ETCHEDHORZ && c->kind == WindowObject::Kind::Static)
        w->setGeometry(area.x(), area.y(), area.width(), 2);
    else
        w->setGeometry(area);
    if (c->kind == WindowObject::Kind::Edit || c->kind == WindowObject::Kind::List ||
        c->kind == WindowObject::Kind::Button)
        w->setFocusPolicy((t.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    if (t.style & WS_DISABLED)
        w->setEnabled(false);
    if (!(t.style & WS_VISIBLE))
        w->hide();
    // Setting the template's text before the dialog procedure runs reports
    // to nobody: the dialog is not live for notifications until it exists.
    if (t.text && *t.text) {
        c->bytes = t.text;
        c->shown = c->ToScreen(c->bytes);
        c->PutOnScreen(c->shown);
    }
    return c;
}

WindowObject *CreateToolTip(HWND owner, DWORD style)
{
    auto *t = new ToolTipObject;
    t->style = style;
    if (QWidget *w = WidgetOf(owner)) {
        if (style & TTS_ALWAYSTIP)
            w->window()->setAttribute(Qt::WA_AlwaysShowToolTips);
        // The tooltip control is owned by the dialog (not one of its
        // controls) and lives as long as it.
        if (owner->kind == WindowObject::Kind::Dialog)
            static_cast<DialogObject *>(owner)->owned.push_back(t);
    }
    return t;
}
