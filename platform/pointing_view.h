// The pointing view: a window of its own that shows how to point the dish at
// one satellite. A compass rose with true north, magnetic north and the
// dish's bearing; the elevation as an inclinometer on the dish shows it; the
// feed's turn seen from behind the dish; and the sky, with the arc of the
// geostationary belt above the horizon and every satellite on it.
//
// The program describes what to show in a PointingScene (numbers and GBK
// texts, worked out by the caller); the window draws it. The window keeps
// the dish's offset angle in the user's settings and reports a change of it
// to the program, which answers with a new scene.
#pragma once

#include "platform/window_system.h"

#include <string>
#include <vector>

struct PointingSatellite {
    double bearing;   // degrees clockwise from true north
    double elevation; // degrees; below zero it is not on the arc
    bool selected;
    bool hidden = false; // behind an obstacle of the horizon profile
};

// An obstacle of the site's horizon: the true bearings from `from` clockwise
// to `to` (through north when `from` is the larger) and the elevation of its
// top, all in degrees.
struct PointingObstacle {
    double from = 0, to = 0, top = 0;
    bool operator==(const PointingObstacle &) const = default;
};

// A point of the sun's path in the sky view; a marked moment has a label.
struct PointingSunPoint {
    double bearing, elevation; // degrees
    std::string label;         // GBK
};

struct PointingScene {
    std::string caption;       // window caption, GBK
    bool hasSatellite = false; // false: nothing selected; the drawings show no dish
    std::string hint;          // shown instead of the dish's numbers when there is none
    std::string satelliteName; // heading of the view, GBK

    bool receivable = false;   // above the horizon: only then the rose shows the dish's arrow
    double trueBearing = 0;    // the dish's bearing from true north
    double declination = 0;    // magnetic north from true north, east positive
    double elevation = 0;      // the dish's axis above the horizon
    double mountElevation = 0; // what the inclinometer shows: elevation less the offset angle
    double feedTurn = 0;       // degrees clockwise seen from behind the dish
    bool southernSite = false; // the sky view faces north instead of south
    // Circular polarization: the feed needs no turn. Fixed when it is known
    // for the satellite and the user cannot take it away; otherwise the
    // view's box marks the satellite, by markKey, in the user's settings.
    bool circular = false;
    bool circularFixed = false;
    int markKey = 0;

    // The texts beside each drawing, GBK, one line each.
    std::vector<std::string> roseLines;
    std::vector<std::string> elevationLines;
    std::vector<std::string> feedLines;
    std::vector<std::string> skyLines;

    // Points of the geostationary arc above the horizon (bearing, elevation),
    // in order along the belt, and the satellites of the list.
    std::vector<PointingSatellite> arc;
    std::vector<PointingSatellite> satellites;

    // The sun: the lines of its section beside the drawings (GBK, one
    // each), and in the sky its path on the section's day, above the
    // horizon in order of time, with the moments of alignment marked.
    std::vector<std::string> sunLines;
    std::vector<PointingSunPoint> sunPath, sunMarks;
    // The site's horizon profile, drawn as a silhouette over the sky and
    // listed beside it for editing, and the lines under that list (GBK):
    // what the profile means for the selected satellite.
    std::vector<PointingObstacle> obstacles;
    std::vector<std::string> horizonLines;
};

// Where the drawings lie in a window of the given size, in its logical
// pixels, with text lines of the given height.
struct PointingRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool Contains(double px, double py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
};
struct PointingLayout {
    PointingRect rosePanel, elevationPanel, feedPanel, skyPanel;
    double roseX = 0, roseY = 0, roseRadius = 0; // the rose's centre and radius
    double arrowTipX = 0, arrowTipY = 0;         // the tip of the dish's arrow
    // The boxes of the 真北 and 磁北 labels in the rose; the magnetic one
    // stands beside its line, clear of the true one and of the dish's arrow.
    PointingRect trueNorthLabel, magneticLabel;
    double gaugeX = 0, gaugeY = 0, gaugeRadius = 0; // the inclinometer's pivot and radius
    double feedX = 0, feedY = 0, feedRadius = 0;    // the feed seen from behind
    PointingRect skyPlot;                           // the sky view's axes
    // Per satellite of the scene: whether it is drawn, and where.
    std::vector<bool> satelliteShown;
    std::vector<double> satelliteX, satelliteY;

