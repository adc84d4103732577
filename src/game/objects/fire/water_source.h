#pragma once
// Where fires get their water (the well): a fire the player orders files a
// request, and the source, once repaired, serves requests one at a time,
// oldest first, handing the worker who drew the water on to the fire
// (cFire::QueueExtinguish). Reached through cObject::As<IWaterSource>().
#include <cstdint>

#include "engine/core/base/name_id.h"

namespace Map {

struct IWaterSource {
  static constexpr NameId kInterface = NameIdOf("IWaterSource");
  // Files the request of the fire of that id (held by id).
  virtual void QueueWaterRequest(int32_t fireId) = 0;
  // Repaired and ready to serve.
  virtual bool IsRepaired() const = 0;

 protected:
  ~IWaterSource() = default;
};

}  // namespace Map
