// The asset generator's sound side: synthesises every sound effect and composes and encodes
// every music track into the program folder's sounds/ folder. Deterministic: fixed seeds.
#pragma once

#include <string>

namespace assetgen {

// Writes every sound and music file into soundsDir (created when missing); false on failure.
bool GenerateAudio(const std::string& soundsDir);

}  // namespace assetgen
