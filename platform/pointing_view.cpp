// The pointing view's window: the painting of its four drawings with
// QPainter, the editing of the horizon profile in the sky and in the list
// beside it, and the offset-angle box. Its layout, its settings and its sun
// page are in files of their own.
#include "platform/pointing_internal.h"

#include "platform/gbk.h"
#include "platform/internal.h"
#include "platform/qt_bridge.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

const QColor DishColour(200, 30, 30);
const QColor MagneticColour(30, 90, 200);
const QColor TrueColour(20, 20, 20);
const QColor ArcColour(150, 150, 150);
const QColor SatelliteColour(30, 130, 60);
const QColor GridColour(215, 215, 215);
const QColor SunColour(230, 140, 0);
const QColor HorizonFill(150, 120, 90, 120);
const QColor HorizonEdge(110, 80, 50);
const QColor HiddenColour(215, 110, 0);

} // namespace

class PointingCanvasWidget : public QWidget {
public:
    explicit PointingCanvasWidget(QWidget *parent) : QWidget(parent)
    {
        setMinimumSize(640, 480);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
    }

    QSize sizeHint() const override { return {760, 560}; }

    PointingScene scene;
    PointingLayout layout;
    std::vector<std::string> texts;

    // The horizon profile as the user is editing it, the chosen obstacle,
    // and what to call once an edit or a choice is made.
    std::vector<PointingObstacle> obstacles;
    int selected = -1;
    bool dragging = false;
    std::function<void()> edited, chosen;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        Paint(painter);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        const QPointF at = event->position();
        const Hit hit = HitTest(at);
        if (hit.obstacle < 0 && !InPlot(at, 0))
            return QWidget::mousePressEvent(event);
        setFocus(Qt::MouseFocusReason);
        press_ = at;
        grip_ = hit.grip;
        changed_ = false;
        dragging = hit.grip != Grip::None || hit.obstacle < 0;
        Choose(hit.obstacle);
        if (hit.obstacle < 0)
            grip_ = Grip::New;
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        const QPointF at = event->position();
        if (!dragging) {
            const Grip grip = HitTest(at).grip;
            setCursor(grip == Grip::From || grip == Grip::To ? Qt::SizeHorCursor
                      : grip == Grip::Top                    ? Qt::SizeVerCursor
                      : InPlot(at, 0)                        ? Qt::CrossCursor
                                                             : Qt::ArrowCursor);
            return;
        }
        const PointingRect &plot = layout.skyPlot;
        const double x = std::clamp(at.x(), plot.x, plot.x + plot.width);
        const double elevation = std::clamp(RoundedTenth(layout.SkyElevation(at.y())), 0.0, 90.0);
        if (grip_ == Grip::New) {
            // A drag too short to mean a range draws nothing.
            if (std::fabs(x - press_.x()) < 3 && !changed_)
                return;
            const double pressX = std::clamp(press_.x(), plot.x, plot.x + plot.width);
            const double top =
                std::max(elevation, std::clamp(RoundedTenth(layout.SkyElevation(press_.y())), 0.0, 90.0));
            const PointingObstacle drawn{RoundedTenth(layout.SkyBearing(std::min(x, pressX))),
                                         RoundedTenth(layout.SkyBearing(std::max(x, pressX))), top};
            if (!changed_) {
                obstacles.push_back(drawn);
                selected = int(obstacles.size()) - 1;
                if (chosen)
                    chosen();
            } else {
                obstacles[std::size_t(selected)] = drawn;
            }
        } else if (selected >= 0) {
            PointingObstacle &o = obstacles[std::size_t(selected)];
            if (grip_ == Grip::From)
                o.from = RoundedTenth(layout.SkyBearing(x));
            else if (grip_ == Grip::To)
                o.to = RoundedTenth(layout.SkyBearing(x));
            else
                o.top = elevation;
        }
        changed_ = true;
        update();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || !dragging)
            return QWidget::mouseReleaseEvent(event);
        dragging = false;
        if (changed_ && edited)
            edited();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && selected >= 0)
            DeleteSelected();
        else
            QWidget::keyPressEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        const Hit hit = HitTest(event->pos());
        if (event->reason() == QContextMenuEvent::Mouse && hit.obstacle >= 0)
            Choose(hit.obstacle);
        QMenu menu(this);
        QAction *remove = menu.addAction(QStringLiteral(u"删除遮挡物(&D)") + u'\t' + QStringLiteral("Del"));
        remove->setEnabled(selected >= 0);
        if (menu.exec(event->globalPos()) == remove)
            DeleteSelected();
    }

public:
    void DeleteSelected()
    {
        if (selected < 0 || selected >= int(obstacles.size()))
            return;
        obstacles.erase(obstacles.begin() + selected);
        selected = -1;
        update();
        if (chosen)
            chosen();
        if (edited)
            edited();
    }

