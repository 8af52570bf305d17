// The Qt widgets behind the pointing view, for tests and benchmarks that
// draw it into an image.
#pragma once

#include "platform/pointing_view.h"

class QWidget;
class QCheckBox;
class QDoubleSpinBox;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;

QWidget *PointingWindowWidget(HPOINTING window); // the top-level window
QWidget *PointingCanvas(HPOINTING window);       // the drawing
QDoubleSpinBox *PointingOffsetBox(HPOINTING window);
QCheckBox *PointingCircularBox(HPOINTING window); // marks the shown satellite as circular
QDateEdit *PointingSunDateBox(HPOINTING window);    // the sun section's day
QPlainTextEdit *PointingSunText(HPOINTING window);  // the sun section's lines
QDoubleSpinBox *PointingDiameterBox(HPOINTING window);
QComboBox *PointingBandBox(HPOINTING window);
