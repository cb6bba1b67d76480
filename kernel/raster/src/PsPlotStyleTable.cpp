/*
 * Holds the styles of a plot style table and its list of lineweights. Each added style goes into
 * three containers: a map keyed by localized name, a list in insertion order, and a list that
 * index lookups use. setOrdering rebuilds the index list from names found in the map, and
 * delPlotStyle takes a style out of all three. A style therefore needs its localized name before
 * it is added.
 */
#include "raster/PsPlotStyleTable.h"

#include <cstdio>

#include "raster/PsPlotStyleServices.h"
#include "runtime/rx/ZaError.h"

ZaPsPlotStyleData zapsNewStyleData() {
  ZaPsPlotStyleData d;
  // The same colour word that parseBlock stores when the policy selects no colour of its own.
  d.m_color.setColor(0xC2FFFFFFu);
  d.m_colorPolicy = 0;
  d.m_adaptiveLinetype = false;
  d.m_screening = 100;
  d.m_physicalPenNumber = -1;
  d.m_virtualPenNumber = -1;
  d.m_linetype = 31;
  d.m_fillStyle = 73;
  d.m_endStyle = 4;
  d.m_joinStyle = 5;
  d.m_linePatternSize = 0.0;
  d.m_lineweight = -1.0;
  return d;
}

ZaPsPlotStylePtr ZaPsPlotStyleImpl::createObject() {
  return ZaRxObjectImpl<ZaPsPlotStyleImpl>::createObject();
}

namespace zaps_table {
// Millimetre widths of a new table's lineweight list.
constexpr double kDefaultLineweights[] = {0.0,  0.05, 0.09, 0.1, 0.13, 0.15, 0.18, 0.2,  0.25,
                                          0.3,  0.35, 0.4,  0.45, 0.5, 0.53, 0.6,  0.65, 0.7,
                                          0.8,  0.9,  1.0,  1.06, 1.2, 1.4,  1.58, 2.0,  2.11};
}  // namespace zaps_table

ZaPsPlotStyleTableImpl::ZaPsPlotStyleTableImpl() {
  // Gives the list 27 entries; setLineweightAt replaces entries but cannot add one.
  for (double w : zaps_table::kDefaultLineweights) m_lineweights.append(w);
  m_inserted.setPhysicalLength(256);
  m_module = ZaPsPlotStyleServicesImpl::g_pModule;
}

ZaPsPlotStyleTableImpl::~ZaPsPlotStyleTableImpl() { m_module.release(); }

ZaPsPlotStyleTablePtr ZaPsPlotStyleTableImpl::createObject() {
  return ZaRxObjectImpl<ZaPsPlotStyleTableImpl>::createObject();
}

double ZaPsPlotStyleTableImpl::getLineweightAt(std::uint32_t index) const {
  if (index >= m_lineweights.length()) throw ZaError_InvalidIndex();
  return m_lineweights.at(index);
}

void ZaPsPlotStyleTableImpl::setLineweightAt(double value, std::uint32_t index) {
  // Both tests reject, so valid indices run from 0 to length - 1, which is 26 for a list of
  // default length.
  if (index > m_lineweights.length()) throw ZaError(eInvalidIndex);
  if (index == m_lineweights.length()) throw ZaError_InvalidIndex();
  m_lineweights[index] = value;
}

ZaPsPlotStylePtr ZaPsPlotStyleTableImpl::plotStyleAt(const ZaString& name) const {
  const auto it = m_byName.find(name);
  return it == m_byName.end() ? ZaPsPlotStylePtr() : it->second;
}

ZaPsPlotStylePtr ZaPsPlotStyleTableImpl::plotStyleAt(int index) const {
  // The cast turns a negative index into a huge one, so a single test covers both ends.
  if (std::uint32_t(index) >= m_indexed.length()) throw ZaError_InvalidIndex();
  return m_indexed.at(std::uint32_t(index));
}

