/*
 * Scope objects that rearrange the drawable holder lists of views in their constructors and put
 * them back in their destructors. One takes the layout drawables out of a single view's list. The
 * other pairs a helper view with a space view of the same viewport object and splits the space
 * view's holders between the two. Both go back by stored positions, so the lists must not be
 * reordered while a scope is alive.
 */
#include "gs/GsDrawableListScopes.h"

#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsDbRootLinkage.h"
#include "runtime/rx/ZaError.h"

namespace za_gs_list_scopes_detail {
bool isLayout(const ZaGsBaseVectorizeView& view, const ZaGsBaseVectorizeView::DrawableHolder& holder) {
  ZaSmartPtr<ZaGiDrawable> drawable = view.drawableAt(holder);
  return !drawable.isNull() && ZaGsDbRootLinkage::isLayoutDrawable(drawable.get());
}
constexpr std::uint32_t kHelperViewFlag = 0x4;
}  // namespace za_gs_list_scopes_detail

DrawableHolderHelper::DrawableHolderHelper(ZaGsBaseVectorizeView& view) : m_holders(view.drawableHolders()) {
  // Going from the back, an erase never shifts a holder still to be visited, so each stored index
  // is a position in the full list. For A, L1, B, L2 with two layouts, the indices stored are 3,
  // then 1.
  for (std::size_t i = m_holders.size(); i-- > 0;) {
    if (!za_gs_list_scopes_detail::isLayout(view, m_holders[i])) continue;
    m_removedHolders.push_back(m_holders[i]);
    m_holders.erase(m_holders.begin() + std::ptrdiff_t(i));
    m_removedIndices.push_back(i);
  }
}

DrawableHolderHelper::~DrawableHolderHelper() {
  // Reads the records in reverse so that the lowest position is filled first: L1 returns at 1, and
  // only then is the list long enough for L2 at 3.
  for (std::size_t k = m_removedHolders.size(); k-- > 0;)
    m_holders.insert(m_holders.begin() + std::ptrdiff_t(m_removedIndices[k]), m_removedHolders[k]);
}

bool HelperSpaceViewState::findViews(ZaGsBaseVectorizeDevice& device) {
  using za_gs_list_scopes_detail::kHelperViewFlag;
  if (device.numViews() < 2) return false;
  int helper = -1;
  // Stops at 1 because the space view is looked for below the helper's index.
  for (int i = device.numViews() - 1; i >= 1 && helper < 0; --i)
    if (device.viewAt(i)->clientViewportFlags() & kHelperViewFlag) helper = i;
  if (helper < 0) return false;
  m_helperView = device.viewAt(helper);
  for (int i = 0; i < helper && !m_spaceView; ++i) {
    ZaGsBaseVectorizeView* v = device.viewAt(i);
    if (!(v->clientViewportFlags() & kHelperViewFlag) && v->viewportObjectId() == m_helperView->viewportObjectId())
      m_spaceView = v;
  }
  // Both pointers are set or neither is; the destructor does nothing without the pair.
  if (!m_spaceView) m_helperView = nullptr;
  return m_spaceView != nullptr;
}

HelperSpaceViewState::HelperSpaceViewState(ZaGsBaseVectorizeDevice& device) {
  if (!findViews(device)) return;
  m_savedLocalViewportId = m_helperView->localViewportId();
  m_helperView->setLocalViewportId(m_spaceView->localViewportId());
  m_spaceHolders = m_spaceView->drawableHolders();
  for (std::size_t k = 0; k < m_spaceHolders.size() && m_layoutIndex < 0; ++k)
    if (za_gs_list_scopes_detail::isLayout(*m_spaceView, m_spaceHolders[k])) m_layoutIndex = std::ptrdiff_t(k);
  if (m_layoutIndex < 0) {
    m_spaceHolders.clear();
    return;
  }
  // The helper gets everything but the first layout holder, in the old order, and the space view
  // keeps that one alone. The destructor needs m_layoutIndex to join them again.
  std::vector<ZaGsBaseVectorizeView::DrawableHolder> lent = m_spaceHolders;
  lent.erase(lent.begin() + m_layoutIndex);
  m_helperView->drawableHolders() = std::move(lent);
  m_spaceView->drawableHolders().assign(1, m_spaceHolders[std::size_t(m_layoutIndex)]);
}

HelperSpaceViewState::~HelperSpaceViewState() {
  if (!m_spaceView || !m_helperView) return;
  if (m_layoutIndex >= 0 && std::size_t(m_layoutIndex) <= m_spaceHolders.size()) {
    std::vector<ZaGsBaseVectorizeView::DrawableHolder> restored = m_helperView->drawableHolders();
    if (!m_spaceView->drawableHolders().empty())
      restored.insert(restored.begin() + m_layoutIndex, m_spaceView->drawableHolders().front());
    m_spaceView->drawableHolders() = std::move(restored);
  }
  m_helperView->drawableHolders().clear();
  m_helperView->setLocalViewportId(m_savedLocalViewportId);
}
