// Scope objects that rearrange the drawable lists of views for the length
// of one operation and put them back on every exit.
#pragma once

#include <cstdint>
#include <vector>

#include "gs/GsBaseVectorizeView.h"

class ZaGsBaseVectorizeDevice;

/// Takes the layout drawables out of a view, so that its extents are those
/// of the model content alone.
class DrawableHolderHelper {
 public:
  explicit DrawableHolderHelper(ZaGsBaseVectorizeView& view);
  ~DrawableHolderHelper();
  DrawableHolderHelper(const DrawableHolderHelper&) = delete;
  DrawableHolderHelper& operator=(const DrawableHolderHelper&) = delete;

 private:
  std::vector<ZaGsBaseVectorizeView::DrawableHolder>& m_holders;
  std::vector<ZaGsBaseVectorizeView::DrawableHolder> m_removedHolders;
  std::vector<std::size_t> m_removedIndices;
};

/// Lends the drawables of a space view, all but its layout drawable, to the
/// helper view of the same viewport object, under the space view's local
/// viewport id.
class HelperSpaceViewState {
 public:
  explicit HelperSpaceViewState(ZaGsBaseVectorizeDevice& device);
  ~HelperSpaceViewState();
  HelperSpaceViewState(const HelperSpaceViewState&) = delete;
  HelperSpaceViewState& operator=(const HelperSpaceViewState&) = delete;

 private:
  bool findViews(ZaGsBaseVectorizeDevice& device);

  ZaGsBaseVectorizeView* m_spaceView = nullptr;
  ZaGsBaseVectorizeView* m_helperView = nullptr;
  std::uint32_t m_savedLocalViewportId = 0;
  std::vector<ZaGsBaseVectorizeView::DrawableHolder> m_spaceHolders;
  std::ptrdiff_t m_layoutIndex = -1;
};
