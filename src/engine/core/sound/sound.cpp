#include "engine/core/sound/sound.h"

#include <chrono>
#include <cmath>
#include <system_error>
#include <thread>

#include "engine/core/app/app_state.h"
#include "engine/core/app/app_timer.h"
#include "engine/core/app/shell_services.h"
#include "engine/core/files/log.h"
#include "engine/core/sound/sound_state.h"
#include "platform/system/thread_priority.h"

namespace {

constexpr size_t kInitialTableCapacity = 600;
thread_local bool tOnSoundThread = false;

// The library as the application shell sees it.
class SoundShell : public IShellSound {
 public:
  void PauseAll(bool active) override { sndPauseAll(active); }
  void DBGOut() override { sndDBGOut(); }
  void CheckDevice() override { sndCheckDevice(); }
  // The shell's argument is the library's fromThread flag (0 from the main
  // loop).
  void Update(int fromThread) override { sndUpdate(fromThread != 0); }
  bool IsInited() override { return sndIsInited(); }
};

SoundShell gSoundShell;

int ClampGroup(int group) {
  return group < 0 ? 0 : group > 3 ? 3 : group;
}

int64_t EngineNowMs() {
  return static_cast<int64_t>(std::llround(GetEngineTimeMs()));
}

// The streaming thread: a service pass every 100 ms until sndDone asks it to
// stop. The wait ends at once on that request, so sndDone never waits longer
// than one pass.
void sndThreadProc() {
  tOnSoundThread = true;
  // Refills must not wait behind ordinary work; without the right to run
  // ahead the thread still services the sounds, only with less margin.
  platform::RaiseCurrentThreadPriority();
  SoundLibrary& lib = Sound();
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(lib.stopMutex);
      if (lib.stopRequested) break;
    }
    sndUpdate(true);
    std::unique_lock<std::mutex> lock(lib.stopMutex);
    // Nothing to service while the output rests: no wake-ups until it comes
    // back.
    lib.stopSignal.wait(lock, [&lib] { return lib.stopRequested || !lib.threadResting; });
    if (lib.stopSignal.wait_for(lock, std::chrono::milliseconds(kServiceStepMs),
                                [&lib] { return lib.stopRequested || lib.threadResting; }) &&
        lib.stopRequested)
      break;
  }
}

void SetThreadResting(bool resting) {
  SoundLibrary& lib = Sound();
  {
    std::lock_guard<std::mutex> lock(lib.stopMutex);
    lib.threadResting = resting;
  }
  lib.stopSignal.notify_all();
}

void StopThread() {
  SoundLibrary& lib = Sound();
  if (!lib.thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(lib.stopMutex);
    lib.stopRequested = true;
  }
  lib.stopSignal.notify_all();
  lib.thread.join();
  std::lock_guard<std::mutex> lock(lib.stopMutex);
  lib.stopRequested = false;
  lib.threadResting = false;
}

// Stops and releases everything an entry holds; the entry is already out of
// the table.
void DestroyEntry(std::unique_ptr<SoundEntry> entry) {
  for (SoundVariant& variant : entry->variants) {
    if (variant.buffer) variant.buffer->Stop();
    variant.buffer.reset();
    variant.reader.reset();
  }
}

void RunQueuedFadeDone() {
  SoundLibrary& lib = Sound();
  std::vector<PendingFadeDone> queue;
  {
    gSynchLock lock(lib.mutex);
    queue.swap(lib.fadeDoneQueue);
  }
  for (const PendingFadeDone& pending : queue) pending.callback(pending.sound);
}

}  // namespace

SoundLibrary::~SoundLibrary() {
  if (!thread.joinable()) return;
  if (thread.get_id() == std::this_thread::get_id()) {
    thread.detach();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(stopMutex);
    stopRequested = true;
  }
  stopSignal.notify_all();
  thread.join();
}

SoundLibrary& Sound() {
  static SoundLibrary library;
  return library;
}

bool OnSoundThread() {
  return tOnSoundThread;
}

gSynchMutex& SoundMutex() {
  return Sound().mutex;
}

// ---------------------------------------------------------------------------
// Entries and the table