ZaPsPlotStylePtr ZaPsPlotStyleTableImpl::addNewPlotStyle(const ZaString& name) {
  ZaString styleName = name;
  if (styleName.isEmpty()) {
    char text[32];
    // The number is the current count of styles, so an empty table yields "Style 0". The longest
    // result, with ten digits, fits the buffer.
    std::snprintf(text, sizeof text, "Style %u", plotStyleSize());
    styleName = ZaString(text);
  }
  ZaPsPlotStylePtr style = ZaPsPlotStyleImpl::createObject();
  style->setName(styleName);
  style->setLocalizedName(styleName);
  addPlotStyle(style.get());
  return style;
}

void ZaPsPlotStyleTableImpl::addPlotStyle(ZaPsPlotStyleImpl* style) {
  const ZaPsPlotStylePtr ref(style);
  // For a repeated name the lookup keeps finding the first style, yet both lists below receive the
  // new one as well.
  m_byName.emplace(style->localizedName(), ref);  // an equal key keeps its style
  m_inserted.append(ref);
  m_indexed.append(ref);
}

namespace zaps_table {
// Removes the first occurrence of `style`; its position or -1.
int removeFirst(ZaArray<ZaPsPlotStylePtr>& list, const ZaPsPlotStyleImpl* style) {
  for (std::uint32_t i = 0; i < list.length(); ++i) {
    if (list.at(i).get() != style) continue;
    list.removeAt(i);
    return int(i);
  }
  return -1;
}
}  // namespace zaps_table

ZaPsPlotStylePtr ZaPsPlotStyleTableImpl::delPlotStyle(ZaPsPlotStylePtr style) {
  // The search goes by localized name, not by pointer, so the style removed is the one registered
  // under that name. A null style ends in the same exception as an unknown name.
  const auto it = style ? m_byName.find(style->localizedName()) : m_byName.end();
  if (it == m_byName.end()) throw ZaError(eInvalidInput);
  // Keeps the style alive after the map lets go of it, as both removals below compare its address.
  const ZaPsPlotStylePtr removed = it->second;
  m_byName.erase(it);
  int p = zaps_table::removeFirst(m_inserted, removed.get());
  if (p < 0) p = 0;
  // The position in the index list decides; the insertion position serves only when setOrdering
  // left the style out of that list.
  if (const int q = zaps_table::removeFirst(m_indexed, removed.get()); q >= 0) p = q;
  if (m_indexed.isEmpty()) return ZaPsPlotStylePtr();
  // Returns the style before the removed one: removing index 2 returns index 1, and removing index
  // 0 returns the new first style.
  const std::uint32_t q = p > 0 ? std::uint32_t(p - 1) : 0u;
  if (q >= m_indexed.length()) throw ZaError_InvalidIndex();
  return m_indexed.at(q);
}

void ZaPsPlotStyleTableImpl::setOrdering(const ZaArray<ZaString>& names) {
  ZaArray<ZaPsPlotStylePtr> ordered;
  for (const ZaString& name : names) {
    const auto it = m_byName.find(name);
    if (it == m_byName.end()) {
      // A single unknown name discards the whole ordering and brings back insertion order.
      m_indexed = m_inserted;
      return;
    }
    ordered.append(it->second);
  }
  m_indexed = names.isEmpty() ? m_inserted : ordered;
}

void ZaPsPlotStyleTableImpl::copyTable(const ZaPsPlotStyleTableImpl& source) {
  setDescription(source.description());
  setScaleFactor(source.scaleFactor());
  setApplyScaleFactor(source.isApplyScaleFactor());
  setDisplayCustomLineweightUnits(source.isDisplayCustomLineweightUnits());
  setAciTableAvailable(source.isAciTableAvailable());
  setLineweights(source.lineweights());
  setPlotStyles(source.plotStyles());
  setPlotStylesIndexed(source.plotStylesIndexed());
}

void ZaPsPlotStyleTableImpl::copyFrom(const ZaRxObject* source) {
  const auto* table = dynamic_cast<const ZaPsPlotStyleTableImpl*>(source);
  // A null source also lands here, which is why its class is asked for only when it exists.
  if (!table) throw ZaError_NotThatKindOfClass(source ? source->isA() : nullptr, ZaPsPlotStyleTable::desc());
  copyTable(*table);
}

ZaRxObjectPtr ZaPsPlotStyleTableImpl::clone() const {
  ZaPsPlotStyleTablePtr copy = createObject();
  copy->copyTable(*this);
  return ZaRxObjectPtr(copy.get());
}
