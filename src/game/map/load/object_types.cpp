/*
 * Finds the class for a pair of type and subType names, and the function that makes it. The rows
 * are fixed at build time, while the makers are registered at run time in a separate list that
 * shares the rows' indexes. A lookup therefore has two stages, as in cObjectFactory::Create:
 * FindObjectTypeRow searches a sorted index for the row, then FindObjectMaker turns the row's
 * place in the table into its maker. A row may be found while its maker is still null.
 */
#include "game/map/load/object_types.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/files/log.h"

namespace {

using R = SubTypeRule;

// clang-format off
constexpr ObjectTypeRow kRows[] = {
    {"person", "", R::kAny, "Map::cPerson", false},

    {"simple", "back", R::kExact, "Map::cBack", false},
    {"simple", "tree", R::kExact, "Map::cTree", false},
    {"simple", "bigbridgebackside", R::kExact, "Map::cBigBridgeBackSide", false},
    {"simple", "reflection", R::kExact, "Map::cReflection", false},

    {"totem", "", R::kAny, "Map::cTotem", false},
    {"seid", "", R::kAny, "Map::cSeid", false},
    {"FoodBush", "", R::kAny, "Map::cFoodBush", false},
    {"FishingPlace", "", R::kAny, "Map::cFishingPlace", false},

    {"creature", "simple", R::kExact, "Map::cSimpleCreature", false},
    {"creature", "moving", R::kExact, "Map::cMovingCreature", false},
    {"creature", "butterfly", R::kExact, "Map::cMovingButterfly", false},

    {"evilstone", "", R::kAny, "Map::cStoneAndSpring", true},

    {"brokenPath", "dryTree", R::kExact, "Map::cDryTree", true},
    {"brokenPath", "fallingstalactite", R::kExact, "Map::cFallingStalactite", false},
    {"brokenPath", "bigbridge", R::kExact, "Map::cBigBridge", true},
    {"brokenPath", "doors", R::kExact, "Map::cDoors", true},
    {"brokenPath", "armdoor", R::kExact, "Map::cArmDoor", true},
    {"brokenPath", "", R::kOther, "Map::cBrokenPathPatch", true},

    {"bonusPlace", "", R::kAny, "Map::cBonusPlace", true},

    {"bonus", "creature", R::kExact, "Map::cObstacleCreature", true},
    {"bonus", "wolf", R::kExact, "Map::cObstacleCreature", true},
    {"bonus", "evilflower", R::kExact, "Map::cObstacleCreature", true},
    {"bonus", "spider", R::kExact, "Map::cObstacleCreature", true},
    {"bonus", "skeleton", R::kExact, "Map::cObstacleCreature", true},
    {"bonus", "ghost", R::kExact, "Map::cObstacleCreature", true},
    {"bonus", "necro", R::kExact, "Map::cObstacleCreature", true},
    {"bonus", "yeti", R::kExact, "Map::cObstacleCreature", true},
    {"bonus", "lizardman", R::kExact, "Map::cObstacleCreature", true},
    {"bonus", "boar", R::kExact, "Map::cObstacleCreature", true},
    {"bonus", "grif", R::kExact, "Map::cObstacleCreature", true},
    {"bonus", "windelem", R::kExact, "Map::cObstacleCreature", true},
    {"bonus", "scorpion", R::kExact, "Map::cObstacleCreature", true},
    {"bonus", "stoneelemental", R::kExact, "Map::cObstacleCreature", true},
    {"bonus", "waterelem", R::kExact, "Map::cObstacleCreature", true},
    {"bonus", "fireelem", R::kExact, "Map::cObstacleCreature", true},
    {"bonus", "dragonmini", R::kExact, "Map::cObstacleCreature", true},
    {"bonus", "", R::kOther, "Map::cBonus", true},

    {"berry", "berry", R::kExact, "Map::cBerry", true},
    {"berry", "mushroom", R::kExact, "Map::cMushroom", true},
    {"berry", "redhood", R::kExact, "Map::cRedhood", true},

    {"moneyChanger", "", R::kAny, "Map::cMoneyChanger", false},

    {"building", "barn", R::kExact, "Map::cBarn", false},
    {"building", "OreGenerator", R::kExact, "Map::cOreGenerator", false},
    {"building", "FoodGenerator", R::kExact, "Map::cFoodGenerator", false},
    {"building", "GoldGenerator", R::kExact, "Map::cGoldGenerator", false},
    {"building", "WarriorHut", R::kExact, "Map::cHunterBuilding", false},
    {"building", "ExorcistHut", R::kExact, "Map::cHunterBuilding", false},
    {"building", "CracksmanHut", R::kExact, "Map::cHunterBuilding", false},
    {"building", "cBuildingMine", R::kExact, "Map::cBuildingMine", false},
    {"building", "warehouse", R::kExact, "Map::cWarehouse", false},

    {"floatingicon", "", R::kAny, "Map::cFloatingIcon", false},

    {"icon", "bar", R::kExact, "Icon::cOperationBar", true},
    {"icon", "operation", R::kExact, "Icon::cOperationBar", true},
    {"icon", "UpgradeTrumpets", R::kExact, "Icon::cUpgradeTrumpets", true},
    {"icon", "objectHintMarker", R::kExact, "Icon::cObjectHintMarker", false},
    {"icon", "upgradeLevel", R::kExact, "Icon::cUpgradeLevel", false},
    {"icon", "hint", R::kExact, "Icon::cObjectInfo", true},
    {"icon", "focusMarker", R::kExact, "Icon::cFocusMarker", true},
    {"icon", "upgradeHint", R::kExact, "Icon::cUpgradeInfo", false},
    {"icon", "", R::kOther, "Map::cIcon", true},

    {"fx", "flyingMessage", R::kExact, "Fx::cFlyingMessage", true},
    {"fx", "flies", R::kExact, "Fx::cFlies", false},
    {"fx", "rain", R::kExact, "Fx::cRain", false},
    {"fx", "snow", R::kExact, "Fx::cSnow", false},
    {"fx", "caustic", R::kExact, "Fx::cCaustic", false},
    {"fx", "evilsmoke", R::kExact, "Map::cEvilSmoke", false},
    {"fx", "mapeffect", R::kExact, "Map::cEffect", false},
    {"fx", "drumfire", R::kExact, "Map::cDrumFire", false},

    {"gatewall", "", R::kAny, "Map::cGatewall", true},
    {"WhiteWolf", "", R::kAny, "Map::cWhiteWolf", true},
    {"troll", "", R::kAny, "Map::cTroll", true},
    {"trollCloud", "", R::kAny, "Map::cTrollCloud", true},
    {"drums", "", R::kAny, "Map::cDrums", true},
    {"Snowball", "", R::kAny, "Map::cSnowball", true},

    {"heart", "IceHeart", R::kExact, "Map::cIceHeart", true},
    {"heart", "ChestHeart", R::kExact, "Map::cChestHeart", true},
    {"heart", "JumpingHeart", R::kExact, "Map::cJumpingHeart", true},
    {"heart", "CageHeart", R::kExact, "Map::cCageHeart", true},
    {"heart", "cave", R::kExact, "Map::cCaveWithKey", true},
    {"heart", "BatHeart", R::kExact, "Map::cBatHeart", true},

    {"portal", "eagleportal", R::kExact, "Map::cEaglePortal", false},

    {"roses_bush", "", R::kAny, "Map::cIceRoses", true},

    {"MagicTree", "", R::kAny, "Map::cMagicTree", false},
    {"SummerCage", "", R::kAny, "Map::cSummerCage", false},
    {"AutumnChains", "", R::kAny, "Map::cAutumnChains", false},
    {"AutumnRock", "", R::kAny, "Map::cAutumnRock", false},
    {"WinterIce", "", R::kAny, "Map::cWinterIce", false},
    {"tentacles", "", R::kAny, "Map::cTentacles", false},
    {"fountain", "", R::kAny, "Map::cFountain", false},
    {"cavecover", "", R::kAny, "Map::cCaveCover", false},
    {"caveblock", "", R::kAny, "Map::cCaveBlock", false},
    {"house", "", R::kAny, "Map::cHouse", false},
    {"builder", "", R::kAny, "Map::cBuilder", false},
    {"mainbuilder", "", R::kAny, "Map::cMainBuilder", false},
    {"megabridge", "", R::kAny, "Map::cMegaBridge", false},
    {"megabridgehandrail", "", R::kAny, "Map::cMegaBridgeHandrail", false},
    {"giant_10lvl", "", R::kAny, "Map::cGiant_10lvl", false},
    {"castle", "", R::kAny, "Map::cCastle", false},
    {"Witch_1lvl", "", R::kAny, "Map::cWitch_1lvl", false},
    {"Witch_8lvl", "", R::kAny, "Map::cWitch_8lvl", false},
    {"Witch_33lvl", "", R::kAny, "Map::cWitch_33lvl", false},
    {"Witch_37lvl", "", R::kAny, "Map::cWitch_37lvl", false},
    {"Witch_47lvl", "", R::kAny, "Map::cWitch_47lvl", false},
    {"gopher", "", R::kAny, "Map::cGopher", false},
    {"eagle", "", R::kAny, "Map::cEagle", false},
    {"windhole", "", R::kAny, "Map::cWindHole", false},
    {"bonusicestatue", "", R::kAny, "Map::cBonusIceStatue", false},
    {"mask", "", R::kAny, "Map::cIceMask", false},
    {"stonemask", "", R::kAny, "Map::cStoneMask", false},
    {"unfaced", "", R::kAny, "Map::cUnfaced", false},
    {"arm", "", R::kAny, "Map::cArm", false},
    {"prop", "", R::kAny, "Map::cProp", false},
    {"firehouse", "", R::kAny, "Map::cFireHouse", false},
    {"stoneman", "", R::kAny, "Map::cStoneMan", false},
    {"bigspider", "", R::kAny, "Map::cBigSpider", false},
    {"highlighter", "", R::kAny, "Map::cHighlighter", false},
    {"rollo_25", "", R::kAny, "Map::cRollo_25", false},
    {"merman", "", R::kAny, "Map::cMerman", false},
    {"bonusrespawn", "", R::kAny, "Map::cBonusRespawn", false},
    {"pathhelper", "", R::kAny, "Map::cPathHelper", false},
    {"hydra", "", R::kAny, "Map::cHydra", false},
    {"simpleroses", "", R::kAny, "Map::cSimpleRoses", false},
    {"appear_obstacle", "", R::kAny, "Map::cAppearObstacle", false},
    {"fireforwell", "", R::kAny, "Map::cFire", false},
    {"well", "", R::kAny, "Map::cWell", false},
    {"firetorch", "", R::kAny, "Map::cFireTorch", false},
    {"fireroses", "", R::kAny, "Map::cFireRoses", false},
    {"bats", "", R::kAny, "Map::cBats", false},
    {"firebrother", "", R::kAny, "Map::cFireBrother", false},
    {"iceman", "", R::kAny, "Map::cIceMan", false},
    {"snowwall", "", R::kAny, "Map::cSnowWall", false},
    {"airbrother", "", R::kAny, "Map::cAirBrother", false},
    {"stonebrother", "", R::kAny, "Map::cStoneBrother", false},
    {"waterbrother", "", R::kAny, "Map::cWaterBrother", false},
    {"stonewall", "", R::kAny, "Map::cStoneWall", false},
    {"icehouse", "", R::kAny, "Map::cIceHouse", false},
    {"icestone", "", R::kAny, "Map::cIceStone", false},
    {"dome", "", R::kAny, "Map::cDome", false},
    {"dragon", "", R::kAny, "Map::cDragon", false},
    {"coldeffect", "", R::kAny, "Map::cColdEffect", false},
    {"brothertotem", "", R::kAny, "Map::cBrotherTotem", false},
    {"bigice", "", R::kAny, "Map::cBigIce", false},
};
// clang-format on

constexpr int32_t kRowCount = static_cast<int32_t>(std::size(kRows));

// A key per row: the type's ID, then the subType's ID for an exact row; the
// kAny and kOther rows of a type share the subType key 0 (a type has at most
// one of them, and an exact row never has the empty subType).
struct RowKey {
  NameId type;
  // 0 for a kAny or kOther row, so one search for (type, 0) finds the general row of a type
  // whichever of the two rules it has.
  NameId subType;
  // Index into both kRows and Makers(). Sorting moves the keys about, so this is the only link
  // back to the row.
  int32_t row;
  // Leaves the row index out, so that a search key can be built from the two IDs alone, with any
  // row number in it.
  bool operator<(const RowKey& other) const {
    return type != other.type ? type < other.type : subType < other.subType;
  }
};

// Built on the first lookup and not changed afterwards, which is why FindKey can hand out pointers
// into it.
const std::vector<RowKey>& RowIndex() {
  static const std::vector<RowKey> index = [] {
    std::vector<RowKey> keys;
    keys.reserve(static_cast<size_t>(kRowCount));
    for (int32_t i = 0; i < kRowCount; ++i) {
      const ObjectTypeRow& row = kRows[i];
      // For example, bonus/wolf gets the key (ID of "bonus", ID of "wolf"), while the kOther row
      // of "bonus" gets (ID of "bonus", 0).
      keys.push_back(
          {GetNameId(row.type), row.rule == SubTypeRule::kExact ? GetNameId(row.subType) : 0, i});
    }
    // The binary search in FindKey depends on this order, which is by ID and not by name. Two rows
    // with the same pair would have equal keys in no fixed order, and a lookup would reach just
    // one of them, so a new row needs a pair of its own.
    std::sort(keys.begin(), keys.end());
    return keys;
  }();
  return index;
}

// Exact match or null. It applies no rule of its own; choosing between a type's general and exact
// rows is left to FindObjectTypeRow.
const RowKey* FindKey(NameId type, NameId subType) {
  const std::vector<RowKey>& index = RowIndex();
  const auto at = std::lower_bound(index.begin(), index.end(), RowKey{type, subType, 0});
  // lower_bound gives the first key that is not less than the one sought, so for an absent pair it
  // stops at a neighbour or at the end. The end must be ruled out before the key is read, and both
  // IDs must then be compared.
  return (at != index.end() && at->type == type && at->subType == subType) ? &*at : nullptr;
}

// The maker of each row, by row index.
std::vector<ObjectMaker>& Makers() {
  // Created at the first call, so a class may register even while other globals are still being
  // initialised. The size is fixed at one entry per row, and null means that no class has been
  // registered for that row.
  static std::vector<ObjectMaker> makers(static_cast<size_t>(kRowCount), nullptr);
  return makers;
}

}  // namespace