void SoundEntry::SetGroup(int group) {
  flags = (flags & ~sound_flags::kGroupMask) |
          (static_cast<uint32_t>(group & 3) << sound_flags::kGroupShift);
}
void SoundEntry::SetFadeFlags(int fadeFlags) {
  flags = (flags & ~sound_flags::kFadeMask) |
          (static_cast<uint32_t>(fadeFlags & 0x3F) << sound_flags::kFadeShift);
}
void SoundEntry::SetVariantIndex(int index) {
  flags = (flags & ~sound_flags::kVariantMask) |
          (static_cast<uint32_t>(index & 0xF) << sound_flags::kVariantShift);
}
void SoundEntry::SetVariantCount(int count) {
  flags = (flags & ~sound_flags::kVariantCountMask) |
          (static_cast<uint32_t>(count & 0xF) << sound_flags::kVariantCountShift);
}
SoundVariant* SoundEntry::Current() {
  const int index = VariantIndex();
  if (index >= VariantCount() || index >= static_cast<int>(variants.size())) return nullptr;
  return &variants[static_cast<size_t>(index)];
}

std::unique_ptr<SoundEntry> MakeSoundEntry(const char* name, int group, bool multi) {
  auto entry = std::make_unique<SoundEntry>();
  entry->name = name ? name : "";
  entry->variants.resize(multi ? kSoundMaxVariants : 1);
  entry->SetGroup(group);
  entry->SetVariantCount(1);
  return entry;
}

SoundHandle SoundTableInsert(std::unique_ptr<SoundEntry> entry) {
  SoundLibrary& lib = Sound();
  gSynchLock lock(lib.mutex);
  entry->generation = lib.nextGeneration++;
  if (lib.nextGeneration == 0) lib.nextGeneration = 1;
  const SoundHandle handle{entry.get(), entry->generation};
  for (auto& slot : lib.table) {
    if (!slot) {
      slot = std::move(entry);
      return handle;
    }
  }
  if (lib.table.capacity() < kInitialTableCapacity) lib.table.reserve(kInitialTableCapacity);
  if (lib.table.size() == lib.table.capacity()) lib.table.reserve(lib.table.capacity() * 3 / 2);
  lib.table.push_back(std::move(entry));
  return handle;
}

SoundEntry* SoundResolve(SoundHandle sound) {
  if (!sound.entry) return nullptr;
  SoundLibrary& lib = Sound();
  gSynchLock lock(lib.mutex);
  // The address alone is not enough: a freed entry's memory may hold a new
  // one. Only a live entry is dereferenced.
  for (const auto& slot : lib.table)
    if (slot.get() == sound.entry)
      return slot->generation == sound.generation ? slot.get() : nullptr;
  return nullptr;
}

SoundHandle SoundHandleOf(const SoundEntry* entry) {
  if (!entry) return {};
  return SoundHandle{const_cast<SoundEntry*>(entry), entry->generation};
}

int SoundTableSize() {
  return static_cast<int>(Sound().table.size());
}

SoundEntry* SoundTableAt(int slot) {
  SoundLibrary& lib = Sound();
  if (slot < 0 || slot >= static_cast<int>(lib.table.size())) return nullptr;
  return lib.table[static_cast<size_t>(slot)].get();
}

bool sndIsValid(SoundHandle sound) {
  return SoundResolve(sound) != nullptr;
}

// ---------------------------------------------------------------------------
// Start, stop and the device

bool sndLoadLibrary() {
  SoundLibrary& lib = Sound();
  gSynchLock lock(lib.mutex);
  lib.libraryLoaded = true;
  return true;
}

void sndFreeLibrary() {
  SoundLibrary& lib = Sound();
  gSynchLock lock(lib.mutex);
  lib.libraryLoaded = false;
}

void sndSetStreamingThreadEnabled(bool enabled) {
  Sound().threadEnabled = enabled;
}

void sndInit(platform::Window* window) {
  SoundLibrary& lib = Sound();
  {
    gSynchLock lock(lib.mutex);
    if (lib.inited) return;
    lib.inited = true;
    // The window only names whose sound this is; the device plays for the
    // whole program.
    lib.window = window ? window : gApp().window.get();
    lib.lastPass.store(0);
    // Variant picks follow the same sequence in every run.
    lib.random = 125423;
  }
  if (!sndLoadLibrary()) {
    sndDone();
    return;
  }
  sndCheckDevice();
  if (lib.threadEnabled && !lib.thread.joinable()) {
    // A thread the system cannot make (its stack is memory too) leaves the
    // sounds to the main loop's updates, which service them as well.
    try {
      lib.thread = std::thread(&sndThreadProc);
    } catch (const std::system_error& error) {
      LogPrintf("The sound thread could not be started (%s): the main loop services the sounds",
                error.what());
    }
  }
  SetShellSound(&gSoundShell);
}

