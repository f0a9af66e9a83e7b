// Names of the mixer's result codes.
#include "platform/sound/mixer/MixerResult.h"

// Maps each known result code to a string literal, so the pointer stays valid for the whole run
// and is never freed; a code without a case gives "Unknown".
const char* MixerResultName(MixerResult result)
{
    switch (result) {
    case kMixerOk: return "Ok";
    case kErrMixerGeneric: return "Generic";
    case kErrMixerInvalidParam: return "InvalidParam";
    case kErrMixerOutOfMemory: return "OutOfMemory";
    case kErrMixerAllocated: return "Allocated";
    case kErrMixerInvalidCall: return "InvalidCall";
    case kErrMixerBadFormat: return "BadFormat";
    case kErrMixerNoDriver: return "NoDriver";
    case kErrMixerBufferLost: return "BufferLost";
    default: return "Unknown";
    }
}
