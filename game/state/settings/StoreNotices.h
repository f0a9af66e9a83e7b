// What the player is told about the saved games: a players' file that had to
// be read from its backup or only in part, a saved game that did not read
// back, and saves that fail (once per session, with the reason). Notices
// wait here until the game's loop shows them in the game's own dialog, one
// at a time; the game goes on under and after them.
#pragma once

#include "core/base/TString.h"

// A dialog's title and body: string-table labels; the body's "%1" is the
// player's name, when the notice is about one player.
struct StoreNotice {
    TString title;
    TString body;
    TString player;
};

void PostStoreNotice(const TString& title, const TString& body, const TString& player = TString());
// The oldest notice not yet taken; false when none waits.
bool TakeStoreNotice(StoreNotice* notice);
bool HasStoreNotice();

// A save failed with this error number: the first failure of the session
// posts a notice that says why ("savefail_nospace", "savefail_noaccess" or
// "savefail_other"), later ones nothing.
void TellSaveFailure(int error);
// The body's label for an error number.
const char* SaveFailureLabel(int error);
// The players' file was read from its backup (or neither it nor its backup
// was whole): told at start-up.
void TellStoreRecovered(bool whole);
// The saved game of this player did not read back whole; told once per
// player and session.
void TellDamagedSave(const TString& player);

// A new session: nothing waits, nothing has been told.
void ResetStoreNotices();
