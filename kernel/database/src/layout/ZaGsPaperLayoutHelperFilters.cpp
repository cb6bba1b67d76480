// The viewport filters of a paper layout helper: which viewport views are
// outside the device, too small or beyond the active-viewport limit, and
// which of them are shown.
#include <algorithm>

#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/layout/ZaGsLayoutHelperImpl.h"

namespace zadb_paper_filters {

bool hasAny(std::uint32_t flags, std::uint32_t bits) { return (flags & bits) != 0; }

// A view is taken when it has one of `any` (0: no condition) and none of
// `none` (0: no condition).
bool matches(std::uint32_t flags, std::uint32_t any, std::uint32_t none) {
  // An empty mask is tested apart because hasAny with 0 is false, which would make an absent `any`
  // condition reject every view.
  return (any == 0 || hasAny(flags, any)) && (none == 0 || !hasAny(flags, none));
}

void setBits(std::uint32_t& flags, std::uint32_t bits, bool on) { flags = on ? flags | bits : flags & ~bits; }

bool newOrSeen(const ZaGsPaperViewportsFilter::ViewClient* c) {
  return hasAny(c->flags, ZaGsPaperViewportsFilter::kAddedLater | ZaGsPaperViewportsFilter::kSeen);
}
bool beyond(const ZaGsPaperViewportsFilter::ViewClient* c) {
  return hasAny(c->flags, ZaGsPaperViewportsFilter::kBeyondMax);
}

// The sorted x and y ranges of a device rectangle.
struct Range {
  double x1, x2, y1, y2;
  // placeView can leave a rectangle with swapped corners on a flipped axis; unsorted, the overlap
  // and size tests would give wrong answers.
  explicit Range(const ZaGsDCRectDouble& r)
      : x1(std::min(r.m_minX, r.m_maxX)), x2(std::max(r.m_minX, r.m_maxX)),
        y1(std::min(r.m_minY, r.m_maxY)), y2(std::max(r.m_minY, r.m_maxY)) {}
};

}  // namespace zadb_paper_filters

void ZaGsPaperViewportsFilter::setViewportFilter(ZaGsPaperLayoutHelper::ViewportFilter filter,
                               ZaGsPaperLayoutHelper::ViewportFilterBranch branch,
                               ZaGsPaperLayoutHelper::ViewportFilterMode mode, std::uint32_t value) {
  const std::uint32_t on = filter == ZaGsPaperLayoutHelper::kScreenAreaFilter ? kScreenOn
                           : filter == ZaGsPaperLayoutHelper::kSizeFilter     ? kSizeOn
                           : filter == ZaGsPaperLayoutHelper::kActiveCountFilter ? kCountOn
                                                                                 : 0u;
  // An unknown filter kind maps to no bit and changes nothing.
  if (!on) return;
  for (int b = 0; b < 2; ++b) {
    // The branch argument is a bit mask, 1 for the first branch and 2 for the second, so 3 sets
    // both.
    if (!(unsigned(branch) & (1u << b))) continue;
    zadb_paper_filters::setBits(m_branches[b].flags, on, mode != ZaGsPaperLayoutHelper::kFilterDisabled);
    // Each filter's hide bit is taken to be the one just above its enable bit, so the flag values
    // must keep that layout. Disabling clears both, hiding sets both, and any other mode marks
    // views without hiding them.
    zadb_paper_filters::setBits(m_branches[b].flags, on << 1, mode == ZaGsPaperLayoutHelper::kFilterHide);
    if (on == kSizeOn) m_branches[b].sizeLimit = value;
  }
}

void ZaGsPaperViewportsFilter::setFlag(unsigned branches, std::uint32_t flags, bool on) {
  if (branches & 1u) zadb_paper_filters::setBits(m_branches[0].flags, flags, on);
  if (branches & 2u) zadb_paper_filters::setBits(m_branches[1].flags, flags, on);
}

// True if any of the asked flags is set in any of the asked branches; callers pass 3 to ask both.
bool ZaGsPaperViewportsFilter::getFlag(unsigned branches, std::uint32_t flags) const {
  return ((branches & 1u) && zadb_paper_filters::hasAny(m_branches[0].flags, flags)) ||
         ((branches & 2u) && zadb_paper_filters::hasAny(m_branches[1].flags, flags));
}

void ZaGsPaperViewportsFilter::startViewsFiltration(unsigned viewCount) {
  // All slots start out null; those that filterView does not fill are passed over by the later
  // steps.
  m_table.assign(viewCount, {nullptr, nullptr});
  // Only the current branch forgets what its last pass met; the other keeps its flags until its
  // own turn.
  setFlag(branchBit(), kPassHasNew | kPassHasUnseen, false);
}

