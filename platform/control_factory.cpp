// Builds a dialog's controls from their templates, placed in dialog units.
#include "platform/internal.h"

#include <QVariant>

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
    const QRect area = dialog->units.ToPixels(t.x, t.y, t.cx, t.cy);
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