private:
    double lineHeight_ = 16;

    enum class Grip { None, New, From, To, Top };
    struct Hit {
        int obstacle = -1;
        Grip grip = Grip::None;
    };
    QPointF press_;
    Grip grip_ = Grip::None;
    bool changed_ = false;

    bool InPlot(QPointF at, double slack) const
    {
        const PointingRect &p = layout.skyPlot;
        return at.x() >= p.x - slack && at.x() <= p.x + p.width + slack && at.y() >= p.y - slack &&
               at.y() <= p.y + p.height + slack;
    }

    void Choose(int obstacle)
    {
        if (obstacle == selected)
            return;
        selected = obstacle;
        update();
        if (chosen)
            chosen();
    }

    // The obstacle under a point and the part of it: an end (within a few
    // pixels of a side that is not cut by the view's edge), its top, or
    // inside. The chosen obstacle comes first, then the last drawn.
    Hit HitTest(QPointF at) const
    {
        constexpr double Reach = 5;
        std::vector<int> order;
        if (selected >= 0 && selected < int(obstacles.size()))
            order.push_back(selected);
        for (int i = int(obstacles.size()) - 1; i >= 0; --i)
            if (i != selected)
                order.push_back(i);
        const PointingRect &plot = layout.skyPlot;
        for (int i : order) {
            const PointingObstacle &o = obstacles[std::size_t(i)];
            const double topY = layout.SkyY(o.top), footY = layout.SkyY(0);
            if (at.y() < topY - Reach || at.y() > footY + Reach)
                continue;
            for (const auto &[x0, x1] : ObstacleStretches(layout, o)) {
                if (at.x() < x0 - Reach || at.x() > x1 + Reach)
                    continue;
                const bool fromShown = x0 > plot.x + 0.5, toShown = x1 < plot.x + plot.width - 0.5;
                if (fromShown && std::fabs(at.x() - x0) <= Reach && (!toShown || at.x() - x0 <= x1 - at.x()))
                    return {i, Grip::From};
                if (toShown && std::fabs(at.x() - x1) <= Reach)
                    return {i, Grip::To};
                if (std::fabs(at.y() - topY) <= Reach)
                    return {i, Grip::Top};
                if (at.x() >= x0 && at.x() <= x1 && at.y() >= topY)
                    return {i, Grip::None};
            }
        }
        return {};
    }

    void Text(QPainter &p, const QRectF &box, int flags, const std::string &gbk)
    {
        texts.push_back(gbk);
        p.drawText(box, flags, GbkToUnicode(gbk));
    }

    // A heading line, then the other lines under the drawing.
    void PanelTexts(QPainter &p, const PointingRect &panel, const std::vector<std::string> &lines)
    {
        if (lines.empty())
            return;
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(TrueColour);
        Text(p, QRectF(panel.x, panel.y, panel.width, lineHeight_), Qt::AlignLeft | Qt::AlignVCenter, lines[0]);
        p.setFont(font());
        double y = panel.y + panel.height - lineHeight_ * double(lines.size() - 1);
        for (std::size_t i = 1; i < lines.size(); ++i, y += lineHeight_)
            FittedText(p, QRectF(panel.x, y, panel.width, lineHeight_), lines[i]);
    }

    // A line that is wider than its box is drawn in a smaller font (down to
    // two thirds of the size), so that it stays one whole line.
    void FittedText(QPainter &p, const QRectF &box, const std::string &gbk)
    {
        const int flags = Qt::AlignLeft | Qt::AlignVCenter;
        const QFont normal = p.font();
        const double needed = QFontMetricsF(normal).horizontalAdvance(GbkToUnicode(gbk));
        const double room = box.width() - 8;
        if (needed <= room || needed <= 0 || normal.pointSizeF() <= 0) {
            Text(p, box, flags, gbk);
            return;
        }
        QFont smaller = normal;
        smaller.setPointSizeF(normal.pointSizeF() * std::max(2.0 / 3, room / needed));
        p.setFont(smaller);
        Text(p, box, flags, gbk);
        p.setFont(normal);
    }

    void Label(QPainter &p, QPointF at, const QString &text)
    {
        const QRectF box(at.x() - 40, at.y() - lineHeight_ / 2, 80, lineHeight_);
        p.drawText(box, Qt::AlignCenter, text);
    }

    void Arrow(QPainter &p, QPointF from, QPointF to, const QColor &colour, double width)
    {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, to);
        const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
        const double head = 6 + width * 2;
        QPainterPath path;
        path.moveTo(to);
        path.lineTo(to.x() - head * std::cos(angle - 0.4), to.y() - head * std::sin(angle - 0.4));
        path.lineTo(to.x() - head * std::cos(angle + 0.4), to.y() - head * std::sin(angle + 0.4));
        path.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPath(path);
        p.setBrush(Qt::NoBrush);
    }

    void PaintRose(QPainter &p)
    {
        const double cx = layout.roseX, cy = layout.roseY, r = layout.roseRadius;
        p.setPen(QPen(TrueColour, 1.2));
        p.drawEllipse(QPointF(cx, cy), r, r);
        for (int b = 0; b < 360; b += 10) {
            const double inner = b % 90 == 0 ? 0.82 : (b % 30 == 0 ? 0.88 : 0.93);
            p.setPen(QPen(TrueColour, b % 90 == 0 ? 1.5 : 0.8));
            p.drawLine(OnCircle(cx, cy, r * inner, b), OnCircle(cx, cy, r, b));
        }
        static const char16_t *const Directions[] = {u"北", u"东", u"南", u"西"};
        p.setPen(TrueColour);
        for (int i = 0; i < 4; ++i)
            Label(p, OnCircle(cx, cy, r + lineHeight_ * 0.7, i * 90), QString::fromUtf16(Directions[i]));

        // True north: a filled mark at the top; magnetic north: a dashed line
        // at the declination.
        auto centre = [](const PointingRect &box) { return QPointF(box.x + box.width / 2, box.y + box.height / 2); };
        Label(p, centre(layout.trueNorthLabel), QStringLiteral(u"真北"));
        p.setPen(QPen(MagneticColour, 1.6, Qt::DashLine));
        p.drawLine(QPointF(cx, cy), OnCircle(cx, cy, r, scene.declination));
        p.setPen(MagneticColour);
        Label(p, centre(layout.magneticLabel), QStringLiteral(u"磁北"));

        // A satellite below the horizon cannot be pointed at: no arrow.
        if (scene.hasSatellite && scene.receivable)
            Arrow(p, QPointF(cx, cy), QPointF(layout.arrowTipX, layout.arrowTipY), DishColour, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(TrueColour);
        p.drawEllipse(QPointF(cx, cy), 3, 3);
        p.setBrush(Qt::NoBrush);
    }

    void PaintGauge(QPainter &p)
    {
        const double gx = layout.gaugeX, gy = layout.gaugeY, r = layout.gaugeRadius;
        p.setPen(QPen(TrueColour, 1.2));
        p.drawArc(QRectF(gx - r, gy - r, 2 * r, 2 * r), 0, 90 * 16);
        p.drawLine(QPointF(gx, gy), QPointF(gx + r, gy));
        p.drawLine(QPointF(gx, gy), QPointF(gx, gy - r));
        auto at = [&](double radius, double elevation) {
            return QPointF(gx + radius * std::cos(elevation * Degree), gy - radius * std::sin(elevation * Degree));
        };
        for (int e = 0; e <= 90; e += 10) {
            p.setPen(QPen(TrueColour, e % 30 == 0 ? 1.3 : 0.7));
            p.drawLine(at(r * (e % 30 == 0 ? 0.9 : 0.95), e), at(r, e));
            if (e % 30 == 0)
                Label(p, at(r + lineHeight_ * 0.9, e), QString::number(e) + QChar(0xB0));
        }
        if (!scene.hasSatellite)
            return;
        // The direction of the satellite, and the inclinometer's reading.
        p.setPen(QPen(MagneticColour, 1.4, Qt::DashLine));
        p.drawLine(QPointF(gx, gy), at(r, scene.elevation));
        const double reading = std::clamp(scene.mountElevation, -20.0, 90.0);
        Arrow(p, QPointF(gx, gy), at(r * 0.85, reading), DishColour, 3);
    }

    void PaintFeed(QPainter &p)
    {
        const double cx = layout.feedX, cy = layout.feedY, r = layout.feedRadius;
        p.setPen(QPen(TrueColour, 1.2));
        p.drawEllipse(QPointF(cx, cy), r, r);
        // The feed's starting position: its cable outlet straight down.
        p.setPen(QPen(ArcColour, 1.2, Qt::DashLine));
        p.drawLine(OnCircle(cx, cy, r, 0), OnCircle(cx, cy, r, 180));
        if (!scene.hasSatellite)
            return;
        const double turn = scene.feedTurn;
        p.setPen(QPen(DishColour, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(OnCircle(cx, cy, r * 0.9, turn), OnCircle(cx, cy, r * 0.9, turn + 180));
        p.setPen(Qt::NoPen);
        p.setBrush(DishColour);
        p.drawEllipse(OnCircle(cx, cy, r * 0.9, turn + 180), 6, 6);
        p.setBrush(Qt::NoBrush);
        if (std::fabs(turn) >= 0.05) {
            // The way to turn, round the top of the feed.
            const double arcRadius = r * 1.12;
            QPainterPath path;
            const QRectF box(cx - arcRadius, cy - arcRadius, 2 * arcRadius, 2 * arcRadius);
            path.arcMoveTo(box, 90);
            path.arcTo(box, 90, -turn);
            p.setPen(QPen(DishColour, 1.6));
            p.drawPath(path);
            const QPointF end = OnCircle(cx, cy, arcRadius, turn);
            const QPointF before = OnCircle(cx, cy, arcRadius, turn - (turn > 0 ? 6 : -6));
            Arrow(p, before, end, DishColour, 1.6);
        }
    }

    void PaintSky(QPainter &p)
    {
        const PointingRect &plot = layout.skyPlot;
        p.setPen(QPen(GridColour, 1));
        for (int e = 30; e <= 90; e += 30)
            p.drawLine(QPointF(plot.x, layout.SkyY(e)), QPointF(plot.x + plot.width, layout.SkyY(e)));
        const double facing = scene.southernSite ? 0 : 180;
        for (int rel = -90; rel <= 90; rel += 30) {
            const double x = plot.x + (rel + 90) / 180.0 * plot.width;
            p.setPen(QPen(GridColour, 1));
            p.drawLine(QPointF(x, plot.y), QPointF(x, plot.y + plot.height));
            p.setPen(TrueColour);
            const double bearing = std::fmod(facing + rel + 360, 360);
            QString label = QString::number(int(std::lround(bearing))) + QChar(0xB0);
            if (rel % 90 == 0) {
                static const char16_t *const CompassWords[] = {u"北", u"东", u"南", u"西"};
                label += QString::fromUtf16(CompassWords[int(std::lround(bearing)) / 90 % 4]);
            }
            Label(p, QPointF(x, plot.y + plot.height + lineHeight_ * 0.8), label);
        }
        p.setPen(TrueColour);
        for (int e = 0; e <= 90; e += 30)
            p.drawText(
                QRectF(plot.x - lineHeight_ * 2.5, layout.SkyY(e) - lineHeight_ / 2, lineHeight_ * 2.2, lineHeight_),
                Qt::AlignRight | Qt::AlignVCenter, QString::number(e) + QChar(0xB0));
        // The horizon.
        p.setPen(QPen(TrueColour, 1.5));
        p.drawLine(QPointF(plot.x, layout.SkyY(0)), QPointF(plot.x + plot.width, layout.SkyY(0)));

        // The geostationary arc above the horizon.
        QPainterPath arc;
        bool open = false;
        for (const PointingSatellite &point : scene.arc) {
            const QPointF at(layout.SkyX(point.bearing), layout.SkyY(std::max(0.0, point.elevation)));
            if (open)
                arc.lineTo(at);
            else
                arc.moveTo(at);
            open = true;
        }
        p.setPen(QPen(ArcColour, 2));
        p.drawPath(arc);

        PaintHorizon(p);

        // Every satellite above the horizon, a hidden one as a crossed ring;
        // the selected one last, on top.
        for (std::size_t i = 0; i < scene.satellites.size(); ++i)
            if (layout.satelliteShown[i] && !scene.satellites[i].selected) {
                const QPointF at(layout.satelliteX[i], layout.satelliteY[i]);
                if (scene.satellites[i].hidden) {
                    HiddenMark(p, at, 4.5);
                    continue;
                }
                p.setPen(Qt::NoPen);
                p.setBrush(SatelliteColour);
                p.drawEllipse(at, 3, 3);
                p.setBrush(Qt::NoBrush);
            }
        for (std::size_t i = 0; i < scene.satellites.size(); ++i)
            if (layout.satelliteShown[i] && scene.satellites[i].selected) {
                const QPointF at(layout.satelliteX[i], layout.satelliteY[i]);
                p.setPen(Qt::NoPen);
                p.setBrush(DishColour);
                p.drawEllipse(at, 4, 4);
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(DishColour, 2));
                p.drawEllipse(at, 8, 8);
                if (scene.satellites[i].hidden)
                    HiddenMark(p, at, 11);
                p.setPen(DishColour);
                const QRectF box(at.x() - 120, at.y() - 8 - lineHeight_ * 1.2, 240, lineHeight_);
                Text(p, box, Qt::AlignCenter, scene.satelliteName);
            }
    }

    // The sun's path through the chosen day, clipped to the sky view, and
    // each moment of alignment as a sun with its time, on a dashed line up
    // the dish's bearing.
    void PaintSunPath(QPainter &p)
    {
        const PointingRect &plot = layout.skyPlot;
        p.save();
        p.setClipRect(QRectF(plot.x, plot.y - lineHeight_, plot.width, plot.height + lineHeight_));
        QPainterPath path;
        bool open = false;
        double previous = 0;
        for (const PointingSunPoint &point : scene.sunPath) {
            const double rel = FacingOffset(point.bearing, scene.southernSite);
            const QPointF at(layout.SkyX(point.bearing), layout.SkyY(point.elevation));
            // Behind the viewer the path leaves one side and comes back on
            // the other: no line across the view.
            if (open && std::fabs(rel - previous) < 90)
                path.lineTo(at);
            else
                path.moveTo(at);
            open = true;
            previous = rel;
        }
        p.setPen(QPen(SunColour, 2));
        p.drawPath(path);
        if (!scene.sunMarks.empty() && scene.hasSatellite) {
            const double x = layout.SkyX(scene.trueBearing);
            p.setPen(QPen(DishColour, 1, Qt::DashLine));
            p.drawLine(QPointF(x, layout.SkyY(0)), QPointF(x, layout.SkyY(std::max(0.0, scene.elevation))));
        }
        p.restore();
        for (const PointingSunPoint &mark : scene.sunMarks) {
            if (std::fabs(FacingOffset(mark.bearing, scene.southernSite)) > 90)
                continue;
            const QPointF at(layout.SkyX(mark.bearing), layout.SkyY(mark.elevation));
            p.setPen(QPen(SunColour, 2));
            p.setBrush(Qt::white);
            p.drawEllipse(at, 7, 7);
            p.setPen(Qt::NoPen);
            p.setBrush(SunColour);
            p.drawEllipse(at, 2.5, 2.5);
            p.setBrush(Qt::NoBrush);
            p.setPen(SunColour.darker(130));
            Text(p, QRectF(at.x() + 10, at.y() - lineHeight_ / 2, 120, lineHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                 mark.label);
        }
    }

    void HiddenMark(QPainter &p, QPointF at, double r)
    {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(HiddenColour, 1.8));
        p.drawEllipse(at, r, r);
        const double d = r * 0.7;
        p.drawLine(at + QPointF(-d, -d), at + QPointF(d, d));
        p.drawLine(at + QPointF(-d, d), at + QPointF(d, -d));
    }

    // The profile as one filled silhouette standing on the horizon, the
    // chosen obstacle outlined with its ends marked.
    void PaintHorizon(QPainter &p)
    {
        QPainterPath silhouette;
        silhouette.setFillRule(Qt::WindingFill);
        for (const PointingObstacle &o : obstacles)
            for (const auto &[x0, x1] : ObstacleStretches(layout, o))
                silhouette.addRect(QRectF(QPointF(x0 - (x1 - x0 < 2 ? 1 : 0), layout.SkyY(o.top)),
                                          QPointF(std::max(x1, x0 + 1), layout.SkyY(0))));
        if (silhouette.isEmpty())
            return;
        const QPainterPath outline = silhouette.simplified();
        p.setPen(QPen(HorizonEdge, 1.2));
        p.setBrush(HorizonFill);
        p.drawPath(outline);
        p.setBrush(Qt::NoBrush);
        if (selected < 0 || selected >= int(obstacles.size()))
            return;
        const PointingObstacle &o = obstacles[std::size_t(selected)];
        p.setPen(QPen(DishColour, 1.6, Qt::DashLine));
        for (const auto &[x0, x1] : ObstacleStretches(layout, o)) {
            const QRectF box(QPointF(x0, layout.SkyY(o.top)), QPointF(x1, layout.SkyY(0)));
            p.drawRect(box);
            p.fillRect(QRectF(x0 - 2.5, box.center().y() - 6, 5, 12), DishColour);
            p.fillRect(QRectF(x1 - 2.5, box.center().y() - 6, 5, 12), DishColour);
        }
    }

    void Paint(QPainter &p)
    {
        texts.clear();
        p.fillRect(rect(), palette().color(QPalette::Base));
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font());
        lineHeight_ = QFontMetricsF(font()).height() * 1.25;
        layout = LayOutPointingScene(scene, width(), height(), lineHeight_);

        PaintRose(p);
        PaintGauge(p);
        PaintFeed(p);
        PaintSky(p);
        PaintSunPath(p);
        PanelTexts(p, layout.rosePanel, scene.roseLines);
        PanelTexts(p, layout.elevationPanel, scene.elevationLines);
        PanelTexts(p, layout.feedPanel, scene.feedLines);
        PanelTexts(p, layout.skyPanel, scene.skyLines);
        if (!scene.hasSatellite && !scene.hint.empty()) {
            p.setPen(DishColour);
            Text(
                p,
                QRectF(layout.rosePanel.x, layout.roseY + layout.roseRadius * 0.3, layout.rosePanel.width, lineHeight_),
                Qt::AlignCenter, scene.hint);
        }
    }
};

