#pragma once
// Installs the makers of the game model, the bonus controller and the
// all-tasks controller with the level build (changing no other maker). The
// game entry calls it once at start-up.
void InstallLevelModel();
