// The pointing view's sun page: the day whose sun path it shows, the lines
// of the sun's alignments and outages, and the dish's diameter and band.
#include "platform/pointing_internal.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>

QWidget *BuildSunBox(PointingWindowObject *object, QWidget *window)
{
    auto *box = new QWidget(window);
    object->sunDate = new QDateEdit(QDate::currentDate(), box);
    object->sunDate->setCalendarPopup(true);
    object->sunDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    object->sunDate->setDateRange(QDate(1990, 1, 1), QDate(2099, 12, 31));
    auto *dateLabel = new QLabel(QStringLiteral(u"日期(&E)："), box);
    dateLabel->setBuddy(object->sunDate);
    object->sunText = new QPlainTextEdit(box);
    object->sunText->setReadOnly(true);
    object->sunText->setMinimumWidth(
        QFontMetrics(object->sunText->font()).horizontalAdvance(QString(20, QChar(0x6C34))));
    object->diameter = new QDoubleSpinBox(box);
    object->diameter->setRange(0.2, 10);
    object->diameter->setDecimals(2);
    object->diameter->setSingleStep(0.05);
    object->diameter->setSuffix(QStringLiteral(u" 米"));
    object->diameter->setValue(PointingDishDiameter());
    auto *diameterLabel = new QLabel(QStringLiteral(u"天线口径(&K)："), box);
    diameterLabel->setBuddy(object->diameter);
    object->band = new QComboBox(box);
    object->band->addItem(QStringLiteral(u"Ku 波段"));
    object->band->addItem(QStringLiteral(u"C 波段"));
    object->band->setCurrentIndex(PointingBand());
    auto *bandLabel = new QLabel(QStringLiteral(u"波段(&N)："), box);
    bandLabel->setBuddy(object->band);

    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(object->sunDate, 1);
    auto *dishRow = new QHBoxLayout;
    dishRow->addWidget(diameterLabel);
    dishRow->addWidget(object->diameter);
    dishRow->addWidget(bandLabel);
    dishRow->addWidget(object->band);
    auto *column = new QVBoxLayout(box);
    column->addLayout(dateRow);
    column->addWidget(object->sunText, 1);
    column->addLayout(dishRow);

    QObject::connect(object->sunDate, &QDateEdit::dateChanged, window, [object] { RequestPointingScene(object); });
    QObject::connect(object->diameter, &QDoubleSpinBox::valueChanged, window, [object](double value) {
        SetPointingDishDiameter(value);
        RequestPointingScene(object);
    });
    QObject::connect(object->band, &QComboBox::currentIndexChanged, window, [object](int index) {
        SetPointingBand(index);
        RequestPointingScene(object);
    });
    return box;
}

PointingDate PointingSunDate(HPOINTING window)
{
    const QDate date = window && window->sunDate ? window->sunDate->date() : QDate::currentDate();
    return {date.year(), date.month(), date.day()};
}

QDateEdit *PointingSunDateBox(HPOINTING window) { return window ? window->sunDate : nullptr; }

QPlainTextEdit *PointingSunText(HPOINTING window) { return window ? window->sunText : nullptr; }

QDoubleSpinBox *PointingDiameterBox(HPOINTING window) { return window ? window->diameter : nullptr; }

QComboBox *PointingBandBox(HPOINTING window) { return window ? window->band : nullptr; }
