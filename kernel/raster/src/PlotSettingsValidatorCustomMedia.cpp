/*
 * Keeps one process-wide list of papers, keyed by canonical name, that the extension's methods
 * share. A valid paper creates the list when it is added, and the list then lives until
 * zapsvFreeCustomMediaList drops it. The methods look a paper up through the same linear search,
 * so they have to rule out a missing list first. Papers keep the order in which they were added,
 * which is also the order of the index lookup.
 */
#include "raster/PlotSettingsValidatorCustomMedia.h"

#include <algorithm>
#include <memory>

#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbPlotSettingsValidatorCustomMediaPE, ZaRxObject)

namespace zapsv_custom {
// Null and empty are different states: clear() leaves an empty list behind, and getDefaultMedia of
// the device extension throws on an empty list but not on a null one.
std::unique_ptr<std::vector<ZaDbPlotPaperInfo>> g_list;

// Margins may use up the whole sheet: a width of 10 with side margins of 5 and 5 still passes.
bool validPaper(const ZaDbPlotPaperInfo& p) {
  return p.width >= 0.001 && p.height >= 0.001 && p.leftMargin + p.rightMargin <= p.width &&
         p.topMargin + p.bottomMargin <= p.height && !p.localeName.isEmpty() && !p.canonicalName.isEmpty();
}

// Dereferences the list, so g_list must not be null here.
std::vector<ZaDbPlotPaperInfo>::iterator find(const ZaString& canonicalName) {
  return std::find_if(g_list->begin(), g_list->end(),
                      [&](const ZaDbPlotPaperInfo& p) { return p.canonicalName == canonicalName; });
}
}  // namespace zapsv_custom

const std::vector<ZaDbPlotPaperInfo>* zapsvCustomMediaList() { return zapsv_custom::g_list.get(); }

void zapsvFreeCustomMediaList() { zapsv_custom::g_list.reset(); }

ZaResult ZaPlotSettingsValidatorCustomMediaPEImpl::addMedia(const ZaDbPlotPaperInfo& paper) {
  using namespace zapsv_custom;
  if (!validPaper(paper)) return eInvalidInput;
  if (!g_list) g_list = std::make_unique<std::vector<ZaDbPlotPaperInfo>>();
  auto at = find(paper.canonicalName);
  // A known canonical name is overwritten in place and keeps its index, so names stay unique.
  if (at != g_list->end()) *at = paper;
  else g_list->push_back(paper);
  return eOk;
}

ZaResult ZaPlotSettingsValidatorCustomMediaPEImpl::editMedia(const ZaDbPlotPaperInfo& paper) {
  using namespace zapsv_custom;
  // A missing list is reported before the paper is checked, so even an invalid paper gets
  // eNoMatchingMedia here.
  if (!g_list) return eNoMatchingMedia;
  if (!validPaper(paper)) return eInvalidInput;
  auto at = find(paper.canonicalName);
  if (at == g_list->end()) return eNoMatchingMedia;
  *at = paper;
  return eOk;
}

ZaResult ZaPlotSettingsValidatorCustomMediaPEImpl::removeMedia(const ZaString& canonicalName) {
  using namespace zapsv_custom;
  if (!g_list) return eNoMatchingMedia;
  if (canonicalName.isEmpty()) return eInvalidInput;
  auto at = find(canonicalName);
  if (at == g_list->end()) return eNoMatchingMedia;
  // Papers after the erased one move down by one index.
  g_list->erase(at);
  return eOk;
}

ZaResult ZaPlotSettingsValidatorCustomMediaPEImpl::getMedia(const ZaString& canonicalName, ZaDbPlotPaperInfo& paper) {
  using namespace zapsv_custom;
  if (!g_list) return eNoMatchingMedia;
  if (canonicalName.isEmpty()) return eInvalidInput;
  auto at = find(canonicalName);
  if (at == g_list->end()) return eNoMatchingMedia;
  paper = *at;
  return eOk;
}

ZaResult ZaPlotSettingsValidatorCustomMediaPEImpl::getMedia(std::uint16_t index, ZaDbPlotPaperInfo& paper) {
  using namespace zapsv_custom;
  if (!g_list || index >= g_list->size()) return eOutOfRange;
  paper = (*g_list)[index];
  return eOk;
}

ZaResult ZaPlotSettingsValidatorCustomMediaPEImpl::clear() {
  if (zapsv_custom::g_list) zapsv_custom::g_list->clear();
  return eOk;
}

std::uint16_t ZaPlotSettingsValidatorCustomMediaPEImpl::size() {
  return zapsv_custom::g_list ? std::uint16_t(zapsv_custom::g_list->size()) : 0;
}