void sndDone() {
  SoundLibrary& lib = Sound();
  // The thread is asked to stop and joined, never killed: a killed thread
  // could leave the sound mutex held.
  StopThread();
  {
    gSynchLock lock(lib.mutex);
    for (size_t i = lib.table.size(); i-- > 0;) {
      std::unique_ptr<SoundEntry> entry = std::move(lib.table[i]);
      if (entry) DestroyEntry(std::move(entry));
    }
    lib.table.clear();
    lib.device.reset();
    lib.outputPaused = false;
    lib.fadeDoneQueue.clear();
    lib.window = nullptr;
    lib.inited = false;
  }
  sndFreeLibrary();
  if (&ShellSound() == &gSoundShell) SetShellSound(nullptr);
}

bool sndIsInited() {
  SoundLibrary& lib = Sound();
  gSynchLock lock(lib.mutex);
  return lib.device != nullptr;
}

void sndCheckDevice() {
  SoundLibrary& lib = Sound();
  if (!sndLoadLibrary()) return;
  {
    gSynchLock lock(lib.mutex);
    if (lib.device) return;
  }
  // Opening the output may take a while; the streaming thread goes on
  // meanwhile (without a device its sounds advance silently).
  std::string error;
  std::unique_ptr<platform::SoundDevice> device = platform::CreateDefaultSoundDevice(&error);
  if (!device) return;
  gSynchLock lock(lib.mutex);
  if (lib.device) return;
  LogPrintf("Sound device opened");
  // The device mixes into its own output format (PCM, 44,100 Hz, stereo,
  // 16 bits); there is no primary buffer to set.
  lib.device = std::move(device);
  // A new device plays at once.
  if (lib.outputPaused) {
    lib.outputPaused = false;
    SetThreadResting(false);
  }
}

void sndReleaseBuffers() {
  SoundLibrary& lib = Sound();
  gSynchLock lock(lib.mutex);
  if (!lib.device) return;
  for (auto& entry : lib.table) {
    if (!entry) continue;
    for (SoundVariant& variant : entry->variants) {
      variant.buffer.reset();
      variant.bufferSize = 0;
    }
  }
  lib.device.reset();
}

// ---------------------------------------------------------------------------
// Service pass, focus and the debug dump

void sndUpdate(bool fromThread) {
  SoundLibrary& lib = Sound();
  const int64_t now = EngineNowMs();
  const int64_t last = lib.lastPass.load();
  const int64_t since = now - last;
  // Both threads may pass this check together; a second pass does no harm.
  if (since >= 50 && !(fromThread && since < kServiceStepMs)) {
    lib.lastPass.store(now);
    for (int slot = 0;; ++slot) {
      gSynchLock lock(lib.mutex);
      if (slot >= static_cast<int>(lib.table.size())) break;
      SoundEntry* entry = lib.table[static_cast<size_t>(slot)].get();
      if (entry && entry->Has(sound_flags::kServiced)) ServiceSound(entry);
    }
  }
  if (!fromThread) RunQueuedFadeDone();
}

void PauseSoundOutput() {
  SoundLibrary& lib = Sound();
  if (!lib.device || lib.outputPaused) return;
  lib.device->SetOutputPaused(true);
  lib.outputPaused = true;
  SetThreadResting(true);
}

void ResumeSoundOutput() {
  SoundLibrary& lib = Sound();
  if (!lib.outputPaused) return;
  lib.outputPaused = false;
  if (lib.device) lib.device->SetOutputPaused(false);
  SetThreadResting(false);
}

void sndPauseAll(bool active) {
  SoundLibrary& lib = Sound();
  gSynchLock lock(lib.mutex);
  if (active) ResumeSoundOutput();
  for (size_t i = lib.table.size(); i-- > 0;) {
    SoundEntry* entry = lib.table[i].get();
    if (!entry) continue;
    if (!active) {
      if (!IsPlayingNow(entry)) continue;
      entry->Set(sound_flags::kPausedByFocus, true);
      entry->Set(sound_flags::kPlaying | sound_flags::kServiced, false);
      if (SoundVariant* variant = entry->Current(); variant && variant->buffer)
        variant->buffer->Stop();
    } else if (entry->Has(sound_flags::kPausedByFocus)) {
      entry->Set(sound_flags::kPausedByFocus, false);
      StartSound(entry);
    }
  }
  // Every sound is paused now: the output and the streaming thread rest
  // until the application comes back or a sound starts.
  if (!active) PauseSoundOutput();
}

