#pragma once
// The values costs, yields and stocks are written in: four amounts by resource
// kind (ResourceAmounts), one (kind, amount) pair (ResourceValue), and the
// table of kind names that ini files and text keys use (ResourceNames).
// Resource kinds: 0 Worker, 1 Food, 2 Ore, 3 Gold; 4 means none.
#include <cstdint>

class BinReader;
class BinWriter;

enum ResourceKind : int {
  kResourceWorker = 0,
  kResourceFood = 1,
  kResourceOre = 2,
  kResourceGold = 3,
  kResourceNone = 4,
};
inline constexpr int kResourceKindCount = 4;

// Four amounts in the order Worker, Food, Ore, Gold.
struct ResourceAmounts {
  int32_t values[kResourceKindCount] = {};

  // The amount of a kind. Any other index gives a shared cell that reads 0
  // and whose writes are lost, so a bad kind never reaches foreign memory.
  int32_t& operator[](int kind);
  int32_t operator[](int kind) const;
  bool operator==(const ResourceAmounts&) const = default;

  // How many of the four are above 0.
  int CountPositive() const;
  // The kinds that are goods (Food, Ore, Gold): all but the Worker.
  static constexpr int GetGoodsKindCount() { return 3; }

  // Keys "resourceValue" (Worker) and "resourceValue1" .. "resourceValue3",
  // ints; a missing key reads 0. Writing leaves the file unsaved: its owner
  // saves it whole.
  void ReadIni(const char* file, const char* section);
  void WriteIni(const char* file, const char* section) const;
  // Four 4-byte ints in kind order.
  void ReadBin(BinReader& reader);
  void WriteBin(BinWriter& writer) const;
};

// a - b per kind, each at least 0: what is still missing.
ResourceAmounts ResourceAmountsDiff(const ResourceAmounts& a, const ResourceAmounts& b);
// Every amount of `have` is at least that of `need` (the affordability test).
bool ResourceAmountsCover(const ResourceAmounts& have, const ResourceAmounts& need);
// All four amounts are 0 or less.
bool ResourceAmountsEmpty(const ResourceAmounts& a);

struct ResourceValue {
  int32_t kind = kResourceNone;
  int32_t amount = 0;

  // Kind 4 and amount 0; when the key "resource" holds a non-empty text, the
  // kind is the name's (4 for an unknown name) and the amount the int key
  // "resourceValue" (0 when missing).
  void ReadIni(const char* file, const char* section);
  // For a kind outside 0..3, "resource" gets the empty text and
  // "resourceValue" is not written; otherwise the kind's name and the amount.
  // The file is left unsaved.
  static void WriteIni(const char* file, const char* section, int kind, int amount);
  // Kind, then amount, as two 4-byte ints.
  void ReadBin(BinReader& reader);
  void WriteBin(BinWriter& writer) const;

  // A kind stored by name under `key`: 4 when the key is missing or empty or
  // names no kind. Writing stores the name, or the empty text for no kind.
  static int ReadKindIni(const char* file, const char* section, const char* key);
  static void WriteKindIni(const char* file, const char* section, const char* key, int kind);
};

// The kind names "Worker", "Food", "Ore", "Gold".
struct ResourceNames {
  // The name for 0..3, the empty text otherwise.
  static const char* GetName(int kind);
  // The kind whose name equals the text without regard to ASCII case; 4 for
  // a null or empty text or a name not in the table.
  static int FindKind(const char* text);
  // The display text of "#BONUS_NAME_" and the kind's name (the bare
  // "#BONUS_NAME_" for no kind) among the keys before the first section of
  // data/translation.ini; empty when missing. Valid until four further ini
  // string reads.
  static const char16_t* GetBonusTitle(int kind);
  static const char16_t* GetBonusTitleByName(const char* name);
};

// The walk a person goes home with after fetching a kind: 1 for a Worker,
// 3 for goods, 2 for none or any other value.
int ReturnAnimationForKind(int kind);
