// The game program: hands the game's instance id to the engine's entry.
#include "engine/core/app_main.h"

namespace {
// The game's instance id: names its single-instance lock and raise channel.
constexpr const char* kInstanceId = "3f0c9e21-5a7d-4b18-9c62-d04e7a1b85f3";
}  // namespace

int main() {
  return appWinMain(nullptr, nullptr, nullptr, 0, kInstanceId);
}