// Touching the device's edge is inside; the size limit is a minimum in
// both directions.
void ZaGsPaperViewportsFilter::filterView(unsigned index, ZaGsView* view, ViewClient* client) {
  if (index >= m_table.size() || !view || !client) return;
  m_table[index] = {view, client};
  const Branch& b = current();
  const bool screen = zadb_paper_filters::hasAny(b.flags, kScreenOn);
  const bool size = zadb_paper_filters::hasAny(b.flags, kSizeOn);
  bool outside = false, small = false;
  if (screen || size) {
    ZaGsDCRectDouble rect;
    view->getViewport(rect);
    const zadb_paper_filters::Range r(rect), d(m_deviceRect);
    outside = screen && (r.x2 < d.x1 || r.x1 > d.x2 || r.y2 < d.y1 || r.y1 > d.y2);
    // The limit applies to each side by itself: with a limit of 50, a view of 200 by 40 is too
    // small.
    const double limit = b.sizeLimit;
    small = size && (limit > r.x2 - r.x1 || limit > r.y2 - r.y1);
  }
  // Both marks are written even with the filters off, which clears those left by an earlier pass.
  zadb_paper_filters::setBits(client->flags, kOutside, outside);
  zadb_paper_filters::setBits(client->flags, kTooSmall, small);
  if (zadb_paper_filters::hasAny(client->flags, kAddedLater)) setFlag(branchBit(), kPassHasNew, true);
  if (!zadb_paper_filters::hasAny(client->flags, kSeen)) setFlag(branchBit(), kPassHasUnseen, true);
}

// Deals out places to the selected views that also meet the count condition; the first `limit`
// numbers are active. With limit 2, counter values 0 and 1 clear kBeyondMax and 2 sets it. The
// counter belongs to the caller, so later passes go on where earlier ones stopped.
bool ZaGsPaperViewportsFilter::filtrationPass(bool forward, std::uint32_t selectAny, std::uint32_t selectNone,
                                              std::uint32_t countAny, std::uint32_t countNone, unsigned limit,
                                              unsigned& counter) {
  bool skipped = false;
  const std::size_t n = m_table.size();
  for (std::size_t k = 0; k < n; ++k) {
    ViewClient* client = m_table[forward ? k : n - 1 - k].second;
    if (!client || !zadb_paper_filters::matches(client->flags, selectAny, selectNone)) continue;
    if (!zadb_paper_filters::matches(client->flags, countAny, countNone)) {
      // A selected view that may not be counted keeps its flags, and the result tells the caller
      // that another pass is needed for it.
      skipped = true;
      continue;
    }
    zadb_paper_filters::setBits(client->flags, kBeyondMax, counter++ >= limit);
  }
  return skipped;
}

// Views added after the first filtration take the active places first (the
// latest first), then the other usable views in device order, then those
// beyond the limit before, and last those that are off, outside or small.
void ZaGsPaperViewportsFilter::markActivePlaces() {
  const bool limited = getFlag(3, kCountOn) && m_maxActVp != 0;
  // One place is held back from MAXACTVP, so 64 leaves 63 for the viewport views. Without a limit
  // the table size less one serves instead, as the table also has a slot for the overall view.
  const unsigned limit = limited ? unsigned(std::max(m_maxActVp - 1, 0)) : unsigned(m_table.size()) - 1u;
  unsigned counter = 0;
  const std::uint32_t unusable = kViewOff | kOutside | kTooSmall | kBeyondMax;
  bool skipped = false;
  if (getFlag(branchBit(), kPassHasNew)) skipped = filtrationPass(false, kAddedLater, 0, 0, unusable, limit, counter);
  // The pass stands to the left of ||, so it runs even when the first one already skipped a view.
  skipped = filtrationPass(true, 0, kAddedLater, 0, unusable, limit, counter) || skipped;
  // With limit 2 and views A usable, B off, C beyond before and D usable, the pass above gives A
  // and D places 0 and 1. C then gets 2 and B gets 3, both beyond. Views already found beyond are
  // counted again, but the counter has reached the limit, so they stay beyond.
  if (skipped) {
    filtrationPass(true, 0, 0, kBeyondMax, kViewOff | kOutside | kTooSmall, limit, counter);
    filtrationPass(true, 0, 0, kViewOff | kOutside | kTooSmall, 0, limit, counter);
  }
  // Cleared in both branches: the count is done, and views added from now on are marked
  // kAddedLater.
  setFlag(3, kNoPassYet | kRecompute, false);
}

