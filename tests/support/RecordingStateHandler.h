// A game-state handler that records every change it sees, in order, and
// consumes none, so the handlers behind it still see them.
#pragma once

#include "platform/host/TGameStateHandler.h"

#include <string>
#include <utility>
#include <vector>

using TStateChanges = std::vector<std::pair<std::string, std::string>>;

class RecordingHandler : public TGameStateHandler {
public:
    explicit RecordingHandler(TStateChanges& changes) : mChanges(changes) {}
    bool HandleEvent(const char* key, const char* value) override
    {
        mChanges.emplace_back(key, value);
        return false;
    }

private:
    TStateChanges& mChanges;
};
