// Looks at rigs the way the game draws them: poses a rig with the engine's animation state and
// draws it headless with the skeleton renderer into a 1920x1080 PNG contact sheet.
//
//   rigpreview RIG.json OUT.png [--skin A+B] [--anims X,Y+Z,...] [--frames N] [--ppu N] [--bg RRGGBB]
//       one row per animation ("Y+Z" lays Z on track 1 over Y on track 0), N frames across
//       its duration
//   rigpreview RIG.json OUT.png --skins A+B,C+D,... [--anims X | --anims X1,X2,...] [--time T]
//       one cell per skin combination, all in one pose or each in its own animation
//   rigpreview --lineup OUT.png PPU RIG.json:ANIM:T[:SKIN]...
//       several rigs side by side on one ground line at one scale (PPU 108 is the game's
//       camera at 1080 lines), to judge sizes and readability together
//   rigpreview --verify RIG.json...   load every rig with the engine's loader
//   rigpreview --list RIG.json        what the loader read: skins, animations, events
//   rigpreview --bones RIG.json ANIM@T...   every bone's skeleton-space position and angle per pose
//
// Errors are one line on stderr and a non-zero exit.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonJson.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/Renderer.h"

namespace {

using engine::anim::AnimationState;
using engine::anim::Skeleton;
using engine::anim::SkeletonData;
using engine::anim::SkeletonJson;
using engine::anim::Skin;
using engine::runtime::Affine2;
using engine::runtime::Color;

// Empty pieces are dropped, so "A++B" gives A and B, and an empty string gives an empty list.
// After the last piece `start` is one past the size, which ends the loop.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find(sep, start);
    if (end == std::string::npos) end = s.size();
    if (end > start) out.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Accepts a number only when the whole string is used up and it lies in lo..hi, both ends
// included; "12px" stops at 'p' and is refused, as are NaN and infinity. `*out` keeps its old
// value on failure.
bool ParseNumber(const std::string& s, double lo, double hi, double* out) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// `frames` matters only for the sheet with one row per animation, `time` only for the one with a
// cell per skin combination.
struct Options {
  std::string rig, out;
  std::vector<std::string> skins;  // each "A+B"
  std::vector<std::string> anims;  // each "X" or "X+Y"
  int frames = 6;
  double ppu = 0;  // 0 fits the cell
  double time = 0;
  Color background = Color::Hex(0x9cc3d6);
};

// Returns the exit status, so a caller can report and leave in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "rigpreview: %s\n", message.c_str());
  return 1;
}

// Null means the reason is already on stderr, so callers return 1 without a second message.
std::shared_ptr<const SkeletonData> LoadRig(const std::string& path) {
  std::string error;
  auto data = SkeletonJson::ReadFile(path, &error);
  if (!data) std::fprintf(stderr, "rigpreview: %s\n", error.c_str());
  return data;
}

// Carries on past a rig that fails to load, so one run reports on every file; a single failure
// still makes the exit status 1.
int Verify(const std::vector<std::string>& paths) {
  int failures = 0;
  for (const std::string& path : paths) {
    auto data = LoadRig(path);
    if (!data) {
      ++failures;
      continue;
    }
    std::printf("ok %s: %zu bones, %zu slots, %zu skins, %zu animations\n", data->name().c_str(),
                data->bones().size(), data->slots().size(), data->skins().size(), data->animations().size());
  }
  return failures == 0 ? 0 : 1;
}

// Fields are separated by tabs. Each animation's events follow its duration on the same line as
// name@seconds.
int List(const std::string& path) {
  auto data = LoadRig(path);
  if (!data) return 1;
  for (const auto& bone : data->bones()) std::printf("bone\t%s\n", bone.name.c_str());
  for (const auto& skin : data->skins()) std::printf("skin\t%s\n", skin->name().c_str());
  for (const auto& anim : data->animations()) {
    std::printf("animation\t%s\t%.4f", anim->name().c_str(), anim->duration());
    for (const auto& e : anim->events()) std::printf("\t%s@%.4f", e.data->name.c_str(), e.time);
    std::printf("\n");
  }
  return 0;
}

// Declared ahead because Bones uses it before its definition.
bool Pose(const std::shared_ptr<const SkeletonData>& data, Skeleton& skeleton, const std::string& combo,
          float t);

