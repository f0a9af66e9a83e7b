// The names of the career's states, as scripts read them.
#include "career/TCarreer.h"

TString TCarreer::GetState()
{
    return StateName(mState);
}

TString TCarreer::StateName(int state)
{
    // Indexed by the state's number, so the order has to follow the state enum. States 1 and 2
    // share a name, so scripts cannot tell them apart; numbers outside 0 to 14 give an empty
    // string.
    static const char* const kNames[] = {
        "viewing_opening_cutscene", "view_closing_cutscene", "view_closing_cutscene", "view_scene",
        "viewing_scene",            "view_winery",           "viewing_winery",        "view_cellar",
        "viewing_cellar",           "view_guild",            "viewing_guild",         "view_supplier",
        "viewing_supplier",         "view_worldmap",         "viewing_worldmap",
    };
    if (state < 0 || state >= int(std::size(kNames)))
        return TString();
    return kNames[state];
}
