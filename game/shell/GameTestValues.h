// The values of the running game that an end-to-end test harness may read
// (see platform/app/TestQueries.h): "state" the career's state name,
// "scene" the country the career is in, "money" and "day" the player's
// money and the calendar's day, "player" the active profile's name,
// "wines" the wine in stock ("blend/class:bottles" by kind, blank-separated),
// "chapter" the tutorial's chapter, "winery:<country>" the owned winery's
// blend, class and bottles a day ("chianti 0 5"), "grapes:<country>" its
// grapes a day, "wine:<blend>:<class>" the bottles in stock of exactly that
// kind ("wine:chianti:0"), "supply:<name>" and "seed:<name>" the units of
// that item in stock, "combining" the running press's board and
// "combining:bottles" its bottles (game/shell/GameTestValues.cpp). A
// value the game does not have at the moment (no career, no player) is "".
#pragma once

#include "core/base/TString.h"

TString GameTestValue(const TString& name);
