/*
 * Holds one replaceable handler in a file-wide pointer; an installer can restore the previous
 * handler from the returned value.
 */
#include "engine/ui/widgets/edit_keys.h"

#include <utility>

namespace {

UiEditKeysHandler gHandler = nullptr;

}  // namespace

UiEditKeysHandler SetUiEditKeysHandler(UiEditKeysHandler handler) {
  return std::exchange(gHandler, handler);
}

int UiEditKeys(UIWnd* window, uint32_t key, int64_t lParam) {
  return gHandler ? gHandler(window, key, lParam) : 0;
}
