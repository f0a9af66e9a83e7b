// The saved games' notices in the game's own dialog: the main script's
// "ShowStoreNotices" (scripts/mainloop.lua) shows each in "scripts/ok.lua",
// inside the script's own wait, so that it comes over whatever shows; the
// quit question calls it too, before the program ends.
#pragma once

class TWindowManager;
struct lua_State;

// Hands "ShowStoreNotices" to the window script once notices wait and no
// film plays, unless it has been handed them and not yet taken them all;
// true when handed.
bool OfferStoreNotices(TWindowManager* manager);
// "TakeStoreNotice" for scripts: the next notice's title and body, ready
// for a dialog's labels; nothing when none waits.
void BindStoreNoticeFunctions(lua_State* L);
