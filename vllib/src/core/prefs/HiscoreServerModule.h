/* The C interface of the optional local hiscore server module
 * ("vlservlet_stub.so" in the program's folder). Texts are zero-terminated;
 * the server handle is the module's own. Only the handle is relied on. */
#ifndef VL_HISCORE_SERVER_MODULE_H
#define VL_HISCORE_SERVER_MODULE_H

#ifdef __cplusplus
extern "C" {
#endif

typedef void* (*HiscoreServerCreateFunction)(void);
typedef int (*HiscoreServerLoadDefFunction)(void* server);
typedef int (*HiscoreServerSetInfoFunction)(void* server, const char* gameHandle, const char* keyText,
                                            const char* const* modeNames, int modeCount,
                                            const char* const* medalNames, int medalCount);
typedef int (*HiscoreServerFreeFunction)(void* server);

#ifdef __cplusplus
}
#endif

#endif