namespace {

PointingWindowObject *Current = nullptr;

// The window is freed once its closing has been handled; from the moment it
// closes it no longer counts as the open view, so the next opening builds a
// new one.
class PointingTopLevel : public QWidget {
public:
    // A tool window of its owner: it stays above it, and goes with it.
    PointingTopLevel(PointingWindowObject *object, QWidget *parent) : QWidget(parent, Qt::Tool), object_(object)
    {
        setAttribute(Qt::WA_DeleteOnClose);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        object_->closed = true;
        if (Current == object_)
            Current = nullptr;
        QWidget::closeEvent(event);
    }

private:
    PointingWindowObject *object_;
};

// Beside the owner, on its right where the screen has room, so that the
// table stays in sight for choosing another satellite.
void PlaceBeside(QWidget *window, QWidget *owner)
{
    if (!owner || !owner->screen())
        return;
    const QRect frame = owner->frameGeometry();
    const QRect screen = owner->screen()->availableGeometry();
    // The frame is not known before the window is shown: take the owner's.
    const QSize size = window->size() + (owner->frameGeometry().size() - owner->size());
    int x = frame.right() + 8;
    if (x + size.width() > screen.right())
        x = std::max(screen.left(), screen.right() - size.width());
    const int y = std::clamp(frame.top(), screen.top(), std::max(screen.top(), screen.bottom() - size.height() - 8));
    window->move(x, y);
}

QString Tenth(double value) { return QString::number(value, 'f', 1); }

QDoubleSpinBox *DegreeBox(QWidget *parent, double most, const char16_t *suffix)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(0, most);
    box->setDecimals(1);
    box->setSingleStep(1);
    box->setSuffix(QString::fromUtf16(suffix));
    return box;
}

