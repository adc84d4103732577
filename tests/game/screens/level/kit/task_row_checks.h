#pragma once
// What a person reads on the HUD's task panel while playing, as the
// finished frame shows it: the rows the level has shown (never un-hidden by
// the check), each for a task the level shows, naming the object its task
// counts in the words a person knows that object by, while that object is
// drawn; a collect row with its own kind's picture (the one the resource
// panel shows for the kind) seen on the screen. At a played run's end,
// every task's row has shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/sprite.h"
#include "frame_sight.h"
#include "game/levels/level_controllers.h"
#include "game/levels/tasks/level_task.h"
#include "game/levels/tasks/level_task_container.h"
#include "game/map/map.h"
#include "game/objects/creatures/obstacle_creature.h"
#include "game/rules/resource_values.h"
#include "game/screens/hud/hud_root.h"
#include "game/screens/hud/resource_interface.h"
#include "game/screens/hud/task_interface.h"
#include "game/screens/hud/task_rows.h"

namespace catalogue_test {

// The words a person knows each kind of object by (its subType or type),
// as the sample's levels name them: a row that counts such an object names
// it with one of them.
inline const std::map<std::string, std::vector<std::string>>& KindWords() {
  static const std::map<std::string, std::vector<std::string>> words = {
      {"arch", {"arch"}},
      {"bigbridge", {"bridge"}},
      {"bigice", {"ice"}},
      {"bigspider", {"spider"}},
      {"brothertotem", {"brother totem"}},
      {"castle", {"castle", "shrine"}},
      {"dryTree", {"tree"}},
      {"evilstone", {"evil stone"}},
      {"ExorcistHut", {"exorcist's hut"}},
      {"fallingstalactite", {"stalactite"}},
      {"fire", {"fire"}},
      {"firetorch", {"torch"}},
      {"food", {"sack", "food"}},
      {"FoodGenerator", {"farm"}},
      {"fountain", {"fountain"}},
      {"gatewall", {"wall"}},
      {"ghost", {"ghost"}},
      {"gold", {"gold"}},
      {"GoldGenerator", {"gold mine"}},
      {"house", {"house"}},
      {"lever", {"lever"}},
      {"megabridge", {"bridge"}},
      {"necro", {"necromancer"}},
      {"OreGenerator", {"mine"}},
      {"plank", {"plank"}},
      {"roadcrack", {"road", "crack", "path"}},
      {"rock", {"rock", "boulder"}},
      {"seid", {"seid"}},
      {"spider", {"spider"}},
      {"stoneman", {"stone man"}},
      {"totem", {"totem"}},
      {"warehouse", {"warehouse"}},
      {"WarriorHut", {"warrior's hut"}},
      {"well", {"well"}},
      {"whitewolf", {"white wolf"}},
      {"windhole", {"hole"}},
      {"wolf", {"wolf"}},
      {"Worker", {"worker"}},
  };
  return words;
}

inline std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The words of the kind (the first of its names the table has), or null.
inline const std::vector<std::string>* WordsOf(const std::vector<std::string>& names) {
  for (const std::string& name : names)
    for (const auto& [kind, words] : KindWords())
      if (Lower(kind) == Lower(name)) return &words;
  return nullptr;
}

// Whether the text names the kind by one of its words, as a word of its
// own: not inside a longer word, nor inside another kind's longer name
// ("mine" in "the gold mine" names the gold mine, "wolf" in "the white
// wolf" the white wolf).
inline bool NamesKind(const std::string& text, const std::vector<std::string>& words) {
  const std::string lower = Lower(text);
  const auto letter = [&](size_t at) {
    return at < lower.size() && std::isalpha(static_cast<unsigned char>(lower[at]));
  };
  for (const std::string& word : words) {
    for (size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
      size_t end = at + word.size();
      // "fires", "torches": the plural names the kind too.
      if (lower.compare(end, 2, "es") == 0 && !letter(end + 2)) {
        end += 2;
      } else if (lower.compare(end, 1, "s") == 0 && !letter(end + 1)) {
        end += 1;
      }
      if ((at > 0 && letter(at - 1)) || letter(end)) continue;
      bool inside = false;
      for (const auto& [kind, others] : KindWords())
        for (const std::string& other : others) {
          if (other.size() <= word.size() ||
              std::find(words.begin(), words.end(), other) != words.end())
            continue;
          for (size_t o = lower.find(other); o != std::string::npos && !inside;
               o = lower.find(other, o + 1))
            inside = o <= at && o + other.size() >= end;
        }
      if (!inside) return true;
    }
  }
  return false;
}

// A coarse likeness of a picture (4 x 4 cells of its colour and how much
// of each cell it covers), to tell which of a few pictures another is.
struct Likeness {
  float cells[16][4] = {};
  static Likeness Of(const std::vector<uint32_t>& pixels, int32_t width, int32_t height) {
    Likeness l;
    float weight[16] = {};
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        const uint32_t p =
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        const int cell = static_cast<int>(y * 4 / height * 4 + x * 4 / width);
        const float a = static_cast<float>(p >> 24) / 255.0f;
        for (int k = 0; k < 3; ++k)
          l.cells[cell][k] += a * static_cast<float>(p >> (16 - 8 * k) & 0xFF);
        l.cells[cell][3] += a;
        weight[cell] += 1.0f;
      }
    for (int c = 0; c < 16; ++c) {
      for (int k = 0; k < 3; ++k) l.cells[c][k] /= std::max(l.cells[c][3], 1e-3f);
      l.cells[c][3] = weight[c] > 0.0f ? l.cells[c][3] / weight[c] * 255.0f : 0.0f;
    }
    return l;
  }
  // The sprite's first frame drawn whole.
  static Likeness OfSprite(CSprite& sprite) {
    DrawCapture capture;
    const int w = sprite.GetWidth(), h = sprite.GetHeight();
    grDrawSpriteF(DrawState::Init(2, 2, 1, kBlendAlpha), 0.0f, 0.0f, static_cast<float>(w),
                  static_cast<float>(h), &sprite, 0, 0, w, h, 0xFFFFFFFFu, 0);
    capture.Close();
    if (w <= 0 || h <= 0) return {};
    return Of(capture.Compose([](size_t, const CapturedDraw&) { return true; }, 0, 0, w, h), w, h);
  }
  float Distance(const Likeness& other) const {
    float d = 0.0f;
    for (int c = 0; c < 16; ++c) {
      const float covered = std::min(cells[c][3], other.cells[c][3]) / 255.0f;
      for (int k = 0; k < 3; ++k) d += covered * std::abs(cells[c][k] - other.cells[c][k]);
      d += std::abs(cells[c][3] - other.cells[c][3]);
    }
    return d;
  }
};

