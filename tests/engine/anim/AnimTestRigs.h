#pragma once
// Small rigs written inline so each test shows the numbers it checks against.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/SkeletonJson.h"

namespace engine::anim::testing {

inline std::shared_ptr<SkeletonData> ReadRig(const std::string& text) {
  std::string error;
  auto data = SkeletonJson::ReadString(text, "inline.json", &error);
  EXPECT_TRUE(data) << error;
  return data;
}

// root -> hip (x 0, y 1) -> arm (x 0.5, rotation 90, length 1) -> hand (x 1)
// Animations:
//   "raise": arm rotate 0 -> 90 over 1 s (linear)
//   "walk" (1 s): hip translate x 0 -> 2, hand scale, event "step" at 0.25 and 0.75
//   "shoot" (0.5 s): arm rotate to -45 (held), slot "gun" colour red -> clear, attachment swap
inline const char* kArmRig = R"({
  "bones": [
    {"name": "hand", "parent": "arm", "x": 1},
    {"name": "root"},
    {"name": "hip", "parent": "root", "y": 1},
    {"name": "arm", "parent": "hip", "x": 0.5, "rotation": 90, "length": 1}
  ],
  "slots": [
    {"name": "body", "bone": "hip", "attachment": "body"},
    {"name": "gun", "bone": "hand", "attachment": "gun"}
  ],
  "skins": {
    "default": {"body": {"body": {"type": "box", "width": 1, "height": 2, "fill": "336699"}},
                "gun": {"flash": {"type": "ellipse", "width": 0.2, "height": 0.2}}},
    "Gun/AK": {"gun": {"gun": {"type": "box", "width": 0.8, "height": 0.2, "fill": "222222"}}},
    "Gun/Bizon": {"gun": {"gun": {"type": "box", "width": 0.6, "height": 0.3, "fill": "444444"}}},
    "Skin/Red": {"body": {"body": {"type": "box", "width": 1, "height": 2, "fill": "cc2222"}}}
  },
  "events": {"step": {"int": 1, "string": "dust"}, "fire": {}},
  "animations": {
    "raise": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "walk": {
      "bones": {
        "hip": {"translate": [{"time": 0, "x": 0}, {"time": 1, "x": 2}]},
        "hand": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 3, "y": 1}]}
      },
      "events": [{"time": 0.75, "name": "step", "int": 2}, {"time": 0.25, "name": "step"}]
    },
    "shoot": {
      "duration": 0.5,
      "bones": {"arm": {"rotate": [{"time": 0, "angle": -135}]}},
      "slots": {"gun": {"color": [{"time": 0, "color": "ff0000ff"}, {"time": 0.5, "color": "ff000000"}],
                        "attachment": [{"time": 0, "name": "flash"}, {"time": 0.25, "name": "gun"}]}},
      "events": [{"time": 0.1, "name": "fire"}]
    }
  }
})";

}  // namespace engine::anim::testing