void sndDBGOut() {
  SoundLibrary& lib = Sound();
  gSynchLock lock(lib.mutex);
  LogPrintf("--------------- sndDBGOut() - START -------------\n");
  for (size_t i = 0; i < lib.table.size(); ++i) {
    SoundEntry* entry = lib.table[i].get();
    if (!entry) continue;
    LogPrintf("SoundLib[%d]: ", static_cast<int>(i));
    if (entry->Group() == kSoundGroupMusic) LogPrintf("MUSIC ");
    if (entry->Group() == kSoundGroupSounds) LogPrintf("SOUND ");
    LogPrintf("name=%s bQuant=%d bAuto=%d IsPlay=%d\n", entry->name.c_str(),
              entry->Has(sound_flags::kServiced) ? 1 : 0,
              entry->Has(sound_flags::kAutoFree) ? 1 : 0, IsPlayingNow(entry) ? 1 : 0);
  }
  LogPrintf("--------------- sndDBGOut() - FINISH -------------\n");
}

// ---------------------------------------------------------------------------
// Calls on a handle

void sndPlaySound(SoundHandle sound, int loop) {
  gSynchLock lock(SoundMutex());
  SoundEntry* entry = SoundResolve(sound);
  if (!entry) return;
  if (loop >= 0) entry->Set(sound_flags::kLoop, (loop & 1) != 0);
  StartSound(entry);
}

void sndStop(SoundHandle sound) {
  gSynchLock lock(SoundMutex());
  if (SoundEntry* entry = SoundResolve(sound)) StopSound(entry);
}

bool sndIsPlaying(SoundHandle sound) {
  gSynchLock lock(SoundMutex());
  SoundEntry* entry = SoundResolve(sound);
  return entry && IsPlayingNow(entry);
}

void sndPauseSound(SoundHandle sound) {
  gSynchLock lock(SoundMutex());
  SoundEntry* entry = SoundResolve(sound);
  if (!entry) return;
  entry->Set(sound_flags::kPlaying | sound_flags::kServiced, false);
  if (SoundVariant* variant = entry->Current(); variant && variant->buffer) variant->buffer->Stop();
}

void sndFree(SoundHandle sound) {
  SoundLibrary& lib = Sound();
  gSynchLock lock(lib.mutex);
  if (!SoundResolve(sound)) return;
  for (auto& slot : lib.table) {
    if (slot.get() == sound.entry) {
      DestroyEntry(std::move(slot));
      return;
    }
  }
}

void sndFade(SoundHandle sound, int fadeFlags, SoundFadeDone fadeDone) {
  SoundLibrary& lib = Sound();
  gSynchLock lock(lib.mutex);
  SoundEntry* entry = SoundResolve(sound);
  if (!entry) return;
  entry->SetFadeFlags(fadeFlags);
  entry->Set(sound_flags::kServiced, true);
  entry->fadeTimer = lib.fadeTime;
  entry->fadeDone = fadeDone;
  if (fadeFlags & (kFadeInByPosition | kFadeInByTimer)) ApplyVolume(entry, 0.0f);
}

void sndSetFadeTime(int milliseconds) {
  SoundLibrary& lib = Sound();
  gSynchLock lock(lib.mutex);
  const int rounded = milliseconds - milliseconds % 50;
  lib.fadeTime = rounded > 0 ? rounded : 1000;
}

int sndGetFadeTime() {
  SoundLibrary& lib = Sound();
  gSynchLock lock(lib.mutex);
  return lib.fadeTime;
}

int sndGetFadeFlags(SoundHandle sound) {
  gSynchLock lock(SoundMutex());
  SoundEntry* entry = SoundResolve(sound);
  return entry ? entry->FadeFlags() : 0;
}

void sndSetVolume(SoundHandle sound, float volume) {
  gSynchLock lock(SoundMutex());
  SoundEntry* entry = SoundResolve(sound);
  if (!entry) return;
  volume = !(volume > 0.0f) ? 0.0f : volume > 1.0f ? 1.0f : volume;
  ApplyVolume(entry, volume);
}

void sndSetGroupVolume(float volume, int group) {
  SoundLibrary& lib = Sound();
  gSynchLock lock(lib.mutex);
  group = ClampGroup(group);
  lib.groupVolume[group] = !(volume > 0.0f) ? 0.0f : volume > 1.0f ? 1.0f : volume;
  for (size_t i = lib.table.size(); i-- > 0;) {
    SoundEntry* entry = lib.table[i].get();
    if (entry && entry->Group() == group) sndSetVolume(SoundHandleOf(entry), entry->volume);
  }
}

float sndGetGroupVolume(int group) {
  SoundLibrary& lib = Sound();
  gSynchLock lock(lib.mutex);
  return lib.groupVolume[ClampGroup(group)];
}
