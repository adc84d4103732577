#pragma once
// Start-up: the level build's makers of the workers controller and the
// operations queue, and the person class in the object factory's registry.
namespace Game {

void InstallWorkers();

}  // namespace Game
