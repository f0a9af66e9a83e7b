// One running instance per identifier (the platform gives the user's data
// folder): a lock file in the user's runtime folder says that an instance
// runs, and a local socket lets a later start ask that instance to come to
// the front.
#pragma once

#include "core/base/TString.h"

// A path in lower case with every '/', '\' and ':' removed: the name from
// which the lock and the socket are named.
TString InstanceIdentifier(const TString& programFile);

// $XDG_RUNTIME_DIR, else a private folder for this user in the temporary
// folder; "" when neither can be used safely.
TString RuntimeFolder();

class TSingleInstance {
public:
    // The lock is "<identifier>_MUTEX" in the runtime folder; the socket is
    // named after the window class, "<identifier>_WNDCLASS", in the runtime
    // folder. A name too long for its place keeps a digest of the whole.
    explicit TSingleInstance(const TString& identifier);
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // Takes the lock and starts listening for front requests; false only
    // when another process holds the lock. Without a usable runtime folder
    // the check cannot be made and the result is true.
    bool Acquire();
    // Asks the instance that holds the lock to come to the front; false
    // when none listens.
    bool AskFirstToFront() const;
    // True once for each front request from a process of this user.
    bool TakeFrontRequest();
    // Gives up the lock and the socket.
    void Release();

    TString GetLockFile() const;

private:
    bool Listen();

    TString mIdentifier;
    int mLockFd = -1;
    int mListenFd = -1;
};
