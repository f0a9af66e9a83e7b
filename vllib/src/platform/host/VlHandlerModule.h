/* The C interface of game-state handler modules (".vlmod"): a module exports
 * "CreateHandler" and "DestroyHandler"; the handler it creates begins with a
 * pointer to its table of callbacks, which the engine calls for every
 * game-state change, every read and the four questions. A callback left null
 * behaves as the engine's own default: a change is not consumed, a read keeps
 * the current value and a question is answered no. Usable from C and C++. */
#ifndef VL_HANDLER_MODULE_H
#define VL_HANDLER_MODULE_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VlGameStateHandler VlGameStateHandler;

typedef struct VlGameStateHandlerFunctions {
    /* Non-zero when the handler consumed the change. */
    int (*HandleEvent)(VlGameStateHandler* handler, const char* key, const char* value);
    /* The value to use for the key; valid until the next call. */
    const char* (*GetValue)(VlGameStateHandler* handler, const char* key, const char* current);
    int (*QueryRestartMode)(VlGameStateHandler* handler);
    int (*QueryJumpToMenu)(VlGameStateHandler* handler);
    int (*QueryMuteGame)(VlGameStateHandler* handler);
    int (*QueryPaused)(VlGameStateHandler* handler);
} VlGameStateHandlerFunctions;

struct VlGameStateHandler {
    const VlGameStateHandlerFunctions* functions;
};

/* The exports. "CreateHandler" returns null when the module is not to be used;
 * "DestroyHandler" frees what "CreateHandler" returned. */
typedef VlGameStateHandler* (*VlCreateHandlerFunction)(void);
typedef void (*VlDestroyHandlerFunction)(VlGameStateHandler* handler);

#ifdef __cplusplus
}
#endif

#endif
