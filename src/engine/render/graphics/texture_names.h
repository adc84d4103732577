#pragma once
// Names of textures and sprite images: compared after lowering ASCII letters
// and turning "/" into "\", so that "Data/UI/a.png" and "data\ui\a.png" name
// the same texture.
#include <string>
#include <string_view>

#include "engine/core/base/name_id.h"

// In place: ASCII letters lowered, "/" turned into "\"; bytes above 127 kept.
void NormalizeFileName(char* text);
std::string NormalizedFileName(std::string_view text);
// The name ID of the normalised path; 0 for a null or empty path.
NameId GetPathId(const char* path);
// The part after the last "\" or "/" (empty when the path ends with one).
std::string ExtractFileName(std::string_view path);
// The part before the last separator (empty when there is none). False, and
// `out` emptied, for a null path or one that ends with a separator.
bool CopyFolderPart(const char* path, std::string* out);