// Prints every bone for each pose "ANIM@T", one rig load for all of them.
int Bones(const std::string& path, const std::vector<std::string>& requests) {
  auto data = LoadRig(path);
  if (!data) return 1;
  for (const std::string& combo : requests) {
    size_t at = combo.rfind('@');
    double t = 0;
    if (at == std::string::npos || !ParseNumber(combo.substr(at + 1), 0, 1000, &t))
      return Fail("pose '" + combo + "' must be ANIMATION@SECONDS");
    // A new skeleton per request keeps one pose from leaking into the next; only the loaded rig
    // data is shared.
    Skeleton skeleton(data);
    if (!Pose(data, skeleton, combo.substr(0, at), static_cast<float>(t))) return 1;
    std::printf("pose\t%s\n", combo.c_str());
    for (const auto& bone : skeleton.bones()) {
      auto p = bone.worldPosition();
      std::printf("bone\t%s\t%.5f\t%.5f\t%.3f\n", bone.data().name.c_str(), p.x, p.y, bone.worldRotation());
    }
  }
  return 0;
}

// The combined skin the game builds: every named rig skin added in order.
bool Dress(const SkeletonData& data, const std::string& combo, Skin* out) {
  *out = Skin("custom");
  // An empty combination adds nothing and succeeds. `*out` has been overwritten by now, so after a
  // false return it holds only the skins added before the unknown name.
  for (const std::string& name : Split(combo, '+')) {
    const Skin* s = data.FindSkin(name);
    if (!s) {
      std::fprintf(stderr, "rigpreview: rig has no skin '%s'\n", name.c_str());
      return false;
    }
    out->AddSkin(*s);
  }
  return true;
}

// The longest of the layered animations, so 0.8 s on track 0 with 1.2 s on track 1 gives 1.2.
// Unknown names count as zero here; Pose reports them later.
float Duration(const SkeletonData& data, const std::string& combo) {
  float d = 0;
  for (const std::string& name : Split(combo, '+'))
    if (const auto* a = data.FindAnimation(name)) d = std::max(d, a->duration());
  return d;
}

// Poses `skeleton` at time t of the animations ("X" or "X+Y" on tracks 0 and 1).
bool Pose(const std::shared_ptr<const SkeletonData>& data, Skeleton& skeleton, const std::string& combo,
          float t) {
  // The state starts anew on every call and is moved to `t` in one step, so a pose depends only on
  // its arguments and cells can be drawn in any order.
  AnimationState state(data);
  std::vector<std::string> tracks = Split(combo, '+');
  for (size_t i = 0; i < tracks.size(); ++i) {
    // Checked before the skeleton is touched, so on failure it is left as it was.
    if (!data->FindAnimation(tracks[i])) {
      std::fprintf(stderr, "rigpreview: rig has no animation '%s'\n", tracks[i].c_str());
      return false;
    }
    state.SetAnimation(static_cast<int>(i), tracks[i], false);
  }
  state.Update(t);
  // The reset must come before Apply, or it would wipe out the animated pose. World transforms
  // come last because they are worked out from the bones' local values, and both Bones and the
  // drawing need them up to date.
  skeleton.SetToSetupPose();
  state.Apply(skeleton);
  skeleton.UpdateWorldTransform();
  return true;
}

// An empty `skin` leaves the skeleton without one set, and an empty `anim` skips Pose.
struct Cell {
  std::string skin, anim, label;
  float time;
};

