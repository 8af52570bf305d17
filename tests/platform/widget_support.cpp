// Typing, keys, settling the event loop and answering modal boxes.
#include "tests/platform/widget_support.h"

#include "platform/gbk.h"
#include "platform/qt_bridge.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

void TypeText(QWidget *widget, const std::string &gbk)
{
    const QString text = GbkToUnicode(gbk);
    for (QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(widget, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void PressKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(widget, Qt::Key(key), modifiers);
}

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void WhenModalAppearsOver(HWND ignored, std::function<void(QWidget *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action, ignored] {
        QWidget *modal = QApplication::activePopupWidget();
        if (!modal) {
            modal = QApplication::activeModalWidget();
            if (!modal || (ignored && WindowOf(modal) == ignored))
                return;
        }
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

QString Screen(const std::string &gbk) { return GbkToUnicode(gbk); }
