/*
** The test lua_yield makes before it suspends a state.
*/

#include "lua.h"

#include "lstate.h"
#include "lyield.h"


LUA_API int lua_canyield (lua_State *L) {
  return L->nCcalls <= L->baseCcalls;
}
