/*
 * Compares ZaDxfCode::_getType, code by code, with a list of the value kinds expected for DXF
 * group codes. The rows of kRows form three unbroken runs, -6 to 479, 999 to 1071 and 5000 to
 * 5020, with gaps written out as kKindNone rows so that a code without a kind is checked as
 * strictly as the others. The first test expands the rows, and the second probes codes outside the
 * three runs. A code that changes kind needs its row split or edited here, with neighbouring rows
 * still meeting.
 */
#include "database/object/ZaDxfCode.h"

#include <gtest/gtest.h>

namespace zatest_ZaDxfCodeTest {

using T = ZaDxfCode::Type;
// Both ends are inclusive, so {10, 19, kKindPoint} stands for ten codes and a single code is
// written twice. A row whose last is below its first would test nothing and still pass.
struct Row {
  int first;
  int last;
  T kind;
};
// Every row of the three code tables, gaps included, as the format lists them.
const Row kRows[] = {
    {-6, -5, T::kKindNone},           {-4, -4, T::kKindString},         {-3, -3, T::kKindNone},
    {-2, -2, T::kKindHardPointerId},  {-1, -1, T::kKindSoftPointerId},  {0, 4, T::kKindString},
    {5, 5, T::kKindHandle},           {6, 8, T::kKindName},             {9, 9, T::kKindString},
    {10, 19, T::kKindPoint},          {20, 49, T::kKindReal},           {50, 59, T::kKindAngle},
    {60, 79, T::kKindInt16},          {80, 89, T::kKindNone},           {90, 99, T::kKindInt32},
    {100, 102, T::kKindString},       {103, 104, T::kKindNone},         {105, 105, T::kKindHandle},
    {106, 109, T::kKindNone},         {110, 119, T::kKindPoint},        {120, 149, T::kKindReal},
    {150, 159, T::kKindNone},         {160, 169, T::kKindInt64},        {170, 179, T::kKindInt16},
    {180, 209, T::kKindNone},         {210, 219, T::kKindPoint},        {220, 220, T::kKindReal},
    {221, 223, T::kKindPoint},        {224, 229, T::kKindNone},         {230, 230, T::kKindReal},
    {231, 233, T::kKindPoint},        {234, 269, T::kKindNone},         {270, 279, T::kKindInt16},
    {280, 289, T::kKindInt8},         {290, 299, T::kKindBool},         {300, 309, T::kKindString},
    {310, 319, T::kKindBinaryChunk},  {320, 329, T::kKindObjectId},     {330, 339, T::kKindSoftPointerId},
    {340, 349, T::kKindHardPointerId}, {350, 359, T::kKindSoftOwnershipId}, {360, 369, T::kKindHardOwnershipId},
    {370, 389, T::kKindInt16},        {390, 399, T::kKindObjectId},     {400, 409, T::kKindInt16},
    {410, 419, T::kKindString},       {420, 429, T::kKindInt32},        {430, 439, T::kKindString},
    {440, 459, T::kKindInt32},        {460, 469, T::kKindReal},         {470, 479, T::kKindString},
    {999, 1002, T::kKindString},      {1003, 1003, T::kKindLayerName},  {1004, 1004, T::kKindBinaryChunk},
    {1005, 1005, T::kKindHandle},     {1006, 1009, T::kKindNone},       {1010, 1013, T::kKindPoint},
    {1014, 1019, T::kKindNone},       {1020, 1023, T::kKindReal},       {1024, 1029, T::kKindNone},
    {1030, 1033, T::kKindReal},       {1034, 1039, T::kKindNone},       {1040, 1042, T::kKindReal},
    {1043, 1069, T::kKindNone},       {1070, 1070, T::kKindInt16},      {1071, 1071, T::kKindInt32},
    {5000, 5000, T::kKindNone},       {5001, 5001, T::kKindReal},       {5002, 5002, T::kKindPoint},
    {5003, 5003, T::kKindInt16},      {5004, 5004, T::kKindAngle},      {5005, 5005, T::kKindString},
    {5006, 5006, T::kKindHardPointerId}, {5007, 5007, T::kKindNone},    {5008, 5008, T::kKindAngle},
    {5009, 5009, T::kKindPoint},      {5010, 5010, T::kKindInt32},      {5011, 5019, T::kKindNone},
    {5020, 5020, T::kKindString},
};

// A wrong kind in any row, an off-by-one at a range edge or a shifted table base.
TEST(ZaDxfCode, EveryRangeHasItsKind) {
  // The code is streamed into the message because a row covers many: a failure at 59 alone points
  // at the upper edge of {50, 59}.
  for (const Row& r : kRows)
    for (int code = r.first; code <= r.last; ++code) EXPECT_EQ(ZaDxfCode::_getType(code), r.kind) << code;
}

// Reading outside the three tables instead of answering "no kind".
TEST(ZaDxfCode, CodesOutsideTheTablesHaveNoKind) {
  // -7, 480, 998, 1072, 4999 and 5021 are the first codes beyond each end of the three runs, where
  // an off-by-one in a bounds check would show; the others lie further out.
  for (int code : {-1000, -7, 480, 998, 1072, 4999, 5021, 5023, 10000})
    EXPECT_EQ(ZaDxfCode::_getType(code), T::kKindNone) << code;
}

}  // namespace zatest_ZaDxfCodeTest
