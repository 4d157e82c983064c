/*
 * Maps names to generator functions and builds each clip on first request, then shares the cached
 * result. Register stores the generator without running it; Get returns the cached clip or runs
 * the generator, validates the output and caches it. One mutex guards the map but is released
 * during generation, so two threads may build the same clip at once, and the generation counter
 * shows whether the entry was re-registered meanwhile.
 */
#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>

#include "engine/runtime/Log.h"

namespace engine::audio {

using engine::runtime::Log;

namespace {

struct Entry {
  ClipLibrary::Generator generator;
  std::shared_ptr<const AudioClip> clip;
  unsigned generation = 0;  // bumps on re-registration so a stale result is not cached
};

struct State {
  std::mutex mutex;
  std::map<std::string, Entry, std::less<>> entries;
};

State& Lib() {
  static State state;
  return state;
}

}  // namespace

bool ClipLibrary::Register(const std::string& name, Generator generator) {
  if (name.empty() || !generator) {
    Log::Error("ClipLibrary: a clip needs a name and a generator");
    return false;
  }
  State& s = Lib();
  std::lock_guard lock(s.mutex);
  // Re-registering reuses the entry, so its generation counts on from the old value.
  Entry& e = s.entries[name];
  e.generator = std::move(generator);
  e.clip.reset();
  ++e.generation;
  return true;
}

std::shared_ptr<const AudioClip> ClipLibrary::Get(const std::string& name) {
  State& s = Lib();
  Generator generator;
  unsigned generation = 0;
  {
    std::lock_guard lock(s.mutex);
    auto it = s.entries.find(name);
    if (it == s.entries.end()) {
      Log::Error("ClipLibrary: no clip named '", name, "'");
      return nullptr;
    }
    if (it->second.clip) return it->second.clip;
    // Copied so that a concurrent Register or Clear cannot destroy the function while it runs.
    generator = it->second.generator;
    generation = it->second.generation;
  }
  // Generate outside the lock: generators may be slow and may fetch other clips.
  auto clip = std::make_shared<AudioClip>();
  try {
    *clip = generator();
  } catch (const std::exception& ex) {
    Log::Error("ClipLibrary: generating '", name, "' failed: ", ex.what());
    return nullptr;
  } catch (...) {
    Log::Error("ClipLibrary: generating '", name, "' failed");
    return nullptr;
  }
  if (!clip->IsValid()) {
    Log::Error("ClipLibrary: '", name, "' came out invalid (", clip->channels, " channels, ",
               clip->samples.size(), " samples)");
    return nullptr;
  }
  // Replaces whatever name the generator set, so clips carry their registered name.
  clip->name = name;
  std::lock_guard lock(s.mutex);
  // Looked up again because the lock was released and the entry may be gone. If Get read
  // generation 1 and Register has since made it 2, this caller still receives its clip, but it is
  // not cached.
  auto it = s.entries.find(name);
  if (it == s.entries.end() || it->second.generation != generation) return clip;
  // Another thread may have finished first; everyone shares the first result.
  if (!it->second.clip) it->second.clip = std::move(clip);
  return it->second.clip;
}

bool ClipLibrary::IsRegistered(const std::string& name) {
  State& s = Lib();
  std::lock_guard lock(s.mutex);
  return s.entries.count(name) > 0;
}

bool ClipLibrary::IsCached(const std::string& name) {
  State& s = Lib();
  std::lock_guard lock(s.mutex);
  auto it = s.entries.find(name);
  return it != s.entries.end() && it->second.clip != nullptr;
}

std::vector<std::string> ClipLibrary::Names() {
  State& s = Lib();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> names;
  names.reserve(s.entries.size());
  // std::map iterates in key order, so the names come out sorted.
  for (const auto& [name, entry] : s.entries) names.push_back(name);
  return names;
}

void ClipLibrary::DropCache() {
  State& s = Lib();
  std::lock_guard lock(s.mutex);
  // Clips still held elsewhere stay alive through their shared_ptr; the next Get generates a new
  // one.
  for (auto& [name, entry] : s.entries) entry.clip.reset();
}

void ClipLibrary::Clear() {
  State& s = Lib();
  std::lock_guard lock(s.mutex);
  s.entries.clear();
}

}  // namespace engine::audio
