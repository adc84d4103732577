#pragma once
// Map::cHighlighter (type "highlighter"): a clickable marker tied by tag to
// two objects. While it is selected the "target" object blinks; a click on
// it points the hint arrow at the "arrow" object and makes that blink. The
// target is found once, when the level links the highlighter, and held by
// id: a target gone since is skipped. Main thread only.
#include <cstdint>
#include <string>

#include "game/map/map_object.h"

namespace Map {

class cHighlighter : public cObject {
 public:
  static constexpr const char* kChildScript = "data/bonus/icons.ini";

  // Clickable.
  cHighlighter();

  // The base record, then the target and arrow names.
  bool LoadBinary(BinReader& reader) override;
  // The base keys, then "target" and "arrow".
  bool LoadFromIni(const char* file, const char* section) override;
  // The base's linking, then the target object by its tag.
  void AfterLoad() override;
  // The hint arrow (the first "icon"/"objectHintMarker") points at the
  // arrow object, which blinks. Always false.
  bool RequestOperation(bool byPlayer) override;
  void SaveBinary(BinWriter& writer) override;
  // The base keys, then "target", "arrow" and "childScript" (the file
  // saved at once).
  void SaveToIni(const char* file) override;
  // The target blinks; true.
  bool OnSelect(int32_t argument) override;
  // The target stops blinking.
  void OnDeselect(int32_t argument) override;
  ObjectPtr Clone() const override;

  const std::string& GetTargetName() const { return target_; }
  void SetTargetName(const char* name) { target_ = name ? name : ""; }
  const std::string& GetArrowName() const { return arrow_; }
  void SetArrowName(const char* name) { arrow_ = name ? name : ""; }
  // -1 without a target.
  int32_t TargetId() const { return targetId_; }

 protected:
  cHighlighter(const cHighlighter& source) = default;

 private:
  cObject* Target() const;

  std::string target_;
  std::string arrow_;
  int32_t targetId_ = -1;
};

}  // namespace Map
