// The pictures the tests look at: the generator is run once per test program into a fresh
// temporary folder, which is removed when the program ends.
#pragma once

#include <string>

namespace sqtest {

// The program folder the generator filled (images/, data/); empty if generation failed.
const std::string& GeneratedDir();
// A second, independent run into another folder (for the determinism test).
std::string GenerateInto(const std::string& name);

}  // namespace sqtest
