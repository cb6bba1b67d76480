// The clip engine's shapes of one stage of the staged clipper.
#pragma once

#include <vector>

#include "gi/clip/GiOrthoClipperExHelpers.h"
#include "gi/clip/GiOrthoClipperExImpl.h"

/// The stage as the engine holds it: its plane shapes linked in order, its
/// polygon shape (when it has contours) and the front and back marks.
struct ZaGiOrthoClipperExImpl::EngineStage {
  ExClip::ClipStage stage;
  std::vector<ExClip::ClipShapeLink> planeLinks;
  ExClip::ClipShapeLink polyLink;
  bool active = true;
};
