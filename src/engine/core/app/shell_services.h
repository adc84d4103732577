#pragma once
// What the application shell needs of the graphics device, the sound library
// and the window framework. Those live in other libraries (or arrive later),
// so each registers its implementation here when it starts; until then a null
// implementation answers with neutral values.
#include <cstdint>

class IShellGraphics {
 public:
  virtual ~IShellGraphics() = default;
  // A window client point in logical screen coordinates, clamped to the
  // logical screen when asked.
  virtual void WindowToScreen(int x, int y, bool clamp, int& outX, int& outY);
  // The logical screen size and whether the device runs full screen.
  virtual void GetVideoMode(int& width, int& height, bool& fullScreen);
  // Ends the current frame without the side-bar images (when deactivated).
  virtual void EndFrameNoBorders() {}
  virtual void DBGOut() {}
  virtual void ReleaseDeviceResources() {}
  virtual void RestoreDeviceResources() {}
  virtual bool IsInited() { return false; }
  // Draws the FPS overlay's text box (the built-in font, see the shell).
  virtual void DrawDebugTextBoxed(const char16_t* /*text*/, int /*x*/, int /*y*/,
                                  const uint8_t* /*colour*/, int /*hAlign*/, int /*vAlign*/) {}
};

class IShellSound {
 public:
  virtual ~IShellSound() = default;
  // Pauses every voice when `active` is false, resumes them when true.
  virtual void PauseAll(bool /*active*/) {}
  virtual void DBGOut() {}
  virtual void CheckDevice() {}
  // Services streamed sounds; `fromThread` is non-zero when the streaming
  // thread calls (the main loop passes 0 and is held to one pass per 50 ms).
  virtual void Update(int /*fromThread*/) {}
  virtual bool IsInited() { return false; }
};

class IShellUi {
 public:
  virtual ~IShellUi() = default;
  virtual void ToggleBoundsDisplay() {}
  // Toggles the edit mode and the bounds display together.
  virtual void ToggleEditMode() {}
};

// The registered implementations (the null ones when none is registered).
IShellGraphics& ShellGraphics();
IShellSound& ShellSound();
IShellUi& ShellUi();
// Registers an implementation; null restores the null one.
void SetShellGraphics(IShellGraphics* graphics);
void SetShellSound(IShellSound* sound);
void SetShellUi(IShellUi* ui);
