// Walking shell face lists: a count (negative for a hole of the face
// before) followed by that many vertex indices, per loop.
#pragma once

#include <cstdint>

/// The loops that start a face (positive counts); holes carry no face data.
inline std::uint32_t zagiFaceListFaceCount(std::int32_t faceListSize, const std::int32_t* faceList) {
  std::uint32_t faces = 0;
  for (std::int32_t i = 0; i < faceListSize;) {
    const std::int32_t count = faceList[i];
    if (count > 0) ++faces;
    i += (count < 0 ? -count : count) + 1;
  }
  return faces;
}
