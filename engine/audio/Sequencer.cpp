/*
 * Builds a music loop from notes on a step grid and renders it to a stereo clip. The constructor
 * fixes the tempo and grid; AddTrack then returns the index that the other adding methods take,
 * and these append checked notes to that track. Render leaves the sequencer unchanged: it
 * synthesises each track's distinct notes, mixes them at their step offsets, adds any echo, and
 * limits the peak over the whole mix. Bad input is logged and skipped, or replaced by a default or
 * the nearest allowed value.
 */
#include "engine/audio/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "engine/audio/AudioBuffer.h"
#include "engine/audio/SynthRandom.h"
#include "engine/runtime/Log.h"

namespace engine::audio {

using engine::runtime::Log;

namespace {
float Finite(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}
// The exact bit pattern of a float, used to feed note values into the seed. memcpy avoids breaking
// the aliasing rules.
uint32_t FloatBits(float v) {
  uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}
}  // namespace

Sequencer::Sequencer(float bpm, int bars, int beatsPerBar, int stepsPerBeat)
    : bpm_(std::clamp(Finite(bpm, 120.0f), 30.0f, 300.0f)),
      bars_(std::clamp(bars, 1, 256)),
      beatsPerBar_(std::clamp(beatsPerBar, 1, 16)),
      stepsPerBeat_(std::clamp(stepsPerBeat, 1, 16)) {
  // Rounding the step to whole samples shifts the tempo by well under 0.1%, and makes every bar
  // (and so the loop) an exact number of samples.
  double stepFrames = AudioClip::kSampleRate * 60.0 / (static_cast<double>(bpm_) * stepsPerBeat_);
  // At 120 bpm with 4 steps a beat, 44100 * 60 / 480 is 5512.5, which rounds to 5513 frames a
  // step.
  framesPerStep_ = static_cast<std::size_t>(std::max(1L, std::lround(stepFrames)));
}

// Derived from the rounded frame count, not from bpm_, so gate and echo times match the grid that
// notes are placed on.
double Sequencer::StepSeconds() const {
  return static_cast<double>(framesPerStep_) / AudioClip::kSampleRate;
}

bool Sequencer::ValidTrack(int track) const {
  if (track >= 0 && track < static_cast<int>(tracks_.size())) return true;
  Log::Warning("Sequencer: no track ", track);
  return false;
}

int Sequencer::AddTrack(const Instrument& instrument, float gain, float pan) {
  Track t;
  t.instrument = instrument;
  t.gain = Finite(gain, 1.0f);
  t.pan = std::clamp(Finite(pan, 0.0f), -1.0f, 1.0f);
  tracks_.push_back(std::move(t));
  // Tracks are only ever appended, so an index stays valid. It also enters the noise seed in
  // Render, so adding tracks in another order can change the sound.
  return static_cast<int>(tracks_.size()) - 1;
}

void Sequencer::SetTrackEcho(int track, float delaySteps, float feedback, float wet) {
  if (!ValidTrack(track)) return;
  Track& t = tracks_[track];
  t.echoSteps = std::max(0.0f, Finite(delaySteps, 0.0f));
  // Feedback stays below 1 so that the repeats die away.
  t.echoFeedback = std::clamp(Finite(feedback, 0.0f), 0.0f, 0.95f);
  t.echoWet = std::max(0.0f, Finite(wet, 0.0f));
}

void Sequencer::AddNote(int track, int step, float lengthSteps, float midi, float velocity) {
  if (!ValidTrack(track)) return;
  // Render turns the step into a frame offset, so a start outside the loop is refused here; only
  // tails may run past the end.
  if (step < 0 || step >= TotalSteps()) {
    Log::Warning("Sequencer: step ", step, " is outside the loop of ", TotalSteps(), " steps");
    return;
  }
  if (!std::isfinite(lengthSteps) || lengthSteps <= 0.0f || !std::isfinite(midi) ||
      !std::isfinite(velocity)) {
    Log::Warning("Sequencer: note at step ", step, " has a bad length, pitch or velocity");
    return;
  }
  // A length is capped at one whole loop.
  tracks_[track].notes.push_back({step, std::min(lengthSteps, static_cast<float>(TotalSteps())), midi,
                                  std::clamp(velocity, 0.0f, 2.0f)});
}

void Sequencer::AddChord(int track, int step, float lengthSteps, std::initializer_list<float> midiNotes,
                         float velocity) {
  for (float m : midiNotes) AddNote(track, step, lengthSteps, m, velocity);
}

// Reads one cell per step, wrapping round the pattern until the loop is full. With "X-x." step 0
// gets an accent two steps long, step 2 a hit, step 3 a rest, and step 4 starts over. A pattern
// that does not divide the loop evenly is cut off at the end.
void Sequencer::AddPattern(int track, std::string_view pattern, float midi) {
  if (!ValidTrack(track)) return;
  std::vector<char> cells;
  for (char c : pattern) {
    if (c == ' ' || c == '|') continue;
    cells.push_back(c);
  }
  if (cells.empty()) return;
  const int total = TotalSteps();
  Note* last = nullptr;
  std::vector<Note> added;
  // At most one note is added per step, so this reservation prevents reallocation and keeps `last`
  // pointing at a live note.
  added.reserve(static_cast<std::size_t>(total));
  for (int step = 0; step < total; ++step) {
    char c = cells[static_cast<std::size_t>(step) % cells.size()];
    float vel = c == 'X' ? 1.0f : c == 'x' ? 0.7f : c == 'o' ? 0.4f : 0.0f;
    if (vel > 0.0f) {
      added.push_back({step, 1.0f, midi, vel});
      last = &added.back();
    } else if (c == '-' && last) {
      // A hold carries across a repeat: in "-..X" the hit at step 3 is lengthened by the '-' at
      // step 4.
      last->lengthSteps += 1.0f;
    } else {
      // After a rest or an unknown character, a following '-' has nothing to hold and stays
      // silent.
      last = nullptr;
    }
  }
  auto& notes = tracks_[track].notes;
  notes.insert(notes.end(), added.begin(), added.end());
}

// Accepts a letter in either case, an optional '#' or 'b', an optional minus and exactly one
// octave digit. "Bb2" gives 11 - 1 = 10 semitones, then (2 + 1) * 12 + 10 = 46. Results outside 0
// to 127 are rejected, so "C-1" is 0 but "Cb-1" is not a note.
int Sequencer::ParseNoteName(std::string_view token) {
  if (token.size() < 2) return -1;
  static constexpr int kOffsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = token[0];
  if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'G') return -1;
  int semis = kOffsets[letter - 'A'];
  std::size_t i = 1;
  if (token[i] == '#') {
    ++semis;
    ++i;
  } else if (token[i] == 'b') {
    --semis;
    ++i;
  }
  bool negative = false;
  if (i < token.size() && token[i] == '-') {
    negative = true;
    ++i;
  }
  // The length test comes first, so token[i] is read only when one character is left.
  if (i + 1 != token.size() || token[i] < '0' || token[i] > '9') return -1;
  int octave = (token[i] - '0') * (negative ? -1 : 1);
  int midi = (octave + 1) * 12 + semis;
  return midi >= 0 && midi <= 127 ? midi : -1;
}

