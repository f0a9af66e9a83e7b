// The world map's route lookup: a route is written once, under either of
// its places, and serves both ways; an empty attribute counts as missing;
// a place to itself, a missing place, an empty name and a missing list
// give 0. The days, prices and vehicles share the rule.
#include "career/TWorldMapWindow.h"
#include "core/xml/TXmlNode.h"

#include <gtest/gtest.h>

namespace {

const char kPlaces[] = R"(<places>
  <italy>
    <distances germany="2" portugal=""/>
    <prices germany="300" portugal=""/>
    <vehicles germany="0" portugal="1"/>
  </italy>
  <france>
    <distances italy="2" portugal="4"/>
    <prices italy="250" portugal="350"/>
    <vehicles italy="0" portugal="0"/>
  </france>
  <portugal>
    <distances italy="3"/>
    <prices italy="450"/>
  </portugal>
  <germany/>
</places>)";

struct RouteCase {
    const char* from;
    const char* to;
    int days;
    int price;
    int vehicle;
};

TEST(WorldMapRoutesTest, ARouteWrittenUnderEitherPlaceServesBothWays)
{
    TXmlNode document;
    document.ParseString(kPlaces);
    const TXmlNode* places = document.FindChild("places");
    ASSERT_NE(places, nullptr);
    const RouteCase cases[] = {
        {"italy", "germany", 2, 300, 0},    // written under the origin
        {"germany", "italy", 2, 300, 0},    // ... and read from the destination
        {"italy", "france", 2, 250, 0},     // written under the destination only
        {"france", "italy", 2, 250, 0},
        {"italy", "portugal", 3, 450, 1},   // empty under italy: portugal's own entry
        {"portugal", "italy", 3, 450, 1},   // portugal has no vehicles: italy's
        {"france", "portugal", 4, 350, 0},
        {"italy", "italy", 0, 0, 0},        // a place to itself
        {"italy", "spain", 0, 0, 0},        // a place the file does not have
        {"spain", "italy", 0, 0, 0},
        {"germany", "portugal", 0, 0, 0},   // no route written
        {"", "italy", 0, 0, 0},
        {"italy", "", 0, 0, 0},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        EXPECT_EQ(TWorldMapWindow::GetTravelDays(c.from, c.to, places), c.days);
        EXPECT_EQ(TWorldMapWindow::GetTravelPrice(c.from, c.to, places), c.price);
        EXPECT_EQ(TWorldMapWindow::GetVehicle(c.from, c.to, places), c.vehicle);
    }
    EXPECT_EQ(TWorldMapWindow::GetTravelPrice("italy", "germany", nullptr), 0);
}

}  // namespace
