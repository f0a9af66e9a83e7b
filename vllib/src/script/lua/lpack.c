/*
** string.pack and string.unpack: fixed byte records built from and read
** into script values, as a format of items (see `readitem').
*/

#include <stdio.h>
#include <string.h>

#include "lua.h"

#include "lauxlib.h"
#include "lualib.h"


typedef struct Item {
  int code;   /* the item's letter; 0 at the end of the format */
  int wide;   /* set by a `w' before it: strings are 16-bit units */
  int count;  /* the decimal count after it; 1 when absent or 0 */
} Item;


typedef struct Format {
  const char *p;
  int bigendian;
} Format;


static int readnumber (const char **p) {
  int n = 0;
  for (; **p >= '0' && **p <= '9'; (*p)++)
    if (n < 100000000) n = n*10 + (**p - '0');
  return n;
}


static Item readitem (Format *f) {
  Item it = {0, 0, 1};
  if (*f->p == 'w') {
    it.wide = 1;
    f->p++;
  }
  if (*f->p == '\0') return it;  /* the format ends */
  it.code = (unsigned char)*f->p++;
  if (it.code != '@') {
    it.count = readnumber(&f->p);
    if (it.count == 0) it.count = 1;
  }
  return it;
}


static void badcode (lua_State *L, int code) {
  char msg[16];
  sprintf(msg, "bad code " LUA_QL("%c"), code);
  luaL_argerror(L, 1, msg);
}


/* is the code one of the byte-order ones? then it takes effect */
static int setorder (Format *f, int code) {
  switch (code) {
    case '<': case '=': f->bigendian = 0; return 1;
    case '>': f->bigendian = 1; return 1;
    case ' ': case ',': return 1;
    default: return 0;
  }
}


static int numbersize (int code) {
  switch (code) {
    case 'B': case 'b': case 'c': return 1;
    case 'h': case 'H': return 2;
    case 'i': case 'l': case 'I': case 'L': case 'f': return 4;
    case 'd': case 'n': return 8;
    default: return 0;
  }
}


static int prefixsize (int code) {
  switch (code) {
    case 'p': return 1;
    case 'P': return 2;
    case 'a': return 4;
    default: return 0;
  }
}


/*
** {======================================================
** pack
** =======================================================
*/


/* the low `size' bytes of v in the format's order */
static void addinteger (luaL_Buffer *b, const Format *f, unsigned long long v,
                        int size) {
  int i;
  for (i = 0; i < size; i++) {
    int shift = 8 * (f->bigendian ? size - 1 - i : i);
    luaL_addchar(b, (char)((v >> shift) & 0xFF));
  }
}


/* truncated toward zero; outside the given range it is 0 */
static long long truncated (lua_Number n, lua_Number lo, lua_Number hi) {
  return (n >= lo && n < hi) ? (long long)n : 0;
}


static void addfloat (luaL_Buffer *b, const Format *f, const void *p, int size) {
  unsigned long long v = 0;
  memcpy(&v, p, size);  /* the machine's order is little-endian */
  addinteger(b, f, v, size);
}


static void packnumber (lua_State *L, luaL_Buffer *b, const Format *f,
                        int code, int arg) {
  lua_Number n;
  if (code == 'B') {
    if (!lua_isboolean(L, arg)) luaL_error(L, "expected a boolean");
    luaL_addchar(b, lua_toboolean(L, arg) ? 1 : 0);
    return;
  }
  n = luaL_checknumber(L, arg);
  switch (code) {
    case 'b': case 'H':  /* through a signed 32-bit integer */
      addinteger(b, f, truncated(n, -2147483648.0, 2147483648.0),
                 numbersize(code));
      break;
    case 'f': {
      float x = (float)n;
      addfloat(b, f, &x, 4);
      break;
    }
    case 'd': case 'n': {
      double x = n;
      addfloat(b, f, &x, 8);
      break;
    }
    default:  /* through a 64-bit integer */
      addinteger(b, f, truncated(n, -9223372036854775808.0,
                                 9223372036854775808.0), numbersize(code));
  }
}