// A view of the static table itself, so it stays valid for the whole run and its elements may be
// passed to FindObjectMaker.
std::span<const ObjectTypeRow> ObjectTypeRows() {
  return kRows;
}

// Tries the rules in a fixed order: a kAny row, then an exact row, then a kOther row. Null means
// that the type is in no row, or that it has only exact rows and none fits.
const ObjectTypeRow* FindObjectTypeRow(NameId type, NameId subType) {
  if (type == 0) return nullptr;
  // The type's kAny or kOther row.
  const RowKey* general = FindKey(type, 0);
  // A kAny row settles the matter without a look at the subType: "person" gives Map::cPerson
  // whatever subType comes with it. An exact row added beside a kAny row of the same type would
  // thus never be reached.
  if (general && kRows[general->row].rule == SubTypeRule::kAny) return &kRows[general->row];
  // An exact row goes before the kOther row: bonus/wolf gives Map::cObstacleCreature. SubType 0 is
  // the key of the general row, which has been looked up already, so it is not searched for again.
  if (subType != 0) {
    if (const RowKey* exact = FindKey(type, subType)) return &kRows[exact->row];
  }
  // A "bonus" with a subType that has no row of its own ends here as Map::cBonus. "creature" has
  // exact rows only, so an unlisted subType gives null there, and the factory makes a plain map
  // object.
  return general ? &kRows[general->row] : nullptr;
}