// Lists the cells first, then draws them row by row in list order. An unknown skin or animation
// shows up only while drawing, but the PNG is saved after the last cell, so a failed run writes no
// sheet.
int Sheet(const Options& o) {
  auto data = LoadRig(o.rig);
  if (!data) return 1;
  std::vector<Cell> cells;
  int cols = 1, rows = 1;
  if (o.skins.size() > 1) {
    // One animation for all, or one per skin combination.
    bool paired = o.anims.size() == o.skins.size();
    // Picks columns so that cells on the 16:9 sheet come out roughly square. Five combinations
    // give sqrt(5 * 16 / 9) = 2.98, so 3 columns, and (5 + 2) / 3 = 2 rows of 640 x 540 cells.
    cols = static_cast<int>(std::ceil(std::sqrt(o.skins.size() * 16.0 / 9.0)));
    rows = static_cast<int>((o.skins.size() + cols - 1) / cols);
    for (size_t i = 0; i < o.skins.size(); ++i) {
      // Animations pair with skins only when the counts are equal; otherwise the first one serves
      // every cell, or none if the list is empty.
      std::string anim = paired ? o.anims[i] : o.anims.empty() ? std::string() : o.anims[0];
      cells.push_back({o.skins[i], anim, o.skins[i], static_cast<float>(o.time)});
    }
  } else {
    std::string skin = o.skins.empty() ? std::string() : o.skins[0];
    std::vector<std::string> anims = o.anims;
    if (anims.empty())
      for (const auto& a : data->animations()) anims.push_back(a->name());
    rows = static_cast<int>(anims.size());
    cols = o.frames;
    for (const std::string& a : anims) {
      float d = Duration(*data, a);
      for (int i = 0; i < cols; ++i) {
        // The first frame is at 0 and the last at the full duration: 6 frames of a 1.5 s animation
        // are 0.3 s apart. A single column would divide by zero, so it shows time 0.
        float t = cols > 1 ? d * static_cast<float>(i) / static_cast<float>(cols - 1) : 0.0f;
        char label[256];
        // Only the first cell of a row carries the animation's name; the others show just the
        // time.
        std::snprintf(label, sizeof label, "%s  %.2fs", i == 0 ? a.c_str() : "", t);
        cells.push_back({skin, a, label, t});
      }
    }
  }
  // Without --anims each animation takes a row, so a rig with more than 40 of them needs a
  // selection.
  if (rows > 40 || cols > 40) return Fail("too many cells for one sheet (at most 40 x 40)");

  engine::render::Renderer renderer;
  std::string error;
  if (!renderer.Init({.headless = true}, &error)) return Fail(error);
  engine::render::GlyphCache glyphs;
  engine::render::Font* font = glyphs.GetFont(engine::render::GlyphCache::kBoldFace, 16, 2);

  const float cellW = 1920.0f / static_cast<float>(cols), cellH = 1080.0f / static_cast<float>(rows);
  // Unless a scale is given, a cell must fit 2.4 units in height and 1.9 in width. With 6 columns
  // and 4 rows a cell is 320 x 270, so the scale is min(112.5, 168.4) = 112.5.
  const float ppu = o.ppu > 0 ? static_cast<float>(o.ppu) : std::min(cellH / 2.4f, cellW / 1.9f);
  renderer.BeginFrame(o.background);
  auto& batch = renderer.batch();
  engine::render::DrawKey flat;
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& c = cells[i];
    float x0 = cellW * static_cast<float>(i % cols), y0 = cellH * static_cast<float>(i / cols);
    // Column plus row alternates between odd and even, so neighbouring cells differ in shade and
    // their edges stay visible.
    Color shade = ((i % cols) + (i / cols)) % 2 ? Color::Hex(0x8fb6ca) : Color::Hex(0x97bed1);
    batch.DrawFilledRect(flat, {x0, y0, cellW, cellH}, shade);
    float groundY = y0 + cellH * 0.86f;
    batch.DrawFilledRect(flat, {x0, groundY, cellW, 2}, Color::Hex(0x6a8fa3));
    Skeleton skeleton(data);
    if (!c.skin.empty()) {
      Skin skin;
      if (!Dress(*data, c.skin, &skin)) return 1;
      skeleton.SetSkin(skin);
    }
    if (!c.anim.empty() && !Pose(data, skeleton, c.anim, c.time)) return 1;
    // Pose normally does this; without an animation it has to happen here before drawing.
    if (c.anim.empty()) skeleton.UpdateWorldTransform();
    // The vertical scale is negative because rig y points up and screen y down. The rig's origin
    // lands on the ground line, slightly left of the cell's middle.
    Affine2 toScreen{ppu, 0, 0, -ppu, x0 + cellW * 0.45f, groundY};
    engine::anim::SkeletonRenderer::Draw(skeleton, toScreen, batch, {});
    if (font) {
      engine::render::TextStyle style;
      style.color = Color::White();
      style.outlineColor = Color::Hex(0x1c1a26);
      font->Draw(batch, c.label, {x0 + 6, y0 + 4}, style, flat);
    }
  }
  if (!renderer.SaveScreenshot(o.out, &error)) return Fail(error);
  std::printf("wrote %s (%d x %d cells, %.0f px per unit)\n", o.out.c_str(), cols, rows, ppu);
  return 0;
}

