// TSimpleHttp: the web client that the hiscore store keeps with its record.
// It holds the texts a request would be made of; nothing in the program makes
// a request through it, so it has no operation that sends one.
#pragma once

#include "core/base/TString.h"

class TSimpleHttp {
public:
    TSimpleHttp() = default;
    virtual ~TSimpleHttp() = default;
    TSimpleHttp(const TSimpleHttp&) = delete;
    TSimpleHttp& operator=(const TSimpleHttp&) = delete;

    TString mServer;
    TString mPath;
    TString mHeaders;
    TString mBody;
};
