// The three constant tables of group-code kinds, built once at compile time
// from their code ranges.
#include "database/object/ZaDxfCode.h"

#include <array>
#include <cstdint>

namespace {
using T = ZaDxfCode::Type;

/// One row of a range table: every code from `first` to `last` has `kind`.
struct Range {
  int first;
  int last;
  T kind;
};

// Turns the ranges into one byte per code, with the code kFirst at index 0. With kFirst 999, the
// row for 1010 to 1013 fills indexes 11 to 14.
template <int kFirst, int kCount, std::size_t N>
constexpr std::array<std::uint8_t, kCount> buildMap(const Range (&ranges)[N]) {
  // Zero-filled first, so a code that no row covers, such as 80, keeps the value 0.
  std::array<std::uint8_t, kCount> map{};
  for (const Range& r : ranges)
    for (int code = r.first; code <= r.last; ++code) map[code - kFirst] = std::uint8_t(r.kind);
  return map;
}

constexpr Range kTypeRanges[] = {
    {-4, -4, T::kKindString},           {-2, -2, T::kKindHardPointerId},   {-1, -1, T::kKindSoftPointerId},
    {0, 4, T::kKindString},             {5, 5, T::kKindHandle},            {6, 8, T::kKindName},
    {9, 9, T::kKindString},             {10, 19, T::kKindPoint},           {20, 49, T::kKindReal},
    {50, 59, T::kKindAngle},            {60, 79, T::kKindInt16},           {90, 99, T::kKindInt32},
    {100, 102, T::kKindString},         {105, 105, T::kKindHandle},        {110, 119, T::kKindPoint},
    {120, 149, T::kKindReal},           {160, 169, T::kKindInt64},         {170, 179, T::kKindInt16},
    {210, 219, T::kKindPoint},          {220, 220, T::kKindReal},          {221, 223, T::kKindPoint},
    {230, 230, T::kKindReal},           {231, 233, T::kKindPoint},         {270, 279, T::kKindInt16},
    {280, 289, T::kKindInt8},           {290, 299, T::kKindBool},          {300, 309, T::kKindString},
    {310, 319, T::kKindBinaryChunk},    {320, 329, T::kKindObjectId},      {330, 339, T::kKindSoftPointerId},
    {340, 349, T::kKindHardPointerId},  {350, 359, T::kKindSoftOwnershipId}, {360, 369, T::kKindHardOwnershipId},
    {370, 389, T::kKindInt16},          {390, 399, T::kKindObjectId},      {400, 409, T::kKindInt16},
    {410, 419, T::kKindString},         {420, 429, T::kKindInt32},         {430, 439, T::kKindString},
    {440, 459, T::kKindInt32},          {460, 469, T::kKindReal},          {470, 479, T::kKindString},
};

constexpr Range kXdRanges[] = {
    {999, 1002, T::kKindString}, {1003, 1003, T::kKindLayerName}, {1004, 1004, T::kKindBinaryChunk},
    {1005, 1005, T::kKindHandle}, {1010, 1013, T::kKindPoint},    {1020, 1023, T::kKindReal},
    {1030, 1033, T::kKindReal},   {1040, 1042, T::kKindReal},     {1070, 1070, T::kKindInt16},
    {1071, 1071, T::kKindInt32},
};

constexpr Range kRtRanges[] = {
    {5001, 5001, T::kKindReal},  {5002, 5002, T::kKindPoint},  {5003, 5003, T::kKindInt16},
    {5004, 5004, T::kKindAngle}, {5005, 5005, T::kKindString}, {5006, 5006, T::kKindHardPointerId},
    {5008, 5008, T::kKindAngle}, {5009, 5009, T::kKindPoint},  {5010, 5010, T::kKindInt32},
    {5020, 5020, T::kKindString},
};

// The window runs from kFirst to kFirst + kCount - 1, here -6 + 486 - 1 = 479. A row added beyond
// it needs a larger count here and a matching bound in _getType.
constexpr auto m_TypeMap = buildMap<-6, 486>(kTypeRanges);
// Ends at 999 + 73 - 1 = 1071.
constexpr auto m_XdTypeMap = buildMap<999, 73>(kXdRanges);
// Ends at 5000 + 21 - 1 = 5020, so codes from 5021 up have no entry.
constexpr auto m_RtTypeMap = buildMap<5000, 21>(kRtRanges);
}  // namespace

// Picks the table by window and subtracts its first code. For example, 1005 gives index 6 of the
// second table, which is kKindHandle. The bounds must agree with the template arguments above,
// since the array access itself checks nothing.
ZaDxfCode::Type ZaDxfCode::_getType(int code) {
  if (code >= -6 && code <= 479) return Type(m_TypeMap[code + 6]);
  if (code >= 999 && code <= 1071) return Type(m_XdTypeMap[code - 999]);
  if (code >= 5000 && code <= 5020) return Type(m_RtTypeMap[code - 5000]);
  // Reached by codes between or outside the windows, such as 480 or 5023.
  return kKindNone;
}
