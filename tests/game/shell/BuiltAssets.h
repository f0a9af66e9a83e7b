// Files of the content the build made, copied into a test's own asset
// folder beside its fixture pictures and scripts.
#pragma once

#include "TempFolder.h"

#include <fstream>
#include <sstream>
#include <string>

inline void CopyBuiltAsset(const TempFolder& temp, const std::string& name)
{
    std::ifstream in(std::string(VL_ASSET_DIR) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    temp.Write("wd/assets/" + name, bytes.str());
}
