// The list's interaction with the user, laid over its widgets from outside:
// an event filter for keys, double-clicks and tips, and a delegate that dims
// rows before the list's own delegate draws them.
#include "platform/list_interaction.h"

#include "platform/gbk.h"
#include "platform/internal.h"
#include "platform/qt_bridge.h"

#include <QAbstractItemModel>
#include <QContextMenuEvent>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeView>

namespace {

QTreeView *ViewOf(HWND list)
{
    if (!IsLiveWindow(list) || list->kind != WindowObject::Kind::List)
        return nullptr;
    return qobject_cast<QTreeView *>(WidgetOf(list));
}

// Draws dimmed rows with the disabled text colour, then lets the list's own
// delegate draw as always.
class DimmingDelegate : public QStyledItemDelegate {
public:
    DimmingDelegate(QAbstractItemDelegate *inner, QObject *parent) : QStyledItemDelegate(parent), inner_(inner) {}

    ListRowTest dimmed = nullptr;
    ListRowTint tinted = nullptr;

    // The text a tinted row gives, empty for any other row.
    QString TintOf(int row) const
    {
        const char *tip = tinted ? tinted(row) : nullptr;
        return tip && *tip ? GbkToUnicode(tip) : QString();
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (tinted && !(option.state & QStyle::State_Selected) && !TintOf(index.row()).isEmpty())
            painter->fillRect(option.rect, QColor(255, 226, 176));
        if (dimmed && dimmed(index.row())) {
            QStyleOptionViewItem o(option);
            const QColor grey = o.palette.color(QPalette::Disabled, QPalette::Text);
            o.palette.setColor(QPalette::Text, grey);
            o.palette.setColor(QPalette::WindowText, grey);
            inner_->paint(painter, o, index);
            return;
        }
        inner_->paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return inner_->sizeHint(option, index);
    }

private:
    QAbstractItemDelegate *inner_;
};

// Everything the interaction keeps for one list.
class ListInteraction : public QObject {
public:
    ListInteraction(HWND list, QTreeView *view)
        : QObject(view), list_(list), view_(view), viewport_(view->viewport()),
          headerViewport_(view->header()->viewport())
    {
        setObjectName(QStringLiteral("quorvel-list-interaction"));
    }

    static ListInteraction *Of(HWND list)
    {
        QTreeView *view = ViewOf(list);
        if (!view)
            return nullptr;
        // Found by name: the class has no meta-object of its own to cast by.
        if (QObject *e =
                view->findChild<QObject *>(QStringLiteral("quorvel-list-interaction"), Qt::FindDirectChildrenOnly))
            return static_cast<ListInteraction *>(e);
        auto *e = new ListInteraction(list, view);
        view->viewport()->installEventFilter(e);
        view->header()->viewport()->installEventFilter(e);
        return e;
    }

    void ReportInput()
    {
        if (reporting_)
            return;
        reporting_ = true;
        view_->installEventFilter(this);
    }

    void SetDimmed(ListRowTest test, const QString &tip)
    {
        Delegate()->dimmed = test;
        dimTip_ = tip;
        view_->viewport()->update();
    }

    void SetTinted(ListRowTint tint)
    {
        Delegate()->tinted = tint;
        view_->viewport()->update();
    }

    QHash<int, QString> columnTips;

protected:
    // Compares the watched widgets by the pointers kept at the start: while
    // the list is being destroyed its parts may no longer be asked.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object == view_)
            return ViewEvent(event);
        if (object == viewport_)
            return ViewportEvent(event);
        if (object == headerViewport_ && event->type() == QEvent::ToolTip)
            return HeaderTip(static_cast<QHelpEvent *>(event));
        return false;
    }

private:
    HWND list_;
    QTreeView *view_;
    QObject *viewport_, *headerViewport_;
    bool reporting_ = false;
    DimmingDelegate *delegate_ = nullptr;
    QString dimTip_;

    DimmingDelegate *Delegate()
    {
        if (!delegate_) {
            delegate_ = new DimmingDelegate(view_->itemDelegate(), view_);
            view_->setItemDelegate(delegate_);
            // A change of some cells can change whether their row is dimmed
            // or tinted, so the visible rows are drawn again whole, not only
            // the changed cells. The viewport is repainted once for any
            // number of changes; asking where each changed row lies would
            // lay out every row each time, quadratic while a long table is
            // filled.
            connect(view_->model(), &QAbstractItemModel::dataChanged, view_->viewport(), qOverload<>(&QWidget::update));
        }
        return delegate_;
    }

    // Sends a notification; TRUE when the dialog acted on it.
    LRESULT Send(NotifyHeader &header) { return IsLiveWindow(list_) ? list_->NotifyDialog(header) : 0; }

    void AskForMenu()
    {
        if (IsLiveWindow(list_) && list_->dialog && list_->dialog->Live())
            SendMessage(list_->dialog, WM_CONTEXTMENU, WPARAM(list_), LPARAM(-1));
    }

