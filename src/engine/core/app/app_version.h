#pragma once
// The version handshake between the game and the engine, and the engine
// option byte.
#include <cstdint>

inline constexpr uint32_t QVENGINE_VERSION = 0x20101;  // 2.1.1

// True when the game was built for this engine version; on a mismatch the
// player is told in a prompt. Either way the call is recorded.
bool appQVEngineInit(uint32_t version);
// Graphics start-up asks whether the game made the handshake; when not, the
// player is told in a prompt.
void appCheckEngineInitCalled();
// Forgets the handshake (tests).
void appResetEngineInitCalled();

void SetEngineOption(uint8_t option);
uint8_t GetEngineOption();
