#pragma once
// Ini values kept whole, beside the cache's ring results (ini_cache.h), which
// cut long values: for texts whose meaning a cut would change, such as links.
// Main thread only.
#include <string>

// The value with one leading double quote skipped, never cut; `defaultValue`
// (empty for null) when the section or key is missing.
std::string GetIniStringWhole(const char* file, const char* section, const char* key,
                              const char* defaultValue);