// The list, the fields and the buttons as the profile and the chosen
// obstacle now stand, without reporting the settings as edits.
void FillHorizonWidgets(PointingWindowObject *object)
{
    PointingCanvasWidget *canvas = object->canvas;
    const PointingHorizonWidgets &h = object->horizon;
    object->filling = true;
    h.list->setRowCount(int(canvas->obstacles.size()));
    for (int row = 0; row < int(canvas->obstacles.size()); ++row) {
        const PointingObstacle &o = canvas->obstacles[std::size_t(row)];
        const double values[] = {o.from, o.to, o.top};
        for (int column = 0; column < 3; ++column) {
            auto *item = new QTableWidgetItem(Tenth(values[column]) + QChar(0xB0));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            h.list->setItem(row, column, item);
        }
    }
    const int chosen = canvas->selected;
    if (chosen >= 0 && chosen < h.list->rowCount()) {
        h.list->selectRow(chosen);
        const PointingObstacle &o = canvas->obstacles[std::size_t(chosen)];
        h.from->setValue(o.from);
        h.to->setValue(o.to);
        h.top->setValue(o.top);
    } else {
        h.list->clearSelection();
    }
    h.remove->setEnabled(chosen >= 0);
    QStringList lines;
    for (const std::string &line : canvas->scene.horizonLines)
        lines << GbkToUnicode(line);
    h.lines->setText(lines.join(u'\n'));
    object->filling = false;
}

