// The 42 built-in level texts, embedded into the program from the content folder at build
// time. Read-only program data.
#pragma once

constexpr int kBuiltinLevelCount = 42;

extern const char* const g_builtinLevelTexts[kBuiltinLevelCount];
