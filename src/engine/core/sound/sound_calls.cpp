/*
 * Finds, creates, copies and plays sounds by name on top of the shared sound table. A play request
 * first frees finished auto-free entries. A name already in the table then gives a copy of its
 * entry, or the once entry itself, while a new .wav or .ogg name is loaded into a fresh entry. Raw
 * entry pointers hold only under the sound mutex, so calls pass handles between them and resolve
 * them again after locking. Nested calls lock that mutex again, so it has to be recursive.
 */
#include "engine/core/sound/sound_calls.h"

#include <memory>

#include "engine/core/sound/sound_state.h"

namespace {

// Folds ASCII letters and slashes only, so "Sfx/Hit.WAV" matches "sfx\hit.wav"; other bytes must
// match exactly.
char FoldNameChar(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c == '/' ? '\\' : c;
}

// The negated test also sends NaN to `low`, since NaN fails every comparison.
float Clamp(float value, float low, float high) {
  return !(value > low) ? low : value > high ? high : value;
}

bool IsEmpty(const char* name) {
  return !name || !*name;
}

}  // namespace

bool SoundNameEquals(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  for (; *a && *b; ++a, ++b)
    if (FoldNameChar(*a) != FoldNameChar(*b)) return false;
  // At least one text has ended here; "hit" against "hit2" compares 0 with '2' and fails.
  return *a == *b;
}

// The lock ends on return, so a caller that uses the pointer must already hold the mutex. Copies
// keep their source's name and fill freed slots, so the first match may itself be a copy.
SoundEntry* FindSound(const char* name) {
  gSynchLock lock(SoundMutex());
  for (int slot = 0; slot < SoundTableSize(); ++slot) {
    SoundEntry* entry = SoundTableAt(slot);
    if (entry && SoundNameEquals(entry->name.c_str(), name)) return entry;
  }
  return nullptr;
}

SoundHandle NewSound(const char* name, int group) {
  return SoundTableInsert(MakeSoundEntry(name, group, false));
}

SoundHandle NewMultiSound(const char* name, int group) {
  return SoundTableInsert(MakeSoundEntry(name, group, true));
}

// The caller holds the mutex so that `source` stays alive. Auto-free and fade state are not
// carried over.
SoundHandle CopySound(const SoundEntry& source, int group) {
  gSynchLock lock(SoundMutex());
  auto copy = MakeSoundEntry(source.name.c_str(), group, source.variants.size() > 1);
  copy->Set(sound_flags::kLoop, source.Has(sound_flags::kLoop));
  copy->Set(sound_flags::kOnce, source.Has(sound_flags::kOnce));
  copy->SetVariantCount(source.VariantCount());
  copy->volume = source.volume;
  copy->frequency = source.frequency;
  copy->pan = source.pan;
  const size_t count = static_cast<size_t>(source.VariantCount());
  // The variant count is a flag field separate from the vectors, so both sizes bound the loop too.
  for (size_t i = 0; i < count && i < source.variants.size() && i < copy->variants.size(); ++i) {
    const SoundVariant& from = source.variants[i];
    SoundVariant& to = copy->variants[i];
    to.rSquared = from.rSquared;
    to.fileName = from.fileName;
    to.minVolume = from.minVolume;
    to.maxVolume = from.maxVolume;
    to.minFrequency = from.minFrequency;
    to.maxFrequency = from.maxFrequency;
    to.pan = from.pan;
    // Each copy reads and plays its own data, so copies overlap freely.
    LoadVariant(to, group);
  }
  PickRandomVariant(copy.get());
  ReleaseIdleStream(copy.get());
  return SoundTableInsert(std::move(copy));
}

SoundHandle sndGetSound(const char* name, int group) {
  if (IsEmpty(name)) return {};
  gSynchLock lock(SoundMutex());
  if (SoundEntry* entry = FindSound(name)) {
    // A once sound is never copied: its one entry plays, one play at a time.
    if (entry->Has(sound_flags::kOnce))
      return IsPlayingNow(entry) ? SoundHandle{} : SoundHandleOf(entry);
    return CopySound(*entry, group);
  }
  // Only names missing from the table need a file extension; an entry's name can be any text.
  if (!MatchExtension(name, "wav") && !MatchExtension(name, "ogg")) return {};
  auto entry = MakeSoundEntry(name, group, false);
  entry->variants[0].fileName = name;
  LoadVariant(entry->variants[0], group);
  ReleaseIdleStream(entry.get());
  return SoundTableInsert(std::move(entry));
}

