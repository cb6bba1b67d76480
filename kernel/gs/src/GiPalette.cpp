/*
 * Keeps 256 colours with a mark for each entry that was set, so that installing one palette over
 * another replaces only the marked entries.
 */
#include "gs/GiPalette.h"

#include <algorithm>

#include "runtime/rx/RxClass.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaGiPalette, ZaRxObject)

ZaSmartPtr<ZaGiPalette> ZaGiPalette::createDynamic() { return ZaRxObjectImpl<ZaGiPalette>::createObject(); }

void ZaGiPalette::setColor(std::uint16_t index, std::uint32_t color) {
  if (index >= 256) return;
  m_colors[index] = color;
  m_set.set(index);
}

void ZaGiPalette::setColors(std::uint16_t first, int count, const std::uint32_t* colors) {
  if (!colors) return;
  // Starting at 250, at most 6 colours are copied; a negative count copies none.
  const int n = std::min(count, 256 - int(first));
  for (int i = 0; i < n; ++i) setColor(std::uint16_t(first + i), colors[i]);
}

void ZaGiPalette::install(const ZaGiPalette& other) {
  for (std::uint16_t i = 0; i < 256; ++i)
    if (other.m_set[i]) setColor(i, other.m_colors[i]);
}
