#include "engine/core/app/app_start_settings.h"

#include <climits>

#include "engine/core/app/app_state.h"
#include "engine/core/files/language.h"
#include "engine/core/settings/settings.h"

namespace {

// A window side the settings may give: 0 means the game's own size.
int WindowSide(const char* key) {
  return GetCheckedSettingInt("main", key, 0, kMaxStoredWindowSide, 0);
}

// A window side larger than the display's is cut to it.
void FitSide(const char* key, int& side, int screenSide) {
  if (screenSide <= 0 || side <= screenSide) return;
  const std::string stored = GetStoredSettingText("main", key);
  const int was = side;
  side = screenSide;
  if (stored.empty()) return;  // game.ini's: the installation's own choice
  const std::string why = "is larger than the display (" + std::to_string(screenSide) + ")";
  RepairStoredSetting("main", key, std::to_string(was), why.c_str(), std::to_string(side));
}

// A place off the display becomes the centre. -1, the game's word for the
// centre, and places from game.ini are taken without a word.
void FitPlace(const char* key, int& place, int side, int screenSide) {
  if (place >= 0 && place < screenSide) return;
  const int was = place;
  place = (screenSide - side) / 2;
  if (was == -1 || GetStoredSettingText("main", key).empty()) return;
  const std::string why =
      "puts the window off the display (0 to " + std::to_string(screenSide - 1) + ")";
  RepairStoredSetting("main", key, std::to_string(was), why.c_str(), std::to_string(place));
}

}  // namespace

void appReadStartSettings(AppState& app) {
  app.xs = WindowSide("xs");
  app.ys = WindowSide("ys");
  // Any whole number: whether the place can be used depends on the display.
  app.x = GetCheckedSettingInt("main", "x", INT_MIN, INT_MAX, -1);
  app.y = GetCheckedSettingInt("main", "y", INT_MIN, INT_MAX, -1);
  app.fullScreen = GetCheckedSettingInt("main", "FullScreen", 0, 1, 0);
  // Graphics reads it at its start, after this look.
  GetCheckedSettingInt("main", "SpriteQuality", 0, INT_MAX, 0);
}

void appFitStartWindow(AppState& app, int screenWidth, int screenHeight) {
  FitSide("xs", app.xs, screenWidth);
  FitSide("ys", app.ys, screenHeight);
  const int width = app.xs > 0 ? app.xs : 1024;
  const int height = app.ys > 0 ? app.ys : 768;
  FitPlace("x", app.x, width, screenWidth);
  FitPlace("y", app.y, height, screenHeight);
}

std::string appStartLanguageCode() {
  // A stored empty text, as a repair leaves it, chooses nothing.
  char data[256];
  GetGameIniString("main", "language", data, sizeof data, "");
  const std::string stored = GetStoredSettingText("main", "language");
  std::string code = stored.empty() ? std::string(data) : stored;
  if (!stored.empty()) {
    char listed[256];
    GetGameIniString("SupportedLanguages", stored.c_str(), listed, sizeof listed, "");
    if (!listed[0]) {
      RepairStoredSetting("main", "language", stored, "is not among the game's languages", "",
                          "the default language");
      code = data;
    }
  }
  return code.empty() ? GetSystemLanguage() : code;
}