// Views that have never been seen give their active places to views that
// are new or have been seen, taken from the end of the table.
void ZaGsPaperViewportsFilter::swapActivePlaces() {
  unsigned a = 0, b = 0, c = 0;
  for (const auto& entry : m_table) {
    if (!entry.second) continue;
    const unsigned isBeyond = zadb_paper_filters::beyond(entry.second) ? 1u : 0u;
    if (zadb_paper_filters::newOrSeen(entry.second))
      a += isBeyond;
    else
      ++c, b += isBeyond;
  }
  if (a == 0 || b >= c) return;
  // With a = 4, b = 1 and c = 3, two places change hands. As many views are activated as
  // deactivated, so the number of active views stays the same.
  const unsigned k = std::min(c - b, a);
  unsigned activated = 0, deactivated = 0;
  const std::size_t n = m_table.size();
  // One loop walks the table from both ends: places are granted from the front and withdrawn from
  // the back. A view is either new or seen, or it is not, so none can be on both sides of the
  // exchange.
  for (std::size_t i = 0; i < n && (activated < k || deactivated < k); ++i) {
    ViewClient* in = m_table[i].second;
    if (in && zadb_paper_filters::newOrSeen(in) && zadb_paper_filters::beyond(in) && activated < k)
      in->flags &= ~kBeyondMax, ++activated;
    ViewClient* out = m_table[n - 1 - i].second;
    if (out && !zadb_paper_filters::newOrSeen(out) && !zadb_paper_filters::beyond(out) && deactivated < k)
      out->flags |= kBeyondMax, ++deactivated;
  }
}

// The recorded visibility decides unless the view's own may differ from it.
void ZaGsPaperViewportsFilter::applyVisibility(ZaGsView& view, ViewClient& client) const {
  const Branch& br = current();
  // A filter that is on but not set to hide adds nothing to the mask: its views keep their mark
  // and stay visible.
  const std::uint32_t hideMask = (zadb_paper_filters::hasAny(br.flags, kCountHides) ? kBeyondMax : 0u) |
                                 (zadb_paper_filters::hasAny(br.flags, kScreenHides) ? kOutside : 0u) |
                                 (zadb_paper_filters::hasAny(br.flags, kSizeHides) ? kTooSmall : 0u);
  std::uint32_t& f = client.flags;
  // A view counts as seen once it is inside the device and large enough, even if it is off or
  // beyond the limit. The flag is not taken back here when the view later moves outside.
  if (!zadb_paper_filters::hasAny(f, kOutside | kTooSmall)) f |= kSeen;
  const bool hidden = zadb_paper_filters::hasAny(f, hideMask | kViewOff);
  const bool mismatch = zadb_paper_filters::hasAny(f, kCompareVisibility) && view.isVisible() != !hidden;
  // The view is called only on a change of state or a proven mismatch, so an unchanged view gets
  // no show or hide call.
  if (hidden && (zadb_paper_filters::hasAny(f, kShown) || mismatch)) view.hide();
  if (!hidden && (!zadb_paper_filters::hasAny(f, kShown) || mismatch)) view.show();
  zadb_paper_filters::setBits(f, kShown, !hidden);
  f &= ~kCompareVisibility;
}

void ZaGsPaperViewportsFilter::executeViewsFiltration() {
  // The order matters: places are counted first, then exchanged, and visibility is applied last
  // because it reads the final kBeyondMax. When no recount is due, the places of the last pass
  // stand.
  if (getFlag(3, kRecompute)) markActivePlaces();
  if (getFlag(branchBit(), kPassHasUnseen)) swapActivePlaces();
  for (const auto& entry : m_table)
    if (entry.first && entry.second) applyVisibility(*entry.first, *entry.second);
}

void ZaGsPaperLayoutHelperImpl::setupFilters(int viewCount) {
  // The plot branch needs a device and a user context as well as plot generation; in every other
  // case the screen branch applies.
  const bool plot = m_core.m_device && userGiContext() && m_core.context()->isPlotGeneration();
  m_filter.setBranch(plot);
  const std::uint32_t flags = m_filter.current().flags;
  if (zadb_paper_filters::hasAny(flags, ZaGsPaperViewportsFilter::kScreenOn)) getSize(m_filter.m_deviceRect);
  // The limit is taken over only while the count filter is on, so a change made while it was off
  // is noticed here once it is switched on.
  if (zadb_paper_filters::hasAny(flags, ZaGsPaperViewportsFilter::kCountOn) && m_maxActVp != m_filter.m_maxActVp) {
    m_filter.setRecompute();
    m_filter.m_maxActVp = m_maxActVp;
  }
  // Comes after setBranch because it resets the pass flags of whichever branch is current. A
  // negative count gives an empty table.
  m_filter.startViewsFiltration(unsigned(std::max(viewCount, 0)));
}

void ZaGsPaperLayoutHelperImpl::setViewportFilter(ViewportFilter filter, ViewportFilterBranch branch,
                                                  ViewportFilterMode mode, std::uint32_t value) {
  m_filter.setViewportFilter(filter, branch, mode, value);
}
