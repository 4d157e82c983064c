#pragma once
// One cell of an ability reel. Its picture is an icon drawn from a few vector shapes, each laid
// at an offset in a 150 x 150 cell.

#include <vector>

#include "engine/render/ShapeDesc.h"
#include "engine/runtime/Math.h"

namespace game {

struct IconLayer {
  engine::render::ShapeDesc shape;  // sizes in canvas units
  engine::runtime::Vec2 position;   // of the shape's centre, from the cell's centre
};

using SlotSprite = std::vector<IconLayer>;

struct SlotData {
  SlotSprite sprite;
};

}  // namespace game
