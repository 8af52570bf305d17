// The horizon profile in the pointing view: the silhouette and the hidden
// satellites of the scene, the clearance in front of the dish, and the
// edits the view reports.
#pragma once

#include "platform/pointing_view.h"
#include "ui/pointing_view.h"

// Adds the profile of the input to a scene built for it: the obstacles,
// which satellites they hide, a count under the sky and the lines beside
// it (for the selected satellite, how high an obstacle may stand at 5, 10,
// 20 and 50 m along the dish's bearing, and whether the profile hides it).
void AddHorizonToScene(PointingScene &scene, const PointingViewInput &input);
// Connects the view's horizon editing to the site's profile.
void ConnectPointingHorizon(HPOINTING window);
