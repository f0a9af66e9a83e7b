// Sounds as a kind of asset of the asset maps: files ending ".ogg" or ".spx".
#pragma once

// Registers the kind; the platform does at start-up.
void RegisterSoundAssetKind();