    bool ViewEvent(QEvent *event)
    {
        if (event->type() == QEvent::ContextMenu) {
            if (static_cast<QContextMenuEvent *>(event)->reason() != QContextMenuEvent::Keyboard)
                return false;
            AskForMenu();
            return true;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if (k->key() == Qt::Key_Menu || (k->key() == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
            AskForMenu();
            return true;
        }
        int key = 0;
        if (k->key() == Qt::Key_Delete && mods == Qt::NoModifier)
            key = VK_DELETE;
        else if (k->matches(QKeySequence::Copy))
            key = VK_C;
        if (!key)
            return false;
        ListKeyNotify n{};
        n.header.code = LVN_KEYDOWN;
        n.key = key;
        n.modifiers = (mods & Qt::ControlModifier ? KEY_CONTROL : 0u) | (mods & Qt::ShiftModifier ? KEY_SHIFT : 0u) |
                      (mods & Qt::AltModifier ? KEY_ALT : 0u);
        Send(n.header);
        // A copy the dialog does not make is not made by the list either:
        // one cell on the clipboard is never the table's copy.
        return true;
    }

    bool ViewportEvent(QEvent *event)
    {
        if (reporting_ && event->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            const QModelIndex i = view_->indexAt(at);
            ListNotify n{};
            n.header.code = NM_DBLCLK;
            n.item = i.isValid() ? i.row() : -1;
            n.subItem = i.isValid() ? i.column() : 0;
            n.point = POINT{at.x(), at.y()};
            Send(n.header);
            return false;
        }
        if (event->type() == QEvent::ToolTip)
            return CellTip(static_cast<QHelpEvent *>(event));
        return false;
    }

    // A cell whose text does not fit shows it whole; a dimmed row says why.
    bool CellTip(QHelpEvent *help)
    {
        const QModelIndex i = view_->indexAt(help->pos());
        QStringList lines;
        if (i.isValid()) {
            const QString text = i.data(Qt::DisplayRole).toString();
            const QRect cell = view_->visualRect(i);
            // The room the style leaves for text inside a cell.
            const int margin = view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1;
            if (!text.isEmpty() && view_->fontMetrics().horizontalAdvance(text) > cell.width() - 2 * margin)
                lines << text;
            if (delegate_ && delegate_->dimmed && delegate_->dimmed(i.row()) && !dimTip_.isEmpty())
                lines << dimTip_;
            if (delegate_)
                if (const QString tint = delegate_->TintOf(i.row()); !tint.isEmpty())
                    lines << tint;
        }
        if (lines.isEmpty()) {
            QToolTip::hideText();
            help->ignore();
            return true;
        }
        QToolTip::showText(help->globalPos(), lines.join(QLatin1Char('\n')), view_->viewport(), view_->visualRect(i));
        return true;
    }

    bool HeaderTip(QHelpEvent *help)
    {
        const int column = view_->header()->logicalIndexAt(help->pos());
        const QString tip = columnTips.value(column);
        if (column < 0 || tip.isEmpty()) {
            QToolTip::hideText();
            help->ignore();
            return true;
        }
        QToolTip::showText(help->globalPos(), tip, view_->header()->viewport());
        return true;
    }
};

} // namespace

void ReportListInput(HWND list)
{
    if (ListInteraction *e = ListInteraction::Of(list))
        e->ReportInput();
}

void SetListSortArrow(HWND list, int column, bool ascending)
{
    QTreeView *view = ViewOf(list);
    if (!view)
        return;
    QHeaderView *header = view->header();
    if (column < 0) {
        header->setSortIndicatorShown(false);
        return;
    }
    header->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    header->setSortIndicatorShown(true);
}

void SetListDimmedRows(HWND list, ListRowTest dimmed, const char *tip)
{
    if (ListInteraction *e = ListInteraction::Of(list))
        e->SetDimmed(dimmed, GbkToUnicode(tip ? tip : ""));
}

void SetListTintedRows(HWND list, ListRowTint tint)
{
    if (ListInteraction *e = ListInteraction::Of(list))
        e->SetTinted(tint);
}

void SetListColumnTip(HWND list, int column, const char *tip)
{
    if (ListInteraction *e = ListInteraction::Of(list))
        e->columnTips[column] = GbkToUnicode(tip ? tip : "");
}

BOOL GetListRowRect(HWND list, int row, RECT *rect)
{
    QTreeView *view = ViewOf(list);
    if (!view || !rect || row < 0 || row >= view->model()->rowCount())
        return FALSE;
    const QModelIndex first = view->model()->index(row, 0);
    QRect r = view->visualRect(first);
    r.setLeft(0);
    r.setRight(view->viewport()->width() - 1);
    r = r.intersected(view->viewport()->rect());
    if (r.isEmpty())
        r = QRect(0, 0, view->viewport()->width(), 0);
    const QPoint topLeft = view->viewport()->mapToGlobal(r.topLeft());
    *rect = RECT{topLeft.x(), topLeft.y(), topLeft.x() + r.width(), topLeft.y() + r.height()};
    return TRUE;
}
