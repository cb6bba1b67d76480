// TODO-INTEGRATION: MINIMAL VERSION of the traits record carried with all
// geometry: only the values the conveyor nodes and the simplifier read. The
// vectorizer's traits resolution completes the record.
#pragma once

#include <cstdint>

#include "Gi.h"

/// The effective traits of the primitive being drawn.
class ZaGiSubEntityTraitsData {
 public:
  ZaGiFillType fillType() const { return m_fillType; }
  void setFillType(ZaGiFillType fillType) { m_fillType = fillType; }
  std::uint32_t drawFlags() const { return m_drawFlags; }
  void setDrawFlags(std::uint32_t drawFlags) { m_drawFlags = drawFlags; }

 private:
  ZaGiFillType m_fillType = kZaGiFillNever;
  std::uint32_t m_drawFlags = 0;
};