namespace {

// Gets and marks a sound for sndPlay and sndPlayEx; the caller starts it.
SoundHandle GetForPlay(const char* name, int group) {
  // Collecting first frees slots for the new sound.
  sndCollectFinished();
  // A group at 0.005 gives the null handle, and nothing is loaded.
  if (IsEmpty(name) || sndGetGroupVolume(group) < 0.01f) return {};
  const SoundHandle sound = sndGetSound(name, group);
  gSynchLock lock(SoundMutex());
  SoundEntry* entry = SoundResolve(sound);
  if (!entry) return {};
  // From here until it starts, a collect would free this entry as finished, so the caller must
  // start it first.
  if (!entry->Has(sound_flags::kOnce)) entry->Set(sound_flags::kAutoFree, true);
  return sound;
}

}  // namespace

SoundHandle sndPlay(const char* name, int group) {
  const SoundHandle sound = GetForPlay(name, group);
  // Loop 0 also clears a loop flag copied from the source; a null handle does nothing.
  sndPlaySound(sound, 0);
  return sound;
}

SoundHandle sndPlayEx(const char* name, int group, float volume, float pan, float frequency) {
  const SoundHandle sound = GetForPlay(name, group);
  if (!sound) return sound;
  {
    // The start applies the entry's own volume, frequency and pan, so they
    // are set there; the setters alone would be undone by the start.
    gSynchLock lock(SoundMutex());
    if (SoundEntry* entry = SoundResolve(sound)) {
      if (volume >= 0) entry->volume = Clamp(volume, 0.0f, 1.0f);
      if (frequency >= 0) entry->frequency = frequency;
    }
  }
  if (volume >= 0) sndSetVolume(sound, volume);
  if (frequency >= 0) sndSetFrequency(sound, frequency);
  // Unlike volume and frequency, pan has no "leave as is" value: 0 replaces the copied pan.
  sndSetPan(sound, pan);
  sndPlaySound(sound, 0);
  return sound;
}

void sndCollectFinished() {
  SoundLibrary& lib = Sound();
  gSynchLock lock(lib.mutex);
  // sndFree empties the slot without shrinking the table, so the indices stay valid.
  for (size_t i = lib.table.size(); i-- > 0;) {
    SoundEntry* entry = lib.table[i].get();
    if (entry && entry->Has(sound_flags::kAutoFree) && !IsPlayingNow(entry))
      sndFree(SoundHandleOf(entry));
  }
}

// Frees nothing itself: the stopped entry goes at the next collect, and its handle stays valid
// until then.
void sndRelease(SoundHandle sound) {
  sndCollectFinished();
  gSynchLock lock(SoundMutex());
  SoundEntry* entry = SoundResolve(sound);
  if (!entry) return;
  StopSound(entry);
  // A once sound is the script's own entry: it stays for the next play.
  if (!entry->Has(sound_flags::kOnce)) entry->Set(sound_flags::kAutoFree, true);
}

void sndSetPan(SoundHandle sound, float pan) {
  gSynchLock lock(SoundMutex());
  SoundEntry* entry = SoundResolve(sound);
  if (!entry) return;
  pan = Clamp(pan, -1.0f, 1.0f);
  entry->pan = pan;
  SoundVariant* variant = entry->Current();
  // The two pans multiply: 0.5 on the variant and -0.5 here give -0.25.
  if (variant && variant->buffer) variant->buffer->SetPan(PanToDirectSound(variant->pan * pan));
}

void sndSetFrequency(SoundHandle sound, float factor) {
  gSynchLock lock(SoundMutex());
  SoundEntry* entry = SoundResolve(sound);
  if (!entry) return;
  // A factor of 0 or less is passed on below but not kept for later starts.
  if (factor > 0) entry->frequency = factor;
  SetFrequencyFactor(entry, factor);
}

void sndStopGroup(int group) {
  SoundLibrary& lib = Sound();
  gSynchLock lock(lib.mutex);
  for (auto& slot : lib.table)
    if (slot && slot->Group() == group && slot->Has(sound_flags::kPlaying)) StopSound(slot.get());
}

// Returns a copy, because the entry may be freed once the lock ends.
std::string sndGetName(SoundHandle sound) {
  gSynchLock lock(SoundMutex());
  SoundEntry* entry = SoundResolve(sound);
  return entry ? entry->name : std::string();
}

float sndGetVolume(SoundHandle sound) {
  gSynchLock lock(SoundMutex());
  SoundEntry* entry = SoundResolve(sound);
  // A dead handle reads as full volume, not silence.
  return entry ? entry->volume : 1.0f;
}