void ReportHorizon(PointingWindowObject *object)
{
    FillHorizonWidgets(object);
    if (object->horizonProcs.changed)
        object->horizonProcs.changed(object, object->canvas->obstacles);
}

// The panel's list, fields, buttons and lines, with the fields' first values.
void CreateHorizonWidgets(PointingHorizonWidgets &h, QWidget *panel)
{
    h.list = new QTableWidget(0, 3, panel);
    h.list->setHorizontalHeaderLabels({QStringLiteral(u"从"), QStringLiteral(u"到"), QStringLiteral(u"高")});
    h.list->verticalHeader()->hide();
    h.list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    h.list->setSelectionBehavior(QAbstractItemView::SelectRows);
    h.list->setSelectionMode(QAbstractItemView::SingleSelection);
    h.list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    h.list->setToolTip(QStringLiteral(u"在天空图上拖动可画出遮挡物，拖动它的两边或顶边可修改"));

    h.from = DegreeBox(panel, 360, u" 度");
    h.to = DegreeBox(panel, 360, u" 度");
    h.top = DegreeBox(panel, 90, u" 度");
    h.height = DegreeBox(panel, 10000, u" 米");
    h.distance = DegreeBox(panel, 100000, u" 米");
    h.mount = DegreeBox(panel, MostMountHeight, u" 米");
    h.mount->setValue(PointingMountHeight());
    h.distance->setValue(10);
    h.add = new QPushButton(QStringLiteral(u"添加(&A)"), panel);
    h.remove = new QPushButton(QStringLiteral(u"删除(&D)"), panel);
    h.measure = new QPushButton(QStringLiteral(u"换算高度(&M)"), panel);
    h.measure->setToolTip(QStringLiteral(u"由楼高和距离算出遮挡物顶部的仰角"));
    h.lines = new QLabel(panel);
    h.lines->setWordWrap(true);
    h.lines->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// The list above the fields, the buttons, the mounting height and the lines.
void LayOutHorizonPanel(const PointingHorizonWidgets &h, QWidget *panel)
{
    auto label = [panel](const char16_t *text, QWidget *buddy) {
        auto *l = new QLabel(QString::fromUtf16(text), panel);
        if (buddy)
            l->setBuddy(buddy);
        return l;
    };
    auto *grid = new QGridLayout;
    grid->addWidget(label(u"从(&F)", h.from), 0, 0);
    grid->addWidget(h.from, 0, 1);
    grid->addWidget(label(u"到(&T)", h.to), 0, 2);
    grid->addWidget(h.to, 0, 3);
    grid->addWidget(label(u"高(&H)", h.top), 1, 0);
    grid->addWidget(h.top, 1, 1);
    grid->addWidget(label(u"楼高(&B)", h.height), 2, 0);
    grid->addWidget(h.height, 2, 1);
    grid->addWidget(label(u"距离(&I)", h.distance), 2, 2);
    grid->addWidget(h.distance, 2, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(h.add);
    buttons->addWidget(h.remove);
    buttons->addWidget(h.measure);
    auto *mountRow = new QHBoxLayout;
    mountRow->addWidget(label(u"天线离地(&G)", h.mount));
    mountRow->addWidget(h.mount, 1);

    auto *column = new QVBoxLayout(panel);
    column->addWidget(h.list, 1);
    column->addLayout(grid);
    column->addLayout(buttons);
    column->addLayout(mountRow);
    column->addWidget(h.lines);
}

// What the list, the fields and the buttons do: they edit the canvas's
// obstacles, which report each change, and the canvas's choice and edits
// refill them.
void ConnectHorizonPanel(PointingWindowObject *object, QWidget *panel)
{
    const PointingHorizonWidgets &h = object->horizon;
    PointingCanvasWidget *canvas = object->canvas;
    canvas->chosen = [object] { FillHorizonWidgets(object); };
    canvas->edited = [object] { ReportHorizon(object); };
    QObject::connect(h.list, &QTableWidget::itemSelectionChanged, panel, [object] {
        if (object->filling)
            return;
        const QList<QTableWidgetSelectionRange> ranges = object->horizon.list->selectedRanges();
        object->canvas->selected = ranges.isEmpty() ? -1 : ranges.first().topRow();
        object->canvas->update();
        FillHorizonWidgets(object);
    });
    auto fieldChanged = [object] {
        PointingCanvasWidget *c = object->canvas;
        if (object->filling || c->selected < 0 || c->selected >= int(c->obstacles.size()))
            return;
        c->obstacles[std::size_t(c->selected)] = {object->horizon.from->value(), object->horizon.to->value(),
                                                  object->horizon.top->value()};
        c->update();
        ReportHorizon(object);
    };
    for (QDoubleSpinBox *box : {h.from, h.to, h.top})
        QObject::connect(box, &QDoubleSpinBox::valueChanged, panel, fieldChanged);
    QObject::connect(h.add, &QPushButton::clicked, panel, [object] {
        PointingCanvasWidget *c = object->canvas;
        c->obstacles.push_back(
            {object->horizon.from->value(), object->horizon.to->value(), object->horizon.top->value()});
        c->selected = int(c->obstacles.size()) - 1;
        c->update();
        ReportHorizon(object);
    });
    QObject::connect(h.remove, &QPushButton::clicked, panel, [object] { object->canvas->DeleteSelected(); });
    QObject::connect(h.measure, &QPushButton::clicked, panel, [object] {
        const PointingHorizonWidgets &w = object->horizon;
        if (object->horizonProcs.topElevation)
            w.top->setValue(RoundedTenth(
                object->horizonProcs.topElevation(w.height->value(), w.distance->value(), w.mount->value())));
    });
    QObject::connect(h.mount, &QDoubleSpinBox::valueChanged, panel, [object](double value) {
        SetPointingMountHeight(value);
        RequestPointingScene(object);
    });
}

// The editing beside the sky: the list of obstacles, from and to and the
// top of the chosen one (or of the next one added), its top from a
// measurement, and the dish's mounting height.
QWidget *BuildHorizonPanel(PointingWindowObject *object, QWidget *window)
{
    auto *panel = new QGroupBox(QStringLiteral(u"地平线遮挡物"), window);
    CreateHorizonWidgets(object->horizon, panel);
    LayOutHorizonPanel(object->horizon, panel);
    ConnectHorizonPanel(object, panel);
    panel->setMinimumWidth(280);
    return panel;
}

} // namespace

HPOINTING OpenPointingWindow(HWND owner, PointingSceneProc sceneNeeded)
{
    if (CurrentPointingWindow()) {
        Current->sceneNeeded = sceneNeeded;
        Current->window->show();
        Current->window->raise();
        Current->window->activateWindow();
        return Current;
    }
    auto *object = new PointingWindowObject;
    object->sceneNeeded = sceneNeeded;
    auto *window = new PointingTopLevel(object, WidgetOf(owner));
    object->window = window;

    object->canvas = new PointingCanvasWidget(window);
    object->offset = new QDoubleSpinBox(window);
    object->offset->setRange(0, 45);
    object->offset->setDecimals(1);
    object->offset->setSingleStep(0.5);
    object->offset->setSuffix(QStringLiteral(u" 度"));
    object->offset->setValue(PointingOffset());
    auto *label = new QLabel(QStringLiteral(u"偏馈角(&O)："), window);
    label->setBuddy(object->offset);
    auto *note = new QLabel(QStringLiteral(u"偏馈天线的支架刻度读数为仰角减去偏馈角；正馈天线填 0。"), window);
    note->setWordWrap(true);

    object->circular = new QCheckBox(QStringLiteral(u"圆极化卫星(&C)"), window);
    object->circular->setToolTip(QStringLiteral(u"圆极化卫星的馈源不用转；选中后记在本用户的设置里"));
    object->circular->setEnabled(false);

    object->print = new QPushButton(QStringLiteral(u"打印指向卡(&P)..."), window);
    object->print->hide();

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(object->offset);
    row->addWidget(note, 1);
    row->addWidget(object->circular);
    row->addWidget(object->print);
    // The horizon's editing and the sun section share the side, a page
    // each, so that the window keeps the height of its drawings.
    auto *side = new QTabWidget(window);
    side->addTab(BuildHorizonPanel(object, window), QStringLiteral(u"遮挡物(&Z)"));
    side->addTab(BuildSunBox(object, window), QStringLiteral(u"太阳(&U)"));
    object->side = side;
    auto *drawings = new QHBoxLayout;
    drawings->addWidget(object->canvas, 1);
    drawings->addWidget(side);
    auto *column = new QVBoxLayout(window);
    column->addLayout(drawings, 1);
    column->addLayout(row);

    QObject::connect(object->offset, &QDoubleSpinBox::valueChanged, window, [object](double value) {
        SetPointingOffset(value);
        RequestPointingScene(object);
    });
    QObject::connect(object->circular, &QCheckBox::toggled, window, [object](bool checked) {
        const PointingScene &scene = object->canvas->scene;
        if (!scene.hasSatellite || scene.circularFixed)
            return;
        SetPointingCircularMark(scene.markKey, checked);
        RequestPointingScene(object);
    });
    QObject::connect(window, &QObject::destroyed, [object] {
        if (Current == object)
            Current = nullptr;
        delete object;
    });
    Current = object;
    window->resize(window->sizeHint());
    PlaceBeside(window, WidgetOf(owner));
    window->show();
    return object;
}

HPOINTING CurrentPointingWindow() { return Current && Current->window && !Current->closed ? Current : nullptr; }

void ShowPointingScene(HPOINTING window, const PointingScene &scene)
{
    if (!window || !window->window || window->closed)
        return;
    window->window->setWindowTitle(GbkToUnicode(scene.caption));
    window->canvas->scene = scene;
    {
        // The box shows the shown satellite's polarization; setting it is
        // no change by the user.
        const QSignalBlocker quiet(window->circular);
        window->circular->setChecked(scene.hasSatellite && scene.circular);
        window->circular->setEnabled(scene.hasSatellite && !scene.circularFixed);
    }
    QStringList sunLines;
    for (const std::string &line : scene.sunLines)
        sunLines.append(GbkToUnicode(line));
    if (window->sunText->toPlainText() != sunLines.join(QChar('\n')))
        window->sunText->setPlainText(sunLines.join(QChar('\n')));
    if (!window->canvas->dragging) {
        window->canvas->obstacles = scene.obstacles;
        if (window->canvas->selected >= int(scene.obstacles.size()))
            window->canvas->selected = -1;
    }
    FillHorizonWidgets(window);
    window->canvas->layout = LayOutPointingScene(scene, window->canvas->width(), window->canvas->height(),
                                                 QFontMetricsF(window->canvas->font()).height() * 1.25);
    window->canvas->update();
}

void RequestPointingScene(HPOINTING window)
{
    if (!window || !window->window || window->closed || window->requested)
        return;
    window->requested = true;
    QMetaObject::invokeMethod(
        window->window,
        [window] {
            window->requested = false;
            if (!window->closed && window->sceneNeeded)
                window->sceneNeeded(window);
        },
        Qt::QueuedConnection);
}

void ClosePointingWindow(HPOINTING window)
{
    if (window && window->window && !window->closed)
        window->window->close();
}

void SetPointingHorizonProcs(HPOINTING window, const PointingHorizonProcs &procs)
{
    if (window)
        window->horizonProcs = procs;
}

int SelectedPointingObstacle(HPOINTING window) { return window ? window->canvas->selected : -1; }

PointingHorizonWidgets PointingHorizonControls(HPOINTING window)
{
    return window ? window->horizon : PointingHorizonWidgets{};
}

const PointingLayout &LastPointingLayout(HPOINTING window) { return window->canvas->layout; }

const std::vector<std::string> &LastPointingTexts(HPOINTING window) { return window->canvas->texts; }

QWidget *PointingWindowWidget(HPOINTING window) { return window ? window->window.data() : nullptr; }

QWidget *PointingCanvas(HPOINTING window) { return window ? window->canvas : nullptr; }

QDoubleSpinBox *PointingOffsetBox(HPOINTING window) { return window ? window->offset : nullptr; }

QCheckBox *PointingCircularBox(HPOINTING window) { return window ? window->circular : nullptr; }

QTabWidget *PointingSidePages(HPOINTING window) { return window ? window->side : nullptr; }

void RenderPointingScene(QPainter &painter, const PointingScene &scene, const QRectF &target)
{
    // The drawings at the view's usual size, in the dialog font, scaled into
    // the target; a painter on a PDF or a printer keeps them vectors.
    PointingCanvasWidget canvas(nullptr);
    canvas.setFont(DialogFont(nullptr, 9));
    canvas.resize(int(PointingDrawingWidth), int(PointingDrawingHeight));
    canvas.scene = scene;
    canvas.obstacles = scene.obstacles;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / PointingDrawingWidth, target.height() / PointingDrawingHeight);
    canvas.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.restore();
}

void SetPointingPrintCommand(HPOINTING window, void (*command)())
{
    if (!window || !window->print)
        return;
    QObject::disconnect(window->print, &QPushButton::clicked, nullptr, nullptr);
    QObject::connect(window->print, &QPushButton::clicked, window->print, [command] { command(); });
    window->print->show();
}

QPushButton *PointingPrintButton(HPOINTING window) { return window ? window->print : nullptr; }
