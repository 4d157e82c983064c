#pragma once
// Step sequencer for music loops. Time is a grid of steps (default 16ths in 4/4); each step is a
// whole number of samples, so the loop is an exact number of bars. Every note's tail that runs
// past the loop end wraps onto the start, and track echoes run in their steady state, so the
// rendered loop repeats without a click.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Instrument.h"

namespace engine::audio {

class Sequencer {
 public:
  struct Note {
    int step = 0;
    float lengthSteps = 1.0f;
    float midi = 60.0f;
    float velocity = 1.0f;
  };
  struct Track {
    Instrument instrument;
    float gain = 1.0f;
    float pan = 0.0f;
    float echoSteps = 0.0f;  // 0 = no echo
    float echoFeedback = 0.0f;
    float echoWet = 0.0f;
    std::vector<Note> notes;
  };

  Sequencer(float bpm, int bars, int beatsPerBar = 4, int stepsPerBeat = 4);

  float bpm() const { return bpm_; }
  int bars() const { return bars_; }
  int stepsPerBar() const { return beatsPerBar_ * stepsPerBeat_; }
  int TotalSteps() const { return bars_ * stepsPerBar(); }
  std::size_t FramesPerStep() const { return framesPerStep_; }
  std::size_t LoopFrames() const { return framesPerStep_ * static_cast<std::size_t>(TotalSteps()); }
  double StepSeconds() const;

  // Returns the track index.
  int AddTrack(const Instrument& instrument, float gain = 1.0f, float pan = 0.0f);
  // Feedback echo on one track, the delay in steps (3 = a dotted eighth at 16th steps).
  void SetTrackEcho(int track, float delaySteps, float feedback, float wet);

  void AddNote(int track, int step, float lengthSteps, float midi, float velocity = 1.0f);
  void AddChord(int track, int step, float lengthSteps, std::initializer_list<float> midiNotes,
                float velocity = 1.0f);
  // Hit pattern, one character a step, repeated to fill the loop: 'X' accent, 'x' hit (0.7),
  // 'o' ghost (0.4), '-' holds the previous hit one more step, '.' rest; spaces and '|' are ignored.
  void AddPattern(int track, std::string_view pattern, float midi);
  // Melody, one token a step separated by spaces, repeated to fill the loop: a note name with
  // octave (C4, F#3, Bb2), '-' holds the previous note, '.' rest, '|' ignored. Notes are played
  // at `velocity`; unknown tokens are rests.
  void AddMelody(int track, std::string_view melody, float velocity = 0.8f, int transpose = 0);

  const std::vector<Track>& tracks() const { return tracks_; }

  // Renders the loop as a stereo clip; the seed comes from `name`, so a name always gives the
  // same samples. The mix is scaled down only if it would exceed `peak`.
  AudioClip Render(std::string name, float peak = 0.89f) const;

  // "C4" -> 60, "F#3" -> 54, "Bb2" -> 46; -1 when the token is not a note.
  static int ParseNoteName(std::string_view token);

 private:
  bool ValidTrack(int track) const;

  float bpm_;
  int bars_;
  int beatsPerBar_;
  int stepsPerBeat_;
  std::size_t framesPerStep_;
  std::vector<Track> tracks_;
};

}  // namespace engine::audio
