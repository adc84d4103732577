#pragma once
// The engine's input format. The engine was written against the Windows
// message stream, and its window procedure, its game and its widgets all speak
// in those message numbers, virtual-key codes and packed parameters. The
// platform layer produces exactly this stream from SDL's events; every other
// layer reads these names.
#include <cstdint>

namespace platform {

// Raw window messages the platform produces for the engine's window procedure.
enum WindowMessageId : uint32_t {
  kWmNull = 0x0000,
  kWmDestroy = 0x0002,
  kWmSize = 0x0005,
  kWmActivate = 0x0006,
  kWmPaint = 0x000F,
  kWmClose = 0x0010,  // wParam: a CloseReason
  kWmQuit = 0x0012,
  kWmEraseBkgnd = 0x0014,
  kWmDisplayChange = 0x007E,
  kWmNcHitTest = 0x0084,    // wParam: 1 when the pointer is over the client area
  kWmNcMouseMove = 0x00A0,  // the pointer left the client area
  kWmKeyDown = 0x0100,
  kWmKeyUp = 0x0101,
  kWmChar = 0x0102,
  kWmSysKeyDown = 0x0104,
  kWmSysKeyUp = 0x0105,
  kWmSysCommand = 0x0112,
  kWmTimer = 0x0113,
  kWmMouseMove = 0x0200,
  kWmLButtonDown = 0x0201,
  kWmLButtonUp = 0x0202,
  kWmLButtonDblClk = 0x0203,
  kWmRButtonDown = 0x0204,
  kWmRButtonUp = 0x0205,
  kWmRButtonDblClk = 0x0206,
  kWmMButtonDown = 0x0207,
  kWmMButtonUp = 0x0208,
  kWmMButtonDblClk = 0x0209,
  kWmMouseWheel = 0x020A,
  kWmPowerBroadcast = 0x0218,
  kWmDeviceChange = 0x0219,
  kWmImeChar = 0x0286,
};

// Why a close request came: the window's close button or a quit signal, or
// the display behind the window went away.
enum CloseReason : uint64_t {
  kCloseRequested = 0,
  kCloseWindowGone = 1,   // another program destroyed the window
  kCloseDisplayGone = 2,  // the connection to the display was lost
};

// Messages the engine hands to the game's message callback.
enum GameMessageId : uint32_t {
  kMsgAppEvent = 0,  // wParam: one of the AppEventCode values
  kMsgKeyDown = 256,
  kMsgKeyUp = 257,
  kMsgChar = 258,
  kMsgMouseMove = 512,
  kMsgMouseWheel = 522,
  kMsgTouchBegin = 769,
  kMsgTouchMove = 770,
  kMsgTouchEnd = 771,
};

enum AppEventCode : uint32_t {
  kAppEventPointerInClient = 3,  // lParam 1 entered, 0 left
  kAppEventActivate = 4,         // lParam: the new active flag
  kAppEventMaximised = 6,
  kAppEventSuspend = 7,
  kAppEventResume = 8,
  kAppEventDeviceReset = 788,
};

// Key codes. Mouse buttons travel as key codes too (1 left, 2 right, 4 middle),
// and the joystick's buttons and directions have codes of their own.
enum KeyCode : uint32_t {
  kKeyMouseLeft = 0x01,
  kKeyMouseRight = 0x02,
  kKeyMouseMiddle = 0x04,
  kKeyBack = 0x08,
  kKeyTab = 0x09,
  kKeyJoyButton1 = 10,
  kKeyJoyButton2 = 11,
  kKeyReturn = 0x0D,
  kKeyJoyButton3 = 14,
  kKeyJoyButton4 = 15,
  kKeyShift = 0x10,
  kKeyControl = 0x11,
  kKeyMenu = 0x12,  // Alt
  kKeyPause = 0x13,
  kKeyCapital = 0x14,
  kKeyEscape = 0x1B,
  kKeySpace = 0x20,
  kKeyPrior = 0x21,
  kKeyNext = 0x22,
  kKeyEnd = 0x23,
  kKeyHome = 0x24,
  kKeyLeft = 0x25,
  kKeyUp = 0x26,
  kKeyRight = 0x27,
  kKeyDown = 0x28,
  kKeySnapshot = 0x2C,
  kKeyInsert = 0x2D,
  kKeyDelete = 0x2E,
  kKey0 = 0x30,  // '0'..'9' are 0x30..0x39
  kKeyJoyRight = 58,
  kKeyJoyLeft = 59,
  kKeyJoyUp = 60,
  kKeyJoyDown = 61,
  kKeyA = 0x41,  // 'A'..'Z' are 0x41..0x5A
  kKeyLWin = 0x5B,
  kKeyRWin = 0x5C,
  kKeyApps = 0x5D,
  kKeyNumpad0 = 0x60,  // ..0x69
  kKeyMultiply = 0x6A,
  kKeyAdd = 0x6B,
  kKeySubtract = 0x6D,
  kKeyDecimal = 0x6E,
  kKeyDivide = 0x6F,
  kKeyF1 = 0x70,  // ..F12 = 0x7B
  kKeyNumLock = 0x90,
  kKeyScroll = 0x91,
  kKeyOem1 = 0xBA,       // ;
  kKeyOemPlus = 0xBB,    // =
  kKeyOemComma = 0xBC,   // ,
  kKeyOemMinus = 0xBD,   // -
  kKeyOemPeriod = 0xBE,  // .
  kKeyOem2 = 0xBF,       // /
  kKeyOem3 = 0xC0,       // `
  kKeyOem4 = 0xDB,       // [
  kKeyOem5 = 0xDC,       // backslash
  kKeyOem6 = 0xDD,       // ]
  kKeyOem7 = 0xDE,       // '
  kKeyOem102 = 0xE2,     // the key between left Shift and Z of ISO keyboards
};

// Bits of a key message's lParam. Bits 16-23 hold the key's PC scan code
// (set 1), whatever the layout.
inline constexpr uint32_t kKeyRepeatCountMask = 0xFFFF;
inline constexpr uint32_t kKeyScanCodeShift = 16;
inline constexpr uint32_t kKeyExtendedBit = 1u << 24;
inline constexpr uint32_t kKeyAltBit = 1u << 29;
inline constexpr uint32_t kKeyPreviousStateBit = 1u << 30;  // set on repeats and key ups
inline constexpr uint32_t kKeyTransitionBit = 1u << 31;     // set on key ups

// wParam bits of pointer messages: the buttons and modifier keys held.
inline constexpr uint32_t kMkLButton = 0x01;
inline constexpr uint32_t kMkRButton = 0x02;
inline constexpr uint32_t kMkShift = 0x04;
inline constexpr uint32_t kMkControl = 0x08;
inline constexpr uint32_t kMkMButton = 0x10;

inline constexpr int kWheelDelta = 120;

// A point packed as the engine passes it: x in the low 16 bits, y in the high
// 16 bits, each signed.
inline constexpr int64_t PackPoint(int x, int y) {
  return static_cast<int64_t>(static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                              static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
}
inline constexpr int PointX(int64_t lParam) {
  return static_cast<int16_t>(static_cast<uint16_t>(lParam & 0xFFFF));
}
inline constexpr int PointY(int64_t lParam) {
  return static_cast<int16_t>(static_cast<uint16_t>((lParam >> 16) & 0xFFFF));
}

}  // namespace platform