void Sequencer::AddMelody(int track, std::string_view melody, float velocity, int transpose) {
  if (!ValidTrack(track)) return;
  std::vector<std::string_view> tokens;
  std::size_t pos = 0;
  while (pos < melody.size()) {
    while (pos < melody.size() && melody[pos] == ' ') ++pos;
    std::size_t end = pos;
    while (end < melody.size() && melody[end] != ' ') ++end;
    if (end > pos) {
      std::string_view tok = melody.substr(pos, end - pos);
      // Only a bar line standing alone is dropped; one joined to a note makes the token unknown,
      // hence a rest.
      if (tok != "|") tokens.push_back(tok);
    }
    pos = end;
  }
  if (tokens.empty()) return;
  const int total = TotalSteps();
  std::vector<Note> added;
  added.reserve(static_cast<std::size_t>(total));
  bool holding = false;
  for (int step = 0; step < total; ++step) {
    std::string_view tok = tokens[static_cast<std::size_t>(step) % tokens.size()];
    if (tok == "-") {
      // `holding` is true only after a note has been added, so back() is never called on an empty
      // vector.
      if (holding) added.back().lengthSteps += 1.0f;
      continue;
    }
    int midi = ParseNoteName(tok);
    if (midi < 0) {
      if (tok != ".") Log::Warning("Sequencer: '", tok, "' is not a note; playing a rest");
      holding = false;
      continue;
    }
    added.push_back(
        {step, 1.0f, static_cast<float>(midi + transpose), std::clamp(Finite(velocity, 0.8f), 0.0f, 2.0f)});
    holding = true;
  }
  auto& notes = tracks_[track].notes;
  notes.insert(notes.end(), added.begin(), added.end());
}

