/*
 * Reads a route's attribute as text and only then as a number, trying both directions.
 */
#include "state/RouteLookup.h"

#include "core/xml/TXmlNode.h"

namespace {

TString RouteText(const TXmlNode* places, const TString& from, const TString& to, const char* list)
{
    const TXmlNode* place = places->FindChild(from);
    const TXmlNode* routes = place ? place->FindChild(list) : nullptr;
    return routes ? routes->GetAttribute(to) : TString();
}

}  // namespace

int GetRouteValue(const TXmlNode* places, const TString& from, const TString& to, const char* list)
{
    if (!places || from.IsEmpty() || to.IsEmpty())
        return 0;
    TString value = RouteText(places, from, to, list);
    // Tested as text, so a "0" written under the origin stands and the destination is not asked.
    if (value.IsEmpty())
        value = RouteText(places, to, from, list);
    return value.ToInt();
}