static void packstring (lua_State *L, luaL_Buffer *b, const Format *f,
                        const Item *it, int arg) {
  size_t len, i;
  const char *s = NULL;
  const lua_WChar *w = NULL;
  int prefix = prefixsize(it->code);
  if (it->wide) w = luaL_checkwstring(L, arg, &len);
  else s = luaL_checklstring(L, arg, &len);
  if (prefix > 0 && prefix < 4 && len >= (1u << (8 * prefix)))
    luaL_argerror(L, arg, "string too long for its length prefix");
  if (prefix > 0) addinteger(b, f, len, prefix);
  for (i = 0; i < len; i++) {
    if (it->wide) addinteger(b, f, w[i], 2);
    else luaL_addchar(b, s[i]);
  }
  if (it->code == 'z') addinteger(b, f, 0, it->wide ? 2 : 1);
}


typedef struct Field {
  int open;
  size_t start;  /* bytes written when it opened */
  int size;
  int fill;
} Field;


/* written so far: the pieces on the stack and the buffer's area */
static size_t written (lua_State *L, luaL_Buffer *b, int base) {
  size_t n = (size_t)(b->p - b->buffer);
  int i;
  for (i = base + 1; i <= lua_gettop(L); i++) n += lua_objlen(L, i);
  return n;
}


/* `@N:F' opens a field of N bytes, the next `@' pads it with F bytes */
static void field (lua_State *L, luaL_Buffer *b, Format *f, Field *fd,
                   int base) {
  if (fd->open) {
    size_t n = written(L, b, base) - fd->start;
    for (; n < (size_t)fd->size; n++) luaL_addchar(b, (char)fd->fill);
    fd->open = 0;
    return;
  }
  fd->size = readnumber(&f->p);
  fd->fill = 0;
  if (*f->p == ':') {
    f->p++;
    fd->fill = readnumber(&f->p) % 256;
  }
  fd->start = written(L, b, base);
  fd->open = 1;
}


static int str_pack (lua_State *L) {
  Format f;
  Field fd = {0, 0, 0, 0};
  luaL_Buffer b;
  int arg = 2;
  int base;
  f.p = luaL_checkstring(L, 1);
  f.bigendian = 0;
  base = lua_gettop(L);
  luaL_buffinit(L, &b);
  for (;;) {
    Item it = readitem(&f);
    int i;
    if (it.code == 0) break;
    if (setorder(&f, it.code)) continue;
    if (it.code == '@') {
      field(L, &b, &f, &fd, base);
      continue;
    }
    if (numbersize(it.code) == 0 && prefixsize(it.code) == 0 &&
        it.code != 'A' && it.code != 'z')
      badcode(L, it.code);
    for (i = 0; i < it.count; i++, arg++) {
      if (numbersize(it.code) > 0) packnumber(L, &b, &f, it.code, arg);
      else packstring(L, &b, &f, &it, arg);
    }
  }
  luaL_pushresult(&b);
  return 1;
}

/* }====================================================== */


/*
** {======================================================
** unpack
** =======================================================
*/


typedef struct Data {
  const unsigned char *s;
  size_t len;
  size_t pos;  /* the next byte to read, 0-based */
} Data;


static int has (const Data *d, size_t n) {
  return d->pos <= d->len && n <= d->len - d->pos;
}


static unsigned long long readinteger (Data *d, const Format *f, int size) {
  unsigned long long v = 0;
  int i;
  for (i = 0; i < size; i++) {
    int shift = 8 * (f->bigendian ? size - 1 - i : i);
    v |= (unsigned long long)d->s[d->pos + i] << shift;
  }
  d->pos += size;
  return v;
}


static void unpacknumber (lua_State *L, Data *d, const Format *f, int code) {
  unsigned long long v = readinteger(d, f, numbersize(code));
  switch (code) {
    case 'B': lua_pushboolean(L, v != 0); break;
    case 'b': case 'H': case 'I': case 'L': lua_pushnumber(L, (lua_Number)v); break;
    case 'c': lua_pushnumber(L, (signed char)v); break;
    case 'h': lua_pushnumber(L, (short)v); break;
    case 'i': case 'l': lua_pushnumber(L, (int)(unsigned int)v); break;
    case 'f': {
      unsigned int u = (unsigned int)v;
      float x;
      memcpy(&x, &u, sizeof(x));
      lua_pushnumber(L, x);
      break;
    }
    default: {
      double x;
      memcpy(&x, &v, sizeof(x));
      lua_pushnumber(L, x);
    }
  }
}


