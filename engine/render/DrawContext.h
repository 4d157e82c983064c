#pragma once
// What a drawable needs to draw itself in the world pass.

#include "engine/render/CameraView.h"
#include "engine/render/SpriteBatch.h"

namespace engine::render {

struct DrawContext {
  SpriteBatch& batch;
  CameraView view;
  runtime::Affine2 worldToScreen;
};

}  // namespace engine::render