AudioClip Sequencer::Render(std::string name, float peak) const {
  const std::size_t loopFrames = LoopFrames();
  AudioBuffer master(2, loopFrames);
  AudioBuffer scratch;
  const uint32_t baseSeed = SynthRandom::Hash(name);
  const double stepSeconds = StepSeconds();
  for (std::size_t ti = 0; ti < tracks_.size(); ++ti) {
    const Track& track = tracks_[ti];
    if (track.notes.empty()) continue;
    const bool echo = track.echoSteps > 0.0f && track.echoWet > 0.0f;
    AudioBuffer* target = &master;
    if (echo) {
      if (scratch.frames() != loopFrames) scratch = AudioBuffer(2, loopFrames);
      scratch.Clear();
      target = &scratch;
    }
    // Separate seeds per track keep the noise of two tracks with the same instrument and notes
    // from being identical.
    const uint32_t trackSeed = SynthRandom::Combine(baseSeed, static_cast<uint32_t>(ti));
    // Like a sampler, a track plays the same voice for the same pitch, length and velocity, so
    // repeated bars cost one render per distinct note, not one per hit.
    std::map<std::tuple<float, float, float>, std::vector<float>> voices;
    float left = 1.0f, right = 1.0f;
    Instrument::PanGains(track.pan, left, right);
    for (const Note& n : track.notes) {
      // Gain and pan are fixed per track, so these three values are enough to identify a voice.
      auto key = std::make_tuple(n.midi, n.lengthSteps, n.velocity);
      auto it = voices.find(key);
      if (it == voices.end()) {
        uint32_t seed = SynthRandom::Combine(
            trackSeed, SynthRandom::Combine(FloatBits(n.midi), FloatBits(n.lengthSteps)));
        seed = SynthRandom::Combine(seed, FloatBits(n.velocity));
        it = voices.emplace(key, std::vector<float>()).first;
        float gate = static_cast<float>(n.lengthSteps * stepSeconds);
        track.instrument.RenderNote(Instrument::MidiToHz(n.midi), gate, n.velocity * track.gain, seed,
                                    it->second);
      }
      // The final flag wraps tails that pass the loop end back to its start.
      target->MixMono(it->second.data(), it->second.size(), static_cast<std::size_t>(n.step) * framesPerStep_,
                      left, right, true);
    }
    if (echo) {
      scratch.Echo(static_cast<float>(track.echoSteps * stepSeconds), track.echoFeedback, track.echoWet,
                   true);
      master.Mix(scratch, 0, 1.0f, true);
    }
  }
  float limit = std::clamp(Finite(peak, 0.89f), 0.01f, 1.0f);
  float peakNow = master.Peak();
  // Scales down only: a peak of 1.78 with a limit of 0.89 halves the mix, while a silent mix skips
  // the division.
  if (peakNow > limit) master.ApplyGain(limit / peakNow);
  return master.ToClip(std::move(name), true);
}

}  // namespace engine::audio
