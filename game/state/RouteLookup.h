// The routes of the world map ("data/worldmap.xml"): under its "places"
// element each place lists, per destination, the days ("distances"), the
// ticket price ("prices") and the vehicle ("vehicles"). A route is written
// once, under either of its places.
#pragma once

#include "core/base/TString.h"

class TXmlNode;

// The value of the route's attribute in the origin's list, else in the
// destination's list; 0 when neither has it, for a null element, an empty
// name or a place's route to itself. The world map (TWorldMapWindow) reads
// its days, prices and vehicles with it.
int GetRouteValue(const TXmlNode* places, const TString& from, const TString& to, const char* list);
