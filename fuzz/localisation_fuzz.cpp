// The localisation spreadsheet is a zip archive with an XML table inside:
// any bytes must parse or fail without faults or unbounded allocation.
#include <cstddef>
#include <cstdint>

#include "engine/core/files/localisation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unordered_map<std::string, std::u16string> texts;
  ParseLocalisationSpreadsheet(data, size, "de", texts);
  return 0;
}
