// The connectivity of a W3D shell: the edgebreaker data that its Shell
// opcode carries, decoded into triangles over the shell's points.
//
//   u8 scheme (2), u8 table scheme (0), u8 points scheme, u8 normals scheme
//   i32 ops length, i32 table length, i32 points length, i32 point count,
//   i32 normals length
//   ops: one byte per triangle, C 0, L 1, E 2, R 3, S 4; padded to 4 bytes
//   table: i32 flags (0x80; 0x08: dummy vertices that close holes; 0x10:
//   pairs of vertices that are one), the count of each list present, the
//   lists' numbers in that order, then three i32
//   points: quantised positions (the plain ones follow the data)
//
// A traversal starts on a loop of boundary positions (the mesh's boundary,
// or a cut through a closed mesh); C adds a vertex, L and R close a
// triangle against the loop's neighbour, S splits the loop at the vertex
// that its first branch needs, E closes a loop of three. Vertices are
// numbered as the walk meets them; without the pairs' later numbers and the
// dummies, the numbers are the points' own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace KV_DWF_IMPORT {

using W3dTriangle = std::array<std::int32_t, 3>;

/// The triangles (counter-clockwise seen from outside) of the data, as
/// indices below `pointCount`. False, with the reason in `why`, for data
/// of a scheme or table it does not know, or that is damaged or does not
/// give exactly `pointCount` vertices; the work is bounded by the data's
/// size.
bool decodeEdgebreaker(const std::uint8_t* data, std::size_t size, std::size_t pointCount,
                       std::vector<W3dTriangle>& triangles, std::string& why);

/// The point count the header of the data gives; -1 when it has none.
std::int64_t edgebreakerPointCount(const std::uint8_t* data, std::size_t size);

}  // namespace KV_DWF_IMPORT
