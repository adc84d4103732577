// Text conversions take bytes straight from data files: any input must either
// convert and round-trip, or fail without touching memory it does not own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/base/utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  std::u16string wide;
  if (UTF8ToWideN(wide, text, size)) {
    std::string back;
    if (!WideToUTF8N(back, wide.data(), wide.size() * 2) || back != std::string(text, size)) {
      std::abort();
    }
  }
  // The lenient form always converts: strict text as the strict form does,
  // anything else with at most one character per byte.
  std::u16string lenient;
  AppendUTF8ToWideLenient(lenient, text, size);
  if (lenient.size() > size || (!wide.empty() && lenient != wide)) std::abort();
  UTF8IsValid(text, size);
  std::string narrow;
  WideToUTF8N(narrow, reinterpret_cast<const char16_t*>(data), size & ~size_t{1});
  CP1251ToUTF8(narrow, text, size);
  return 0;
}
