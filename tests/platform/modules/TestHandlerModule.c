/* Game-state handler modules for the tests, written in C against the module
 * interface, one kind per build:
 * HANDLER_RECORD consumes "consume", answers "override" with "from module",
 * says it is paused while "hold" is 1 and wants a restart while "restart" is
 * 1; it writes each change as "key=value" to $VL_TEST_HANDLER_EVENTS and a
 * line to $VL_TEST_HANDLER_TRACE when it is destroyed.
 * HANDLER_SPARSE fills in only HandleEvent: it writes "sparse:key=value" and
 * consumes nothing; every other callback is left null.
 * HANDLER_NO_DESTROY lacks "DestroyHandler"; HANDLER_NULL's "CreateHandler"
 * gives nothing; HANDLER_NO_TABLE's handler has no table of callbacks. */
#include "platform/host/VlHandlerModule.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

static void AppendLine(const char* variable, const char* prefix, const char* key, const char* value)
{
    const char* path = getenv(variable);
    FILE* file = path ? fopen(path, "a") : NULL;
    if (!file)
        return;
    if (value)
        fprintf(file, "%s%s=%s\n", prefix, key, value);
    else
        fprintf(file, "%s%s\n", prefix, key);
    fclose(file);
}

typedef struct {
    VlGameStateHandler base;
    int hold;
    int restart;
} RecordHandler;

static int RecordEvent(VlGameStateHandler* handler, const char* key, const char* value)
{
    RecordHandler* self = (RecordHandler*)handler;
    AppendLine("VL_TEST_HANDLER_EVENTS", "", key, value);
    if (strcmp(key, "hold") == 0)
        self->hold = strcmp(value, "1") == 0;
    if (strcmp(key, "restart") == 0)
        self->restart = strcmp(value, "1") == 0;
    return strcmp(key, "consume") == 0;
}

static const char* RecordValue(VlGameStateHandler* handler, const char* key, const char* current)
{
    return strcmp(key, "override") == 0 ? "from module" : current;
}

static int RecordPaused(VlGameStateHandler* handler)
{
    return ((RecordHandler*)handler)->hold;
}

static int RecordRestart(VlGameStateHandler* handler)
{
    return ((RecordHandler*)handler)->restart;
}

static int SparseEvent(VlGameStateHandler* handler, const char* key, const char* value)
{
    AppendLine("VL_TEST_HANDLER_EVENTS", "sparse:", key, value);
    return 0;
}

static const VlGameStateHandlerFunctions kRecordFunctions = {
    RecordEvent, RecordValue, RecordRestart, NULL, NULL, RecordPaused,
};
static const VlGameStateHandlerFunctions kSparseFunctions = {SparseEvent, NULL, NULL, NULL, NULL, NULL};

enum { kRecord, kSparse, kNull, kNoTable };
#if defined(HANDLER_SPARSE)
static const int kKind = kSparse;
#elif defined(HANDLER_NULL)
static const int kKind = kNull;
#elif defined(HANDLER_NO_TABLE)
static const int kKind = kNoTable;
#else
static const int kKind = kRecord;
#endif

EXPORT VlGameStateHandler* CreateHandler(void)
{
    RecordHandler* handler;
    if (kKind == kNull)
        return NULL;
    handler = calloc(1, sizeof *handler);
    if (kKind != kNoTable)
        handler->base.functions = kKind == kSparse ? &kSparseFunctions : &kRecordFunctions;
    return &handler->base;
}

#if !defined(HANDLER_NO_DESTROY)
EXPORT void DestroyHandler(VlGameStateHandler* handler)
{
    AppendLine("VL_TEST_HANDLER_TRACE", "", "destroyed", NULL);
    free(handler);
}
#endif
