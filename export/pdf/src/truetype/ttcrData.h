// The kinds' own data of the tables of a new font, shared by the tables and
// the creator that derives loca, hmtx and the dependent fields.
#pragma once

#include <cstdint>

#include "pdf/truetype/ttcr.h"

namespace KV_PDF::TrueType {

constexpr std::uint32_t HEAD_Length = 54;
constexpr std::uint32_t HHEA_Length = 36;
constexpr std::uint32_t MAXP_Length = 32;
constexpr std::uint32_t POST_Length = 32;

struct tdata_generic {
  std::uint32_t tag;
  std::uint32_t nbytes;
  std::uint8_t* ptr;
};

struct tdata_loca {
  std::uint32_t nbytes;
  std::uint8_t* ptr;
};

struct CmapSubTable {
  std::uint32_t id;
  std::uint32_t n;
  std::uint32_t m;
  std::uint32_t* xc;
  std::uint32_t* xg;
};

struct table_cmap {
  std::uint32_t n;
  std::uint32_t m;
  CmapSubTable* s;
};

struct tdata_post {
  std::uint32_t format;
  std::uint32_t italicAngle;
  std::int16_t underlinePosition;
  std::int16_t underlineThickness;
  std::uint32_t isFixedPitch;
};

/// The image of a head, hhea or maxp table.
inline std::uint8_t* tableImage(TrueTypeTable* t) { return static_cast<std::uint8_t*>(t->data); }
inline list* glyphList(TrueTypeTable* t) { return static_cast<list*>(t->data); }

}  // namespace KV_PDF::TrueType
