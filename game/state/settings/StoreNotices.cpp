/*
 * Queues notices for the player and hands them out oldest first. The Tell functions turn an event
 * into labels and pass it to PostStoreNotice, while TakeStoreNotice copies out the front entry and
 * removes it. A flag and a set of names outlive the notices taken, so a repeated failure stays
 * quiet until ResetStoreNotices clears them with the queue.
 */
#include "state/settings/StoreNotices.h"

#include "core/base/DebugLog.h"

#include <cerrno>
#include <deque>
#include <set>
#include <string>

namespace {

std::deque<StoreNotice> gNotices;
bool gToldSaveFailure = false;
std::set<std::string> gToldDamagedSaves;

}  // namespace

void PostStoreNotice(const TString& title, const TString& body, const TString& player)
{
    gNotices.push_back({title, body, player});
}

bool TakeStoreNotice(StoreNotice* notice)
{
    if (gNotices.empty())
        return false;
    *notice = gNotices.front();
    gNotices.pop_front();
    return true;
}

bool HasStoreNotice()
{
    return !gNotices.empty();
}

const char* SaveFailureLabel(int error)
{
    // Different causes share a label when they mean the same to the player.
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "savefail_nospace";
    case EACCES:
    case EPERM:
    case EROFS:
        return "savefail_noaccess";
    default:
        return "savefail_other";
    }
}

void TellSaveFailure(int error)
{
    if (gToldSaveFailure)
        return;
    gToldSaveFailure = true;
    DebugLog("The player is told that the progress cannot be saved (%s)", SaveFailureLabel(error));
    PostStoreNotice("savefail_title", SaveFailureLabel(error));
}

void TellDamagedSave(const TString& player)
{
    // insert reports false in `second` for a name already told.
    if (!gToldDamagedSaves.insert(player.CStr()).second)
        return;
    PostStoreNotice("savedamaged_title", "savedamaged_body", player);
}

void TellStoreRecovered(bool whole)
{
    PostStoreNotice("storedamaged_title", whole ? "storedamaged_backup" : "storedamaged_partial");
}

void ResetStoreNotices()
{
    gNotices.clear();
    gToldSaveFailure = false;
    gToldDamagedSaves.clear();
}
