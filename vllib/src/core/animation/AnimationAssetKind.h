// The asset maps' animation kind: ".xml" and ".anm" files load as animated
// textures, keyed by the requested name with its options repeated and no
// image or mask override.
#pragma once

void RegisterAnimationAssetKind();