// Every entry shares one scale and one ground height, which is what makes sizes comparable. A bad
// entry ends the run before the PNG is saved.
int Lineup(const std::string& out, const std::string& ppuText, const std::vector<std::string>& entries) {
  double ppu = 0;
  if (!ParseNumber(ppuText, 1, 2000, &ppu)) return Fail("--lineup needs pixels per unit from 1 to 2000");
  engine::render::Renderer renderer;
  std::string error;
  if (!renderer.Init({.headless = true}, &error)) return Fail(error);
  renderer.BeginFrame(Color::Hex(0x9cc3d6));
  auto& batch = renderer.batch();
  engine::render::DrawKey flat;
  const float groundY = 1080.0f * 0.8f;
  batch.DrawFilledRect(flat, {0, groundY, 1920, 1080 - groundY}, Color::Hex(0x7d9c6a));
  // One more gap than there are rigs keeps both ends off the border: three rigs stand at x = 480,
  // 960 and 1440.
  const float step = 1920.0f / static_cast<float>(entries.size() + 1);
  for (size_t i = 0; i < entries.size(); ++i) {
    // Split drops empty fields, so "a.json::0.5" yields two pieces and is refused. A ':' inside
    // the path would also be taken as a separator.
    std::vector<std::string> f = Split(entries[i], ':');
    double t = 0;
    if (f.size() < 3 || !ParseNumber(f[2], 0, 1000, &t))
      return Fail("lineup entry '" + entries[i] + "' must be RIG.json:ANIM:T[:SKIN]");
    auto data = LoadRig(f[0]);
    if (!data) return 1;
    Skeleton skeleton(data);
    if (f.size() > 3) {
      Skin skin;
      if (!Dress(*data, f[3], &skin)) return 1;
      skeleton.SetSkin(skin);
    }
    if (!Pose(data, skeleton, f[1], static_cast<float>(t))) return 1;
    float p = static_cast<float>(ppu);
    // Origins sit 20 px below the strip's top edge, at y = 884, so the rigs stand on the ground
    // rather than on its rim.
    Affine2 toScreen{p, 0, 0, -p, step * static_cast<float>(i + 1), groundY + 20};
    engine::anim::SkeletonRenderer::Draw(skeleton, toScreen, batch, {});
  }
  if (!renderer.SaveScreenshot(out, &error)) return Fail(error);
  std::printf("wrote %s\n", out.c_str());
  return 0;
}

}  // namespace

// The mode switches count only as the first argument. Anything else is a sheet, whose options and
// two paths may come in any order.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty())
    return Fail("usage: rigpreview RIG.json OUT.png [options] | --verify RIG.json... | --list RIG.json");
  if (args[0] == "--verify") {
    if (args.size() < 2) return Fail("--verify needs rig files");
    return Verify({args.begin() + 1, args.end()});
  }
  if (args[0] == "--lineup") {
    if (args.size() < 4) return Fail("--lineup needs OUT.png, PPU and rig entries");
    return Lineup(args[1], args[2], {args.begin() + 3, args.end()});
  }
  if (args[0] == "--bones") {
    if (args.size() < 3) return Fail("--bones needs a rig file and poses ANIMATION@SECONDS");
    return Bones(args[1], {args.begin() + 2, args.end()});
  }
  if (args[0] == "--list") {
    if (args.size() != 2) return Fail("--list needs one rig file");
    return List(args[1]);
  }
  Options o;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the following argument and moves `i` past it, so the loop does not read the value as
    // an option or a path. False when nothing follows.
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) return false;
      *out = args[++i];
      return true;
    };
    std::string v;
    double n = 0;
    if (a == "--skin" || a == "--skins") {
      if (!value(&v)) return Fail(a + " needs a value");
      // Only commas are split here; the '+' stays inside each entry for Dress.
      o.skins = Split(v, ',');
    } else if (a == "--anims" || a == "--anim") {
      if (!value(&v)) return Fail(a + " needs a value");
      o.anims = Split(v, ',');
    } else if (a == "--frames") {
      if (!value(&v) || !ParseNumber(v, 1, 40, &n)) return Fail("--frames needs a count from 1 to 40");
      // A fraction is cut off, so "2.9" means 2 frames.
      o.frames = static_cast<int>(n);
    } else if (a == "--ppu") {
      if (!value(&v) || !ParseNumber(v, 1, 2000, &n))
        return Fail("--ppu needs pixels per unit from 1 to 2000");
      o.ppu = n;
    } else if (a == "--time") {
      if (!value(&v) || !ParseNumber(v, 0, 1000, &n)) return Fail("--time needs seconds from 0 to 1000");
      o.time = n;
    } else if (a == "--bg") {
      // Six hex digits are required up front, so strtoul cannot meet a sign, a prefix or stray
      // text.
      if (!value(&v) || v.size() != 6 || v.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return Fail("--bg needs a colour RRGGBB");
      o.background = Color::Hex(static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 16)));
    } else if (!a.empty() && a[0] == '-') {
      return Fail("unknown option " + a);
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) return Fail("need a rig file and an output PNG");
  o.rig = positional[0];
  o.out = positional[1];
  return Sheet(o);
}
