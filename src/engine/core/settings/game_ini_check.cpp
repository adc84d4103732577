/*
 * Finds out why game.ini gave no title and reports it. A chain of checks picks one problem text;
 * when none applies, a line on the debug output is all, while a problem goes to the log and a
 * message box as well.
 */
#include "engine/core/settings/game_ini_check.h"

#include <unistd.h>

#include <string>

#include "engine/core/base/app_messages.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"

namespace {

std::string CurrentFolder() {
  char here[4096];
  return getcwd(here, sizeof here) ? std::string(here) : std::string(".");
}

}  // namespace

bool appGameIniCannotStart() {
  const std::string folder = CurrentFolder();
  gINI* ini = GetOrLoadIni("game.ini");
  std::string problem;
  // The first match wins, so a file stopped at a header before [main] is called damaged, not
  // sectionless.
  if (ini && ini->GetReadState() == gINI::ReadState::kUnreadable) {
    problem = "game.ini in the folder " + folder + " cannot be read.";
  } else if (!FileExists("game.ini")) {
    problem = "There is no game.ini in the folder " + folder +
              ". The game starts in the folder that holds its game.ini and data.";
  } else if (ini && ini->GetReadState() == gINI::ReadState::kStoppedAtHeader) {
    problem = "game.ini in the folder " + folder +
              " is damaged: an invalid section header stops it before its end.";
  } else if (!ini || !ini->FindSection("main")) {
    problem = "game.ini in the folder " + folder + " has no [main] section.";
  }
  // The debug output is the standard error.
  if (problem.empty()) {
    DebugOutPrintf("game.ini in the folder %s has no [main] name: no window is made",
                   folder.c_str());
    return false;
  }
  // Going through "%s" keeps a percent sign in the folder name from being read as a format.
  LogAndDebugOutPrintf("%s", problem.c_str());
  appMessageBox(problem.c_str(), "The game cannot start", kMessageBoxOk);
  return true;
}
