/*
 * Keeps one process-wide list of layer names and converts between names and offsets from
 * "Default", looked up afresh at each call, so a value kept across SetLayers or Reset may then
 * mean another layer.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

namespace engine::render {

namespace {
const std::vector<std::string> kDefaults = {"Background", "Default", "Foreground", "Effect", "Mask"};
std::vector<std::string>& List() {
  static std::vector<std::string> list = kDefaults;
  return list;
}
int DefaultIndex() {
  auto& l = List();
  return static_cast<int>(std::find(l.begin(), l.end(), "Default") - l.begin());
}
}  // namespace

const std::vector<std::string>& SortingLayer::layers() {
  return List();
}

void SortingLayer::SetLayers(std::vector<std::string> names) {
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  List() = std::move(names);
}

int SortingLayer::ValueOf(std::string_view name) {
  auto& l = List();
  auto it = std::find(l.begin(), l.end(), name);
  if (it == l.end()) return 0;
  // With the default list, "Background" gives 0 - 1 = -1 and "Mask" gives 4 - 1 = 3.
  return static_cast<int>(it - l.begin()) - DefaultIndex();
}

std::string_view SortingLayer::NameOf(int value) {
  auto& l = List();
  int index = value + DefaultIndex();
  if (index < 0 || index >= static_cast<int>(l.size())) return "Default";
  // The view refers to the list's own string, so use it before the list is replaced.
  return l[static_cast<size_t>(index)];
}

void SortingLayer::Reset() {
  List() = kDefaults;
}

}  // namespace engine::render
