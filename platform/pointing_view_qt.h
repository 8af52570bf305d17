// The Qt widgets behind the pointing view, for tests and benchmarks that
// draw it into an image.
#pragma once

#include "platform/pointing_view.h"

class QWidget;
class QCheckBox;
class QDoubleSpinBox;
class QPushButton;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class QPushButton;
class QLabel;

QWidget *PointingWindowWidget(HPOINTING window); // the top-level window
QWidget *PointingCanvas(HPOINTING window);       // the drawing
QDoubleSpinBox *PointingOffsetBox(HPOINTING window);
QPushButton *PointingPrintButton(HPOINTING window);

// The horizon profile's editing beside the sky: the list of obstacles, the
// fields of the chosen one (from, to, top), the measured height and distance,
// the dish's mounting height, the buttons and the lines under them.
struct PointingHorizonWidgets {
    QTableWidget *list = nullptr;
    QDoubleSpinBox *from = nullptr, *to = nullptr, *top = nullptr;
    QDoubleSpinBox *height = nullptr, *distance = nullptr, *mount = nullptr;
    QPushButton *add = nullptr, *remove = nullptr, *measure = nullptr;
    QLabel *lines = nullptr;
};
PointingHorizonWidgets PointingHorizonControls(HPOINTING window);
QCheckBox *PointingCircularBox(HPOINTING window);  // marks the shown satellite as circular
QDateEdit *PointingSunDateBox(HPOINTING window);   // the sun section's day
QPlainTextEdit *PointingSunText(HPOINTING window); // the sun section's lines
QDoubleSpinBox *PointingDiameterBox(HPOINTING window);
QComboBox *PointingBandBox(HPOINTING window);
QTabWidget *PointingSidePages(HPOINTING window); // the horizon's page, then the sun's
