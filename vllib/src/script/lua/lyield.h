/*
** Whether a C function may yield the state that called it.
*/

#ifndef lyield_h
#define lyield_h

#include "lua.h"

/* 1 when lua_yield would suspend L; 0 when a native call lies between L's
** resume and the caller (a metamethod, a pcall, a library's callback), where
** the base raises an error instead of refusing the yield. */
LUA_API int lua_canyield (lua_State *L);

#endif
