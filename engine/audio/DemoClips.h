#pragma once
// A few sample clips for the engine demo and for trying the synthesiser out by ear:
// "Demo/Coin" (two-note chime), "Demo/Click" (UI tap), "Demo/Loop" (two-bar music loop).

namespace engine::audio {

inline constexpr const char* kDemoCoin = "Demo/Coin";
inline constexpr const char* kDemoClick = "Demo/Click";
inline constexpr const char* kDemoLoop = "Demo/Loop";

// Registers the demo generators with ClipLibrary (idempotent).
void RegisterDemoClips();

}  // namespace engine::audio
