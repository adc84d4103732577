/*
 * Keeps the one section list and steps a cursor through its names for the map load.
 */
#include "game/map/map_sections.h"

namespace {

IniSectionList gSections;
int gCursor = -1;

}  // namespace

IniSectionList& GetMapSections() {
  return gSections;
}

void ResetMapSectionCursor() {
  gCursor = -1;
}

const char* NextMapSection() {
  // The cursor stops at Count(), so further calls past the end keep returning null.
  if (gCursor < gSections.Count()) ++gCursor;
  return gSections.At(gCursor);
}
