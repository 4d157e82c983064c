#pragma once
// Reads rig files (assets/rigs/<name>.json) into SkeletonData, validating as it goes: a missing
// member, an unknown bone, slot, attachment or event, a cycle in the bone tree, a bad number or
// colour rejects the whole file with one error line that names it.
//
// Format (members not listed as required are optional):
//   bones:  [{name*, parent, x, y, rotation, scaleX, scaleY, length}]   (any order, no cycles)
//   slots:  [{name*, bone*, attachment, color}]                          (draw order)
//   skins:  {skin: {slot: {attachmentName: attachment}}}
//     attachment: {type*: box|ellipse|polygon|stroke|region|gauge, x, y, rotation, scaleX, scaleY,
//                  width, height, radius, points: [x, y, ...], strokeWidth, fill, outline,
//                  outlineWidth, texture, rect: [x, y, w, h], background}
//   events: {name: {int, float, string}}
//   animations: {name: {duration,
//     bones: {bone: {rotate: [{time*, angle, curve}], translate|scale: [{time*, x, y, curve}]}},
//     slots: {slot: {color: [{time*, color, curve}], attachment: [{time*, name}]}},
//     events: [{time*, name*, int, float, string}]}}
//   colours: "RRGGBB" or "RRGGBBAA"; curve: "linear" | "stepped" | [cx1, cy1, cx2, cy2].

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/SkeletonData.h"

namespace engine::anim {

class SkeletonJson {
 public:
  // nullptr on failure, with `*error` set to "<source>: <what is wrong>".
  static std::shared_ptr<SkeletonData> ReadFile(const std::string& path, std::string* error = nullptr);
  static std::shared_ptr<SkeletonData> ReadString(std::string_view text, const std::string& source,
                                                  std::string* error = nullptr);

  // A rig by name, <assets>/rigs/<rigName>.json under io::Resources' assets root, loaded once
  // and shared. Failures are logged once per name and give nullptr. ClearCache after changing
  // the roots.
  static std::shared_ptr<const SkeletonData> Load(std::string_view rigName);
  static void ClearCache();
};

}  // namespace engine::anim
