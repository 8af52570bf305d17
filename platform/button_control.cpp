// Push buttons and group boxes.
#include "platform/internal.h"

#include <QGroupBox>
#include <QPushButton>

namespace {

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

} // namespace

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

namespace {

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

} // namespace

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
