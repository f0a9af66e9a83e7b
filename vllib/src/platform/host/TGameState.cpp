// The game-state object and its handler list.
#include "platform/host/TGameState.h"

#include "core/scripthost/LuaBinding.h"
#include "core/windows/TWindowScript.h"
#include "platform/host/TGameStateHandler.h"
#include "platform/app/TPlatform.h"
#include "platform/sound/TSoundManager.h"

#include <vector>

namespace {

// Stores named values and lets a list of handlers watch, consume or override them. SetState writes
// the value and then offers it to the handlers, GetState passes the stored value through them, and
// the questions stop at the first yes. The instance appears only once the platform exists, but the
// handler list is separate from it, so handlers can be registered earlier. The main script reaches
// the same methods through the names bound in the constructor.
TGameState* gGameState = nullptr;
// One list for the whole program, in registration order; owned.
std::vector<TGameStateHandler*> gHandlers;

template <class Question>
bool AnyHandlerSays(Question question)
{
    for (TGameStateHandler* handler : gHandlers)
        if ((handler->*question)())
            return true;
    return false;
}

}  // namespace

TGameState::TGameState()
{
    // Without a script state the object still works, but its names stay unbound, since binding is
    // tried only here.
    lua_State* L = MainScriptState();
    if (!L)
        return;
    LuaBindMember(L, "GetState", this, &TGameState::GetState);
    LuaBindFunction(L, "_SetState", &TGameState::_SetState);
    LuaBindMember(L, "QueryMuteGame", this, &TGameState::QueryMuteGame);
    LuaBindMember(L, "QueryRestartMode", this, &TGameState::QueryRestartMode);
    LuaBindMember(L, "QueryJumpToMenu", this, &TGameState::QueryJumpToMenu);
}

TGameState* TGameState::GetInstance()
{
    // Before the platform exists this returns null and creates nothing, so a later call tries
    // again.
    if (!gGameState && TPlatform::GetInstance())
        gGameState = new TGameState;
    return gGameState;
}

void TGameState::Destroy()
{
    delete gGameState;
    gGameState = nullptr;
    // Handlers registered when no instance was ever made.
    DeleteHandlers();
}

void TGameState::DeleteHandlers()
{
    // Taken off the list first: a handler going away sees no deleted ones.
    std::vector<TGameStateHandler*> handlers;
    handlers.swap(gHandlers);
    for (TGameStateHandler* handler : handlers)
        delete handler;
}

TGameState::~TGameState()
{
    // At shutdown the script has gone first; otherwise its closures must
    // not outlive this object.
    if (lua_State* L = MainScriptState())
        LuaUnbindObject(L, this);
    DeleteHandlers();
    if (gGameState == this)
        gGameState = nullptr;
}

void TGameState::SetState(const TString& givenKey, const TString& givenValue)
{
    TString key = givenKey;
    TString value = givenValue;
    // With "2" stored for "lives", the key "++lives" stores "3". The old number comes from
    // GetState, so an override by a handler counts.
    if (key.Mid(0, 2) == "++") {
        key = key.Mid(2);
        value = TString::Format("%d", GetState(key).ToInt() + 1);
    }
    // Must be read before the value is overwritten, because ApplyMute acts on the change from old
    // to new.
    TString previous = mValues[key];
    mValues[key] = value;
    // The value is already stored when the handlers hear of it, and stays stored if one consumes
    // it. Consuming "mute" also skips ApplyMute.
    for (TGameStateHandler* handler : gHandlers)
        if (handler->HandleEvent(key.CStr(), value.CStr()))
            return;
    if (key == "mute")
        ApplyMute(previous, value);
}

void TGameState::ApplyMute(const TString& previous, const TString& value)
{
    TPlatform* platform = TPlatform::GetInstance();
    TSoundManager* sound = platform ? platform->GetSoundManager() : nullptr;
    if (!sound)
        return;
    const bool wasMuted = previous.ToInt() != 0;
    const bool muted = value.ToInt() != 0;
    // Only a change between zero and non-zero acts. Going from "1" to "2" does nothing; saving
    // again there would replace the volume to restore with the silenced one.
    if (!wasMuted && muted) {
        mSavedVolume = sound->GetGroupVolume(-1);
        sound->SetVolume(0.0f);
    } else if (wasMuted && !muted) {
        sound->SetVolume(mSavedVolume);
        mSavedVolume = 0.0f;
    }
}

void TGameState::SetStateInt(const TString& key, int value)
{
    SetState(key, TString::Format("%d", value));
}

TString TGameState::GetState(const TString& key)
{
    TString result = mValues[key];
    for (TGameStateHandler* handler : gHandlers) {
        // Each handler is given the answer of the one before it. The answer is copied at once, as
        // it is valid only until the next call; a null answer becomes an empty text.
        const char* answer = handler->GetValue(key.CStr(), result.CStr());
        result = answer ? TString(answer) : TString();
    }
    return result;
}

void TGameState::RegisterHandler(TGameStateHandler* handler)
{
    if (handler)
        gHandlers.push_back(handler);
}

int TGameState::HandlerCount()
{
    return int(gHandlers.size());
}

bool TGameState::QueryRestartMode()
{
    return AnyHandlerSays(&TGameStateHandler::QueryRestartMode);
}

bool TGameState::QueryJumpToMenu()
{
    return AnyHandlerSays(&TGameStateHandler::QueryJumpToMenu);
}

bool TGameState::QueryPaused()
{
    return AnyHandlerSays(&TGameStateHandler::QueryPaused);
}

bool TGameState::QueryMuteGame()
{
    if (AnyHandlerSays(&TGameStateHandler::QueryMuteGame))
        return true;
    // Uses find, so that asking does not add an empty "mute" as indexing the map would.
    auto stored = mValues.find("mute");
    return stored != mValues.end() && stored->second.ToInt() != 0;
}

void TGameState::_SetState(TString key, TString value)
{
    if (TGameState* state = GetInstance())
        state->SetState(key, value);
}
