// The game's settings before the engine starts and its session statistics.
#include "shell/GameStartup.h"

#include "platform/app/Settings.h"
#include "platform/host/TGameState.h"

#include "vl_build_config.h"

#include <cctype>
#include <limits>

void PreInitGame()
{
    SetSetting("publisher", VL_PUBLISHER);
    SetSetting("gamename", VL_GAME_NAME);
    SetSetting("encryptionkey", VL_ENCRYPTION_KEY);
    // Every vertex set is drawn as an indexed draw with an identity list on
    // every machine, the particle renderer's six-vertex quads too.
    SetSetting("brokenindexedverts", "1");
}

void DeclareSessionStats()
{
    TGameState* state = TGameState::GetInstance();
    state->SetStateInt("SessionTime", 1);
    state->SetState("begin-session", "SessionData");
    state->SetState("add-value", GetSetting("version", ""));
    state->SetState("add-timer", "SessionTime");
    state->SetState("add-state", "LastGameHiScore");
    state->SetState("add-state", "HighestSwarmLevel");
    state->SetState("end-session", "SessionData");
}

int64_t LeadingWholeNumber(const TString& text)
{
    constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
    const char* at = text.CStr();
    bool negative = false;
    if (*at == '+' || *at == '-')
        negative = *at++ == '-';
    int64_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*at)); ++at) {
        const int digit = *at - '0';
        value = value > (kLargest - digit) / 10 ? kLargest : value * 10 + digit;
    }
    return negative ? -value : value;
}

void DoubleTextureMemorySetting()
{
    // Doubled in 32 bits, a budget past 2^30 bytes would turn negative.
    const int64_t budget = LeadingWholeNumber(GetSetting("texturememorymax", ""));
    constexpr int64_t kHalf = std::numeric_limits<int64_t>::max() / 2;
    const int64_t doubled = budget > kHalf ? 2 * kHalf : budget < -kHalf ? -2 * kHalf : budget * 2;
    SetSetting("texturememorymax", TString::Format("%lld", static_cast<long long>(doubled)));
}