class TaskPanelWatch {
 public:
  void Forget() {
    shown_.clear();
    told_.clear();
    absentSince_.clear();
  }

  // What is wrong with what the panel shows now, each fault once a run; a
  // row whose objects are not drawn counts once it has stood so for
  // `graceSteps` since `step`.
  std::vector<std::string> Look(const FrameSight& frame, int step = 0, int graceSteps = 0) {
    std::vector<std::string> faults;
    std::map<NameId, int> missing;
    auto* tasks = dynamic_cast<Task::cLevelTaskContainer*>(GetLevelTaskContainer());
    Interface::UIInterface* hud = GetGameInterface();
    auto* panel =
        hud ? dynamic_cast<Interface::UITaskInterface*>(hud->FindChild("TaskInterface")) : nullptr;
    if (!tasks || !panel) return faults;
    // Each fault of a task's row once, whatever count it shows then.
    std::string named, key;
    const auto tell = [&](const std::string& fault) {
      if (told_.insert(key + fault).second) faults.push_back(named + fault);
    };
    for (int i = 0; i < panel->RowCount(); ++i) {
      Task::UILevelTask* row = panel->Row(i);
      if (!row || row->IsHidden()) continue;
      Task::cLevelTask* task = tasks->FindById(row->taskId);
      if (!task) continue;
      shown_.insert(row->taskId);
      key = task->name.c_str();
      const std::string reading = Reading(*row);
      named =
          "task row " + std::to_string(i + 1) + " \"" + reading + "\" (" + task->name.c_str() + ")";
      if (task->isHidden) {
        tell(
            " shows though the level has not shown its task yet: it stands in the place "
            "of a task the level shows");
        continue;
      }
      if (auto* collect = dynamic_cast<Task::UICollectResource*>(row)) {
        if (std::string fault = CollectPictureFault(frame, *collect, *hud); !fault.empty())
          tell(": " + fault);
        continue;
      }
      if (task->objectTagId == 0 && task->objectTypeId == 0) continue;
      // The kind counted: of an object the task counts, shown or not yet; by
      // the task's type word when none is left.
      const std::vector<Map::cObject*> all = Counted(*task, true);
      std::vector<std::string> kinds;
      for (const Map::cObject* object : all) {
        kinds.push_back(object->GetSubTypeName());
        kinds.push_back(object->GetTypeName());
      }
      if (all.empty() && task->objectTypeId != 0) kinds.push_back(task->objectType.c_str());
      const std::string what =
          all.empty() ? std::string(task->objectType.c_str()) : Named(all.front());
      if (const std::vector<std::string>* words = WordsOf(kinds)) {
        if (!NamesKind(reading, *words))
          tell(" counts " + what + ", but a person reads no \"" + words->front() + "\" in it");
      } else if (!kinds.empty()) {
        tell(" counts " + what + ", a kind of object the check knows no words for");
      }
      // While the task is to do, something it counts is drawn; a person
      // given a row looks for it a moment at most.
      if (task->isFinished) continue;
      bool drawn = false;
      for (const Map::cObject* object : Counted(*task, false))
        drawn = drawn || frame.Of(*object).picture.Shown();
      if (drawn) continue;
      const auto since = absentSince_.find(row->taskId);
      const int first = since == absentSince_.end() ? step : since->second;
      missing[row->taskId] = first;
      if (step - first >= graceSteps)
        tell(" names " + what + ", which is not drawn: a person looks for it in vain");
    }
    absentSince_.swap(missing);
    return faults;
  }

