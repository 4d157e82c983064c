/*
 * Keeps an animation's timelines and events and writes their values into a pose. AddTimeline puts
 * a timeline into a group with equal key times, or into the attachment list when it switches
 * attachments or has no keys, and Rebuild flattens the changed group into arrays. Apply then finds
 * the key once per group, writes the channels through ApplyGroup and runs the attachment list
 * last. Groups hold curve pointers got from the timelines, so those tables must stay where they
 * are while timelines_ grows.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace engine::anim {

void Animation::AddEvent(Event event) {
  // upper_bound puts a new event behind those of equal time: with events at 0.2, 0.5 and 0.5,
  // another 0.5 goes in at index 3. AnimationState queues its event notes in this order.
  auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float t, const Event& e) { return t < e.time; });
  events_.insert(at, std::move(event));
}

// Counting starts at 1 because AnimationState::ShownTracks uses serial 0 for a track that shows
// nothing. Relaxed order is enough, as the numbers need only differ.
uint64_t Animation::NextSerial() {
  static std::atomic<uint64_t> next{1};  // rigs may load on worker threads
  return next.fetch_add(1, std::memory_order_relaxed);
}

void Animation::AddTimeline(Timeline timeline) {
  serial_ = NextSerial();
  size_t id = static_cast<size_t>(timeline.PropertyId());
  // One bit per property id, 64 to a word: id 130 is bit 2 of word 2, so keyed_ must have three
  // words before the bit is set.
  if (keyed_.size() <= id >> 6) keyed_.resize((id >> 6) + 1, 0);
  keyed_[id >> 6] |= uint64_t{1} << (id & 63);
  const int index = static_cast<int>(timelines_.size());
  timelines_.push_back(std::move(timeline));
  const Timeline& t = timelines_.back();
  if (t.type() == Timeline::Type::Color || t.type() == Timeline::Type::Attachment)
    slotTargets_.push_back(t.target());
  // Keeping empty timelines out of the groups gives ApplyGroup at least one key, so it can read
  // times[keys - 1] unchecked.
  if (t.type() == Timeline::Type::Attachment || t.keyCount() == 0) {
    attachmentTimelines_.push_back(index);  // also the (inert) empty ones: Timeline::Apply
    return;
  }
  for (Group& g : groups_) {
    // Comparing with the first member covers the rest, since each was matched with it on joining.
    // The size limit is the length of ApplyGroup's frac array; one more timeline opens another
    // group.
    if (g.members.size() < kMaxGroupTimelines && timelines_[g.members[0]].SameKeyTimes(t)) {
      g.members.push_back(index);
      Rebuild(g);
      return;
    }
  }
  groups_.emplace_back().members.push_back(index);
  Rebuild(groups_.back());
}

void Animation::Rebuild(Group& g) {
  const Timeline& first = timelines_[g.members[0]];
  const size_t keys = first.keyCount(), members = g.members.size();
  g.times.resize(keys);
  g.invSpans.assign(keys, 0);
  for (size_t k = 0; k < keys; ++k) g.times[k] = first.KeyTime(k);
  for (size_t k = 0; k + 1 < keys; ++k) {
    float span = g.times[k + 1] - g.times[k];
    // Two keys at the same time get 0 instead of a division by zero. The last key has no span and
    // keeps its 0.
    g.invSpans[k] = span > 0 ? 1.0f / span : 0.0f;
  }
  g.tables.assign(keys * members, nullptr);
  g.stepped.assign(keys * members, 0);
  g.channels.clear();
  for (size_t j = 0; j < members; ++j) {
    const Timeline& t = timelines_[g.members[j]];
    for (size_t k = 0; k < keys; ++k) {
      g.tables[k * members + j] = t.KeyTable(k);
      g.stepped[k * members + j] = t.KeyStepped(k);
    }
    const auto tl = static_cast<uint16_t>(j);
    const int32_t target = t.target(), index = g.members[j];
    switch (t.type()) {
      case Timeline::Type::Rotate:
        g.channels.push_back({target, 2, kAdd, tl, index});
        break;
      case Timeline::Type::Translate:
        g.channels.push_back({target, 0, kAdd, tl, index});
        g.channels.push_back({target, 1, kAdd, tl, index});
        break;
      case Timeline::Type::Scale:
        g.channels.push_back({target, 3, kMultiply, tl, index});
        g.channels.push_back({target, 4, kMultiply, tl, index});
        break;
      case Timeline::Type::Color:
        for (uint8_t c = 0; c < 4; ++c) g.channels.push_back({target, c, kColour, tl, index});
        break;
      case Timeline::Type::Attachment:
        break;
    }
  }
  // Curves are compared by pointer, so equal curves in separate tables merely miss the faster
  // path. A group with one member is uniform at each key.
  g.uniform.assign(keys, 1);
  for (size_t k = 0; k < keys; ++k)
    for (size_t j = 1; j < members; ++j)
      if (g.tables[k * members + j] != g.tables[k * members] ||
          g.stepped[k * members + j] != g.stepped[k * members])
        g.uniform[k] = 0;
  // Which value of its timeline each channel reads, before sorting moves them.
  std::vector<std::pair<Channel, int>> order;
  // A timeline's channels were pushed side by side, so n restarts at 0 when the timeline changes.
  // A rotate followed by a translate gives 0, 0, 1, and the sort by field turns that into x, y,
  // rotation with 0, 1, 0.
  for (size_t c = 0, prev = SIZE_MAX, n = 0; c < g.channels.size(); ++c) {
    size_t tl = g.channels[c].timeline;
    n = tl == prev ? n + 1 : 0;
    prev = tl;
    order.push_back({g.channels[c], static_cast<int>(n)});
  }
  auto fieldOf = [](const Channel& c) { return c.kind == kColour ? 5 + c.field : c.field; };
  // Stability keeps the order of adding within a field, so of two timelines in the group that
  // write the same target, the later one still writes last.
  std::stable_sort(order.begin(), order.end(),
                   [&](const auto& x, const auto& y) { return fieldOf(x.first) < fieldOf(y.first); });
  const size_t channels = order.size();
  g.channels.clear();
  for (const auto& o : order) g.channels.push_back(o.first);
  // For the rotate and translate above, runs becomes 0, 1, 2, 3 and stays 3 up to runs[9]: a field
  // without channels is an empty range.
  for (int f = 0, c = 0; f <= kFields; ++f) {
    while (c < static_cast<int>(channels) && fieldOf(g.channels[c]) < f) ++c;
    g.runs[f] = c;
  }
  // Values key-major: the two rows a pose reads sit next to each other.
  g.values.assign(keys * channels, 0);
  for (size_t c = 0; c < channels; ++c) {
    const Timeline& t = timelines_[g.members[order[c].first.timeline]];
    for (size_t k = 0; k < keys; ++k) g.values[k * channels + c] = t.KeyValues(k)[order[c].second];
  }
}

namespace {
constexpr float runtime::Color::*kColourFields[] = {&runtime::Color::r, &runtime::Color::g,
                                                    &runtime::Color::b, &runtime::Color::a};
}  // namespace

void Animation::ApplyGroup(const Group& g, const std::vector<BoneData>& setup, Pose& pose, float time,
                           const uint8_t* skip) const {
  const size_t keys = g.times.size(), members = g.members.size(), channels = g.channels.size();
  const float* times = g.times.data();
  // Key at or before the time and the time fraction of the segment after it.
  size_t k = 0;
  float t = 0;
  // Outside the keys the end values hold: t stays 0 and k is the last or the first key. With keys
  // at 0, 0.5 and 1, time 0.75 gives k = 1 and t = 0.25 * 2 = 0.5.
  if (time >= times[keys - 1]) {
    k = keys - 1;
  } else if (time > times[0]) {
    if (keys <= 16) {
      while (times[k + 1] <= time) ++k;  // stops before the last key: time is below it
    } else {
      k = static_cast<size_t>(std::upper_bound(times, times + keys, time) - times) - 1;
    }
    t = (time - times[k]) * g.invSpans[k];
  }
  const size_t next = k + 1 < keys ? k + 1 : k;

  const float* a = &g.values[k * channels];
  const float* b = &g.values[next * channels];
  const Channel* ch = g.channels.data();
  const float* const* tables = &g.tables[k * members];
  const uint8_t* stepped = &g.stepped[k * members];
  auto curve = [t](const float* table, uint8_t isStepped) {
    if (!(t > 0) || isStepped) return 0.0f;
    if (!table) return t;
    float x = t * Curve::kTableSteps;
    // The clamp keeps i + 1 at or below index kTableSteps, which the table must therefore contain.
    int i = std::clamp(static_cast<int>(x), 0, Curve::kTableSteps - 1);
    return table[i] + (table[i + 1] - table[i]) * (x - static_cast<float>(i));
  };

  // One tight loop per written field; fracOf(channel) < 0 leaves the channel out.
  auto run = [&](auto&& fracOf) {
    auto bones = [&](int field, auto&& write) {
      for (int c = g.runs[field]; c < g.runs[field + 1]; ++c) {
        const float f = fracOf(ch[c]);
        if (f < 0) continue;
        const int target = ch[c].target;
        write(pose.bones[target], setup[target], a[c] + (b[c] - a[c]) * f);
      }
    };
    // Each write starts from the setup value and not from the pose, so a second animation replaces
    // the first one's value instead of adding to it. This is what allows overridden timelines to
    // be skipped.
    bones(0, [](BoneLocal& l, const BoneData& s, float v) { l.x = s.x + v; });
    bones(1, [](BoneLocal& l, const BoneData& s, float v) { l.y = s.y + v; });
    bones(2, [](BoneLocal& l, const BoneData& s, float v) { l.rotation = s.rotation + v; });
    bones(3, [](BoneLocal& l, const BoneData& s, float v) { l.scaleX = s.scaleX * v; });
    bones(4, [](BoneLocal& l, const BoneData& s, float v) { l.scaleY = s.scaleY * v; });
    for (int c = g.runs[5]; c < g.runs[kFields]; ++c) {
      const float f = fracOf(ch[c]);
      if (f < 0) continue;
      pose.slots[ch[c].target].color.*kColourFields[ch[c].field] = a[c] + (b[c] - a[c]) * f;
    }
  };

  if (g.uniform[k]) {
    // The usual case: the whole group eases the same way here, one curve lookup for all.
    const float f = curve(tables[0], stepped[0]);
    if (skip) {
      run([&](const Channel& c) { return skip[c.index] ? -1.0f : f; });
    } else {
      run([f](const Channel&) { return f; });
    }
    return;
  }
  float frac[kMaxGroupTimelines];
  for (size_t j = 0; j < members; ++j)
    frac[j] = skip && skip[g.members[j]] ? -1.0f : curve(tables[j], stepped[j]);
  run([&](const Channel& c) { return frac[c.timeline]; });
}

void Animation::Apply(const std::vector<BoneData>& setup, Pose& pose, float time, const uint8_t* skip) const {
  for (const Group& g : groups_) ApplyGroup(g, setup, pose, time, skip);
  for (int i : attachmentTimelines_)
    if (!skip || !skip[i]) timelines_[i].Apply(setup, pose, time);
}

void Animation::OverriddenBy(const Animation* const* over, int count, std::vector<uint8_t>& skip) const {
  skip.assign(timelines_.size(), 0);
  for (size_t i = 0; i < timelines_.size(); ++i)
    for (int o = 0; o < count && !skip[i]; ++o) skip[i] = over[o]->Keys(timelines_[i].PropertyId());
}

const Animation& Animation::Empty() {
  // Built on first use and kept to the end of the program, so track entries may hold its address.
  static const Animation empty("<empty>", 0);
  return empty;
}

}  // namespace engine::anim
