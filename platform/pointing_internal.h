// What the pointing view's files share: the window's parts, the program's
// settings, the sky's geometry and the builders of the side pages.
#pragma once

#include "platform/pointing_view.h"
#include "platform/pointing_view_qt.h"

#include <QPointF>
#include <QPointer>

#include <numbers>
#include <utility>
#include <vector>

class QSettings;
class PointingCanvasWidget;

constexpr double Degree = std::numbers::pi / 180;
constexpr double MostMountHeight = 1000;

struct PointingWindowObject {
    QPointer<QWidget> window;
    bool closed = false; // closed by the user or the program; freed soon after
    PointingCanvasWidget *canvas = nullptr;
    QDoubleSpinBox *offset = nullptr;
    QCheckBox *circular = nullptr;
    QDateEdit *sunDate = nullptr;
    QPlainTextEdit *sunText = nullptr;
    QDoubleSpinBox *diameter = nullptr;
    QComboBox *band = nullptr;
    QTabWidget *side = nullptr;   // the horizon's page and the sun's
    QPushButton *print = nullptr; // shown once the program gives it a command
    PointingSceneProc sceneNeeded = nullptr;
    bool requested = false; // a call of sceneNeeded is on its way
    PointingHorizonProcs horizonProcs;
    PointingHorizonWidgets horizon;
    bool filling = false; // the horizon's widgets are being set from the profile
};

// The program's settings, opened once under the names its resources give.
QSettings &PointingSettings();

// A bearing as a sky view's horizontal offset from the direction the view
// faces (south at a northern site, north at a southern one), -180 to 180.
double FacingOffset(double bearing, bool southernSite);
// A point at `bearing` (clockwise from the top) on a circle.
QPointF OnCircle(double cx, double cy, double radius, double bearing);
// The stretches of the sky view an obstacle covers, as pairs of x: the view
// shows half the circle, so a range may be cut at its sides, lie outside it
// or (through the back of the view) come in on both sides.
std::vector<std::pair<double, double>> ObstacleStretches(const PointingLayout &layout, const PointingObstacle &o);
double RoundedTenth(double value);

// The sun section's page: its day, its lines, and the dish's diameter and
// band, which it keeps in the user's settings. A change asks for a new scene.
QWidget *BuildSunBox(PointingWindowObject *object, QWidget *window);