  // At a played run's end: the tasks the level never showed, whose rows
  // never showed (a task shown at the very end may finish before its row
  // has faded in, which a person does not miss).
  std::vector<std::string> NeverShown() const {
    std::vector<std::string> faults;
    auto* tasks = dynamic_cast<Task::cLevelTaskContainer*>(GetLevelTaskContainer());
    Interface::UIInterface* hud = GetGameInterface();
    auto* panel =
        hud ? dynamic_cast<Interface::UITaskInterface*>(hud->FindChild("TaskInterface")) : nullptr;
    if (!tasks || !panel) return faults;
    for (int i = 0; i < panel->RowCount(); ++i) {
      const Task::UILevelTask* row = panel->Row(i);
      const Task::cLevelTask* task = row ? tasks->FindById(row->taskId) : nullptr;
      if (task && task->isHidden && !shown_.count(row->taskId))
        faults.push_back("the level never showed task " + std::string(task->name.c_str()) +
                         ": a person never read its row");
    }
    return faults;
  }

  // What a person reads on a row: its text, or for a collect row its
  // caption and amount.
  static std::string Reading(const Task::UILevelTask& row) {
    const auto narrow = [](const std::u16string& text) {
      std::string out;
      for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
      return out;
    };
    if (dynamic_cast<const Task::UICollectResource*>(&row)) {
      std::string text;
      if (const UIWnd* caption = row.FindChild("CollectResource")) text = narrow(caption->Text());
      if (const UIWnd* amount = row.FindChild("ResourceValue"))
        text += " " + narrow(amount->Text());
      return text;
    }
    const UIWnd* text = row.FindChild("TaskText");
    return text ? narrow(text->Text()) : std::string();
  }

 private:
  // The objects the task counts that stand on the map now (not hidden, not
  // going, a creature there rather than on its way), or with `all` those
  // not yet shown too.
  static std::vector<Map::cObject*> Counted(const Task::cLevelTask& task, bool all) {
    std::vector<Map::cObject*> found;
    cMap* map = GetMap();
    for (int32_t i = 0; map && i < map->Count(); ++i) {
      Map::cObject* object = map->ObjectAt(i);
      const bool counts = task.objectTagId != 0 ? object->GetTag() == task.objectTagId
                                                : object->GetType() == task.objectTypeId ||
                                                      object->GetSubType() == task.objectTypeId;
      if (!counts || object->IsDeleted()) continue;
      const auto* creature = dynamic_cast<const Map::cObstacleCreature*>(object);
      if (!all && (object->IsHidden() || (creature && !creature->AppearTimer().IsFinished())))
        continue;
      found.push_back(object);
    }
    return found;
  }

  // The collect row's picture: drawn on the screen, at least half of it
  // seen, and most like the resource panel's picture of its own kind.
  static std::string CollectPictureFault(const FrameSight& frame,
                                         const Task::UICollectResource& row,
                                         Interface::UIInterface& hud) {
    const char* kind = ResourceNames::GetName(row.resourceKind);
    const UIWnd* picture = kind ? row.FindChild(kind) : nullptr;
    if (!picture) return "no picture of " + std::string(kind ? kind : "its kind");
    const CapturedSight sight = frame.OfWindow(*picture);
    if (!sight.picture.Shown())
      return "its picture of " + std::string(kind) + " is not drawn on the screen";
    if (sight.seen * 2 < sight.picture.pixels)
      return "a person sees only " + std::to_string(sight.seen * 100 / sight.picture.pixels) +
             "% of its picture of " + kind + ", the rest is under " + frame.MostlyUnder(sight);
    // The kinds' pictures as the resource panel draws them (whether or not
    // it shows the kind on this level).
    Interface::UIResourceInterface* panel = hud.ResourcePanel();
    if (!panel) return "";
    const CapturedPicture& p = sight.picture;
    const Likeness mine =
        Likeness::Of(frame.ComposeWindow(*picture, sight), p.right - p.left, p.bottom - p.top);
    int nearest = -1;
    float best = 0.0f;
    for (int k = 0; k < kResourceKindCount; ++k) {
      const Interface::UIResourceValue* value = panel->Value(k);
      if (!value || !value->sprites[0]) continue;
      const float d = mine.Distance(Likeness::OfSprite(*value->sprites[0]));
      if (nearest < 0 || d < best) nearest = k, best = d;
    }
    if (nearest < 0 || nearest == row.resourceKind) return "";
    const char* other = ResourceNames::GetName(nearest);
    return "its picture of " + std::string(kind) + " looks like the resource panel's " +
           (other ? other : "other kind");
  }

  std::set<NameId> shown_;
  std::set<std::string> told_;
  std::map<NameId, int> absentSince_;
};

}  // namespace catalogue_test