/* `len' characters (units when wide) from the data */
static void pushtext (lua_State *L, Data *d, const Format *f, int wide,
                      size_t len) {
  if (!wide) {
    lua_pushlstring(L, (const char *)d->s + d->pos, len);
    d->pos += len;
  }
  else {
    luaL_Buffer b;
    size_t i;
    luaL_wbuffinit(L, &b);
    for (i = 0; i < len; i++) {
      lua_WChar u = (lua_WChar)readinteger(d, f, 2);
      luaL_addlwstring(&b, &u, 1);
    }
    luaL_pushresult(&b);
  }
}


/* the length up to a terminator (excluded), or to the end of the data */
static size_t terminated (const Data *d, int unit) {
  size_t n = 0;
  while (has(d, (n + 1) * unit)) {
    const unsigned char *c = d->s + d->pos + n * unit;
    if (c[0] == 0 && (unit == 1 || c[1] == 0)) break;
    n++;
  }
  return n;
}


/* reads one value; false, having read nothing, when the data is too short */
static int unpackone (lua_State *L, Data *d, const Format *f, const Item *it,
                      size_t len) {
  int unit = it->wide ? 2 : 1;
  int prefix = prefixsize(it->code);
  size_t start = d->pos;
  if (numbersize(it->code) > 0) {
    if (!has(d, numbersize(it->code))) return 0;
    unpacknumber(L, d, f, it->code);
    return 1;
  }
  if (it->code == 'z') {
    if (!has(d, 1)) return 0;
    len = terminated(d, unit);
    pushtext(L, d, f, it->wide, len);
    if (has(d, unit)) d->pos += unit;  /* the terminator */
    return 1;
  }
  if (prefix > 0) {
    if (!has(d, prefix)) return 0;
    len = (size_t)readinteger(d, f, prefix);
  }
  if (len > d->len / unit || !has(d, len * unit)) {
    d->pos = start;  /* the position tells where the short item began */
    return 0;
  }
  pushtext(L, d, f, it->wide, len);
  return 1;
}


static int str_unpack (lua_State *L) {
  Format f;
  Data d;
  lua_Number start;
  d.s = (const unsigned char *)luaL_checklstring(L, 1, &d.len);
  f.p = luaL_checkstring(L, 2);
  f.bigendian = 0;
  start = luaL_optnumber(L, 3, 1);
  /* a start before 1 reads from 1, one past the end reads nothing */
  d.pos = (start < 1) ? 0 : (start > (lua_Number)d.len) ? d.len :
          (size_t)start - 1;
  lua_settop(L, 3);
  lua_pushnil(L);  /* the place of the position */
  for (;;) {
    Item it = readitem(&f);
    int i, count;
    if (it.code == 0) break;
    if (setorder(&f, it.code)) continue;
    if (numbersize(it.code) == 0 && prefixsize(it.code) == 0 &&
        it.code != 'A' && it.code != 'z')
      badcode(L, it.code);
    count = (it.code == 'A') ? 1 : it.count;
    for (i = 0; i < count; i++) {
      luaL_checkstack(L, 1, "too many results to unpack");
      if (!unpackone(L, &d, &f, &it, (size_t)it.count)) goto done;
    }
  }
 done:
  lua_pushnumber(L, (lua_Number)d.pos + 1);
  lua_replace(L, 4);
  return lua_gettop(L) - 3;
}

/* }====================================================== */


LUALIB_API int luaopen_pack (lua_State *L) {
  lua_getglobal(L, LUA_STRLIBNAME);
  lua_pushcfunction(L, str_pack);
  lua_setfield(L, -2, "pack");
  lua_pushcfunction(L, str_unpack);
  lua_setfield(L, -2, "unpack");
  lua_pop(L, 1);
  return 0;
}