// Sets the maker for a class by the name written in the table, namespace included: "Map::cBarn"
// matches and "cBarn" does not. A null name or maker changes nothing and returns false, so this
// cannot be used to unregister a class.
bool RegisterObjectClass(const char* className, ObjectMaker maker) {
  bool found = false;
  if (className && maker) {
    for (int32_t i = 0; i < kRowCount; ++i) {
      if (std::strcmp(kRows[i].className, className) != 0) continue;
      // The loop goes on after a match because several rows may name one class:
      // Map::cHunterBuilding stands in three, and each needs the maker. Registering a class again
      // replaces its earlier maker.
      Makers()[static_cast<size_t>(i)] = maker;
      found = true;
    }
  }
  // Also reached when the maker is null, even if the table does have the class.
  if (!found)
    LogPrintf("[cObjectFactory] %s: no map object type makes this class",
              className ? className : "(null)");
  return found;
}

// The row must be an element of the table, as FindObjectTypeRow and ObjectTypeRows give it, and
// not a copy: its index comes from its address, not from its contents.
ObjectMaker FindObjectMaker(const ObjectTypeRow& row) {
  const auto index = &row - kRows;
  if (index < 0 || index >= kRowCount) return nullptr;
  // Null while the row's class is not registered; the factory then logs the row once and makes a
  // plain object.
  return Makers()[static_cast<size_t>(index)];
}

// Empties the entries but keeps their number, since FindObjectMaker and RegisterObjectClass index
// the list by row. The rows and their sorted index stay as they are, so pairs are still found, but
// they have no maker until their classes are registered again.
void ClearObjectClasses() {
  std::fill(Makers().begin(), Makers().end(), nullptr);
}
