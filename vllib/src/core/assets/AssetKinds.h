// The kinds of asset that an asset map loads by file extension: each kind's
// class identity, the registry key under which the map registers what it
// loads, and its loader. Textures, compiled scripts and models are built in;
// the subsystems of the other kinds (animated textures, sounds) register
// theirs when they start.
#pragma once

#include "core/base/ClassId.h"
#include "core/assets/TAsset.h"
#include "core/base/TString.h"

#include <functional>
#include <vector>

struct TAssetKind {
    TClassId classId = nullptr;
    // Without the ".", compared exactly.
    std::vector<TString> extensions;
    // The registry key, from the requested name (which already ends in its
    // options) and the option text.
    std::function<TString(const TString& requestedName, const TString& options)> makeKey;
    // Loads the file (the found file name followed by the option text);
    // empty on failure.
    std::function<TAssetRef(const TString& file)> load;
};

// The kind that takes files with this extension, the one registered last
// when several do; null when none does.
const TAssetKind* FindAssetKind(const TString& extension);
// Adds a kind; one of the same class identity is replaced.
void RegisterAssetKind(TAssetKind kind);
void UnregisterAssetKind(TClassId classId);