    // A point of the sky view from a bearing and an elevation, and back:
    // the bearing (0 up to 360) and the elevation at a point of the view.
    double SkyX(double bearing) const;
    double SkyY(double elevation) const;
    double SkyBearing(double x) const;
    double SkyElevation(double y) const;
    bool southernSite = false;
};
PointingLayout LayOutPointingScene(const PointingScene &scene, double width, double height, double lineHeight);

struct PointingWindowObject;
using HPOINTING = PointingWindowObject *;

// Called when the view needs a new scene: the user has changed the offset
// angle (already stored), or the program has asked with
// RequestPointingScene. The answer is ShowPointingScene.
using PointingSceneProc = void (*)(HPOINTING window);

// Opens the pointing view over owner (a top-level window of its own that
// stays above it and closes with it). One view at a time: when it is open
// already, it is brought to the front and returned.
HPOINTING OpenPointingWindow(HWND owner, PointingSceneProc sceneNeeded);
// The open view, or nullptr when the user has closed it.
HPOINTING CurrentPointingWindow();
void ShowPointingScene(HPOINTING window, const PointingScene &scene);
// Asks for a new scene once the events at hand have been handled: any number
// of requests before then give one call of the scene procedure.
void RequestPointingScene(HPOINTING window);
void ClosePointingWindow(HPOINTING window);
// Shows the view's 打印指向卡 button, which runs command.
void SetPointingPrintCommand(HPOINTING window, void (*command)());

// The dish's offset angle (degrees, 0 by default), kept in the user's
// settings of this program.
double PointingOffset();
void SetPointingOffset(double offsetDegrees);

// How the view's horizon editing reaches the program. changed: the user has
// drawn, moved, typed or deleted an obstacle; the list is the whole new
// profile, and the program answers with a new scene. topElevation: the
// elevation of an obstacle's top from its measured height and distance
// (metres) for a dish mounted mountHeight metres above the obstacle's foot.
struct PointingHorizonProcs {
    void (*changed)(HPOINTING window, const std::vector<PointingObstacle> &obstacles) = nullptr;
    double (*topElevation)(double height, double distance, double mountHeight) = nullptr;
};
void SetPointingHorizonProcs(HPOINTING window, const PointingHorizonProcs &procs);

// The height of the dish above the foot of the obstacles around it (metres,
// 0 by default), kept in the user's settings; a change in the view asks for
// a new scene.
double PointingMountHeight();
void SetPointingMountHeight(double metres);

// A site's horizon profile as the program writes it, kept in the user's
// settings under the site's name (ASCII, no slash); empty when there is
// none. An empty text removes it.
std::string PointingHorizonText(const std::string &site);
void SetPointingHorizonText(const std::string &site, const std::string &text);
// The satellites the user has marked as circular, by their keys, kept in the
// user's settings of this program.
std::vector<int> PointingCircularMarks();
void SetPointingCircularMark(int key, bool circular);

// The day the sun section is for: its date field, today until the user
// picks another day.
struct PointingDate {
    int year, month, day;
};
PointingDate PointingSunDate(HPOINTING window);

// The dish's diameter in metres (0.6 by default) and its band (0: Ku, the
// default; 1: C), kept in the user's settings of this program.
double PointingDishDiameter();
void SetPointingDishDiameter(double metres);
int PointingBand();
void SetPointingBand(int band);

// What the view last drew, for the tests: the layout and every text (GBK).
const PointingLayout &LastPointingLayout(HPOINTING window);
const std::vector<std::string> &LastPointingTexts(HPOINTING window);
// The obstacle chosen in the view (in its sky or its list), -1 for none.
int SelectedPointingObstacle(HPOINTING window);
