// The pointing view's layout: where its four drawings, their labels and the
// sky's points go in a given size, and the sky view's projection between
// bearing and elevation and the drawing's x and y.
#include "platform/pointing_internal.h"

#include <algorithm>
#include <cmath>

// A bearing as a sky view's horizontal offset from the direction the view
// faces (south at a northern site, north at a southern one), -180 to 180.
double FacingOffset(double bearing, bool southernSite)
{
    double rel = std::fmod(bearing - (southernSite ? 0.0 : 180.0), 360.0);
    if (rel > 180)
        rel -= 360;
    if (rel <= -180)
        rel += 360;
    return rel;
}

// A point at `bearing` (clockwise from the top) on a circle.
QPointF OnCircle(double cx, double cy, double radius, double bearing)
{
    return {cx + radius * std::sin(bearing * Degree), cy - radius * std::cos(bearing * Degree)};
}

namespace {

bool Overlap(const PointingRect &a, const PointingRect &b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

PointingRect LabelBox(QPointF centre, double width, double height)
{
    return {centre.x() - width / 2, centre.y() - height / 2, width, height};
}

// 真北 and 磁北 each beside its own line, inside the rose: the first pair
// of places, tried from the usual ones outwards, where the two boxes (with a
// margin) meet neither each other nor the dish's arrow, and 真北 keeps off
// the magnetic line.
void PlaceNorthLabels(PointingLayout &layout, const PointingScene &scene, double lineHeight)
{
    const double cx = layout.roseX, cy = layout.roseY, r = layout.roseRadius;
    const double width = lineHeight * 2.2, height = lineHeight, margin = 3;
    const bool arrow = scene.hasSatellite && scene.receivable;
    auto padded = [&](const PointingRect &box) {
        return PointingRect{box.x - margin, box.y - margin, box.width + 2 * margin, box.height + 2 * margin};
    };
    // Whether the box, with its margin, keeps off the line from the centre
    // to the point.
    auto clearOfLine = [&](const PointingRect &box, QPointF end) {
        const PointingRect room = padded(box);
        for (int i = 0; i <= 64; ++i) {
            const double t = i / 64.0;
            if (room.Contains(cx + (end.x() - cx) * t, cy + (end.y() - cy) * t))
                return false;
        }
        return true;
    };
    auto clearOfArrow = [&](const PointingRect &box) {
        return !arrow || clearOfLine(box, QPointF(layout.arrowTipX, layout.arrowTipY));
    };
    // A label at a fraction of the radius along the line at bearing, moved
    // square to it (side -1 or 1; 0: on the line) so far that its box keeps
    // clear of the line, however the line leans.
    auto place = [&](double bearing, double fraction, double side) {
        const QPointF on = OnCircle(cx, cy, r * fraction, bearing);
        const double reach =
            width / 2 * std::fabs(std::cos(bearing * Degree)) + height / 2 * std::fabs(std::sin(bearing * Degree));
        const double aside = side * (reach + margin + 2);
        return LabelBox(
            QPointF(on.x() + aside * std::cos(bearing * Degree), on.y() + aside * std::sin(bearing * Degree)), width,
            height);
    };
    const double d = scene.declination;
    const double lean = d < 0 ? -1 : 1; // the magnetic line's side of true north
    std::vector<PointingRect> trueNorth, magnetic;
    for (const double fraction : {0.68, 0.5, 0.8, 0.35})
        for (const double side : {0.0, -lean, lean})
            trueNorth.push_back(place(0, fraction, side));
    for (const double fraction : {0.55, 0.4, 0.7, 0.3, 0.8})
        for (const double side : {lean, -lean})
            magnetic.push_back(place(d, fraction, side));
    const QPointF magneticEnd = OnCircle(cx, cy, r, d);
    for (const PointingRect &t : trueNorth) {
        if (!clearOfArrow(t) || !clearOfLine(t, magneticEnd))
            continue;
        for (const PointingRect &m : magnetic)
            if (clearOfArrow(m) && !Overlap(padded(m), t)) {
                layout.trueNorthLabel = t;
                layout.magneticLabel = m;
                return;
            }
    }
    // Nowhere clear (a rose too small for its labels): the usual places.
    layout.trueNorthLabel = trueNorth.front();
    layout.magneticLabel = magnetic.front();
}

} // namespace

double PointingLayout::SkyX(double bearing) const
{
    return skyPlot.x + (FacingOffset(bearing, southernSite) + 90) / 180 * skyPlot.width;
}

double PointingLayout::SkyY(double elevation) const
{
    return skyPlot.y + skyPlot.height - elevation / 90 * skyPlot.height;
}

double PointingLayout::SkyBearing(double x) const
{
    const double rel = skyPlot.width > 0 ? (x - skyPlot.x) / skyPlot.width * 180 - 90 : 0;
    const double bearing = std::fmod(rel + (southernSite ? 0.0 : 180.0) + 720, 360.0);
    return bearing == 360 ? 0 : bearing;
}

double PointingLayout::SkyElevation(double y) const
{
    return skyPlot.height > 0 ? (skyPlot.y + skyPlot.height - y) / skyPlot.height * 90 : 0;
}

// The stretches of the sky view an obstacle covers, as pairs of x: the view
// shows half the circle, so a range may be cut at its sides, lie outside it
// or (through the back of the view) come in on both sides.
std::vector<std::pair<double, double>> ObstacleStretches(const PointingLayout &layout, const PointingObstacle &o)
{
    std::vector<std::pair<double, double>> stretches;
    const double facing = layout.southernSite ? 0 : 180;
    double span = o.to - o.from;
    if (span < 0)
        span += 360;
    const double start = FacingOffset(o.from, layout.southernSite);
    for (double turn : {-360.0, 0.0, 360.0}) {
        const double a = std::max(start + turn, -90.0), b = std::min(start + turn + span, 90.0);
        if (a <= b)
            stretches.emplace_back(layout.SkyX(facing + a), layout.SkyX(facing + b));
    }
    return stretches;
}

double RoundedTenth(double value) { return std::round(value * 10) / 10; }

PointingLayout LayOutPointingScene(const PointingScene &scene, double width, double height, double lineHeight)
{
    PointingLayout layout;
    layout.southernSite = scene.southernSite;
    const double margin = 10;
    const double topHeight = std::max(0.0, (height - 3 * margin) * 0.58);
    const double columnWidth = std::max(0.0, (width - 4 * margin) / 3);
    const double y0 = margin;
    layout.rosePanel = {margin, y0, columnWidth, topHeight};
    layout.elevationPanel = {2 * margin + columnWidth, y0, columnWidth, topHeight};
    layout.feedPanel = {3 * margin + 2 * columnWidth, y0, columnWidth, topHeight};
    layout.skyPanel = {margin, 2 * margin + topHeight, std::max(0.0, width - 2 * margin),
                       std::max(0.0, height - 3 * margin - topHeight)};

    // Each panel: a heading line, the drawing, then its text lines.
    auto drawingArea = [&](const PointingRect &panel, std::size_t lines) {
        const double top = panel.y + lineHeight * 1.4;
        const double bottom = panel.y + panel.height - lineHeight * double(lines > 0 ? lines - 1 : 0) - 6;
        return PointingRect{panel.x, top, panel.width, std::max(0.0, bottom - top)};
    };
    const PointingRect rose = drawingArea(layout.rosePanel, scene.roseLines.size());
    // Room round the rose for the labels of the four directions.
    layout.roseRadius = std::max(0.0, std::min(rose.width, rose.height) / 2 - lineHeight * 1.2);
    layout.roseX = rose.x + rose.width / 2;
    layout.roseY = rose.y + rose.height / 2;
    const QPointF tip = OnCircle(layout.roseX, layout.roseY, layout.roseRadius * 0.92, scene.trueBearing);
    layout.arrowTipX = tip.x();
    layout.arrowTipY = tip.y();
    PlaceNorthLabels(layout, scene, lineHeight);

    const PointingRect gauge = drawingArea(layout.elevationPanel, scene.elevationLines.size());
    layout.gaugeRadius = std::max(0.0, std::min(gauge.width - 2 * lineHeight, gauge.height - lineHeight) * 0.9);
    layout.gaugeX = gauge.x + lineHeight;
    layout.gaugeY = gauge.y + gauge.height / 2 + layout.gaugeRadius / 2;

    const PointingRect feed = drawingArea(layout.feedPanel, scene.feedLines.size());
    layout.feedRadius = std::max(0.0, std::min(feed.width, feed.height) / 2 - lineHeight);
    layout.feedX = feed.x + feed.width / 2;
    layout.feedY = feed.y + feed.height / 2;

    const PointingRect sky = drawingArea(layout.skyPanel, scene.skyLines.size());
    const double axisRoom = lineHeight * 2.5;
    layout.skyPlot = {sky.x + axisRoom, sky.y + lineHeight * 0.5, std::max(0.0, sky.width - 2 * axisRoom),
                      std::max(0.0, sky.height - lineHeight * 2)};

    const std::size_t n = scene.satellites.size();
    layout.satelliteShown.assign(n, false);
    layout.satelliteX.assign(n, 0);
    layout.satelliteY.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const PointingSatellite &s = scene.satellites[i];
        const double rel = FacingOffset(s.bearing, scene.southernSite);
        if (!(s.elevation >= 0) || !(std::fabs(rel) <= 90))
            continue;
        layout.satelliteShown[i] = true;
        layout.satelliteX[i] = layout.SkyX(s.bearing);
        layout.satelliteY[i] = layout.SkyY(s.elevation);
    }
    return layout;
}
