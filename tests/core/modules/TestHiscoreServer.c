/* A local hiscore server module for the tests: it writes each call, with its
 * arguments, as a line to $VL_TEST_SERVLET_TRACE. */
#include "core/prefs/HiscoreServerModule.h"

#include <stdio.h>
#include <stdlib.h>

#define EXPORT __attribute__((visibility("default")))

/* Only the address is used: it is the handle given to the caller. Being static, it stays valid
   after the server is freed. */
static int gServer = 42;

/* Opens for appending on each call, and the callers close at once, so the lines stay in call
   order. Gives NULL when the variable is unset or the file cannot be opened. */
static FILE* Trace(void)
{
    const char* path = getenv("VL_TEST_SERVLET_TRACE");
    return path ? fopen(path, "a") : NULL;
}

/* Traced as 1 when the caller hands back the pointer it got from the create call, 0 for any other. */
static int Check(void* server)
{
    return server == &gServer;
}

EXPORT void* HiscoreServer_CreateLocalServer(void)
{
    FILE* file = Trace();
    if (file) {
        fprintf(file, "create\n");
        fclose(file);
    }
    return &gServer;
}

EXPORT int HiscoreServer_LoadServerDefFile(void* server)
{
    FILE* file = Trace();
    if (file) {
        fprintf(file, "loaddef %d\n", Check(server));
        fclose(file);
    }
    return 1;
}

EXPORT int HiscoreServer_SetServerInfo(void* server, const char* gameHandle, const char* keyText,
                                       const char* const* modeNames, int modeCount, const char* const* medalNames,
                                       int medalCount)
{
    FILE* file = Trace();
    int i;
    /* Without a trace file this call answers 0, while load and free answer 1 either way. */
    if (!file)
        return 0;
    fprintf(file, "setinfo %d %s %s modes", Check(server), gameHandle, keyText);
    for (i = 0; i < modeCount; ++i)
        fprintf(file, " %s", modeNames[i]);
    fprintf(file, " medals");
    for (i = 0; i < medalCount; ++i)
        fprintf(file, " %s", medalNames[i]);
    fprintf(file, "\n");
    fclose(file);
    return 1;
}

EXPORT int HiscoreServer_FreeLocalServer(void* server)
{
    FILE* file = Trace();
    if (file) {
        fprintf(file, "free %d\n", Check(server));
        fclose(file);
    }
    return 1;
}
