// The Qt widgets behind the pointing view, for tests and benchmarks that
// draw it into an image.
#pragma once

#include "platform/pointing_view.h"

class QWidget;
class QCheckBox;
class QDoubleSpinBox;

QWidget *PointingWindowWidget(HPOINTING window); // the top-level window
QWidget *PointingCanvas(HPOINTING window);       // the drawing
QDoubleSpinBox *PointingOffsetBox(HPOINTING window);
QCheckBox *PointingCircularBox(HPOINTING window); // marks the shown satellite as circular
