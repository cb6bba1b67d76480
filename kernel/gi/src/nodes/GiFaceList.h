// Walking shell face lists: a count (negative for a hole of the face
// before) followed by that many vertex indices, per loop.
#pragma once

#include <cstdint>

/// The number of vertex indices of a loop of count `count`, wide enough
/// for the most negative count.
inline std::int64_t zagiFaceListLoopSize(std::int32_t count) { return count < 0 ? -std::int64_t(count) : count; }

/// The loops that start a face (positive counts); holes carry no face data.
/// The walk stops at a loop that runs past the end of the list.
inline std::uint32_t zagiFaceListFaceCount(std::int32_t faceListSize, const std::int32_t* faceList) {
  std::uint32_t faces = 0;
  for (std::int64_t i = 0; i < faceListSize;) {
    const std::int64_t k = zagiFaceListLoopSize(faceList[i]);
    if (k > faceListSize - i - 1) break;
    if (faceList[i] > 0) ++faces;
    i += k + 1;
  }
  return faces;
}
