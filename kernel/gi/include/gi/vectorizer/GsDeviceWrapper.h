// Devices that wrap another device: the redirection holder, the wrapper
// that forwards every operation to the device it wraps (doing nothing
// without one), and the minimal wrapper that keeps a device's own state
// (drawing context, views, size, background and palette) so that a layout
// can set up its views on it without anything being drawn.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "gi/vectorizer/GsViewWrapperMinimalImpl.h"
#include "runtime/gi/RxRootInterfaces.h"

/// Holds the device that a wrapper redirects to; may be null.
template <class TInterface, class TRedirection>
class ZaGsDefaultRedirectionBase : public TInterface {
 public:
  // A null default lets a wrapper exist before it has a device; setRedirectionDevice can supply or
  // replace one at any later time.
  explicit ZaGsDefaultRedirectionBase(TRedirection* redirection = nullptr) : m_redirection(redirection) {}
  TRedirection* redirectionDevice() const { return m_redirection.get(); }
  void setRedirectionDevice(TRedirection* device) { m_redirection = device; }

 private:
  ZaSmartPtr<TRedirection> m_redirection;
};

/// Forwards every device operation to the redirection device; without one
/// the operation does nothing and the queries answer false, null or empty.
template <class TInterface, class TRedirectionBase>
class ZaGsDeviceWrapper : public TRedirectionBase {
 public:
  using TRedirectionBase::TRedirectionBase;

  // Every forwarder asks target() anew instead of keeping the pointer, so a device set or cleared
  // between two calls takes effect on the next one.
  ZaRxObjectPtr properties() override { return target() ? target()->properties() : ZaRxObjectPtr(); }
  ZaGiContext* userGiContext() const override { return target() ? target()->userGiContext() : nullptr; }
  void setUserGiContext(ZaGiContext* context) override {
    if (target()) target()->setUserGiContext(context);
  }
  void invalidate() override {
    if (target()) target()->invalidate();
  }
  void invalidate(const ZaGsDCRect& rect) override {
    if (target()) target()->invalidate(rect);
  }
  bool isValid() const override { return target() && target()->isValid(); }
  void update(ZaGsDCRect* updatedRect = nullptr) override {
    if (target()) target()->update(updatedRect);
  }
  void onSize(const ZaGsDCRect& rect) override {
    if (target()) target()->onSize(rect);
  }
  void onSize(const ZaGsDCRectDouble& rect) override {
    if (target()) target()->onSize(rect);
  }
  void getSize(ZaGsDCRect& rect) const override {
    // The caller's rectangle is overwritten in both cases, so without a device it does not keep
    // stale values.
    if (target()) target()->getSize(rect);
    else rect = ZaGsDCRect{};
  }
  void getSize(ZaGsDCRectDouble& rect) const override {
    if (target()) target()->getSize(rect);
    else rect = ZaGsDCRectDouble{};
  }
  ZaSmartPtr<ZaGsView> createView() override { return target() ? target()->createView() : ZaSmartPtr<ZaGsView>(); }
  void addView(ZaGsView* view) override {
    if (target()) target()->addView(view);
  }
  void insertView(int index, ZaGsView* view) override {
    if (target()) target()->insertView(index, view);
  }
  bool eraseView(ZaGsView* view) override { return target() && target()->eraseView(view); }
  bool eraseView(int index) override { return target() && target()->eraseView(index); }
  void eraseAllViews() override {
    if (target()) target()->eraseAllViews();
  }
  int numViews() const override { return target() ? target()->numViews() : 0; }
  ZaGsView* viewAt(int index) const override { return target() ? target()->viewAt(index) : nullptr; }
  bool isModelCompatible() const override { return target() && target()->isModelCompatible(); }
  ZaSmartPtr<ZaGsModel> createModel() override { return target() ? target()->createModel() : ZaSmartPtr<ZaGsModel>(); }
  void setBackgroundColor(std::uint32_t color) override {
    if (target()) target()->setBackgroundColor(color);
  }
  std::uint32_t getBackgroundColor() const override { return target() ? target()->getBackgroundColor() : 0u; }
  void setLogicalPalette(const std::uint32_t* colors, int count) override {
    if (target()) target()->setLogicalPalette(colors, count);
  }
  const std::uint32_t* getLogicalPalette(int& count) const override {
    if (target()) return target()->getLogicalPalette(count);
    // The count is cleared together with the null answer, so a caller that loops up to count reads
    // nothing.
    count = 0;
    return nullptr;
  }
  bool saveDeviceState(ZaGsFiler* filer) const override { return target() && target()->saveDeviceState(filer); }
  bool loadDeviceState(ZaGsFiler* filer) override { return target() && target()->loadDeviceState(filer); }
  void getSnapShot(ZaSmartPtr<ZaGiRasterImage>& image, const ZaGsDCRect& region) const override {
    if (target()) target()->getSnapShot(image, region);
  }

 protected:
  // The `this->` is needed because the base is a template parameter, and its members are not found
  // by a plain name.
  ZaGsDevice* target() const { return this->redirectionDevice(); }
};

/// A wrapper that keeps the device's own drawing context, views, size,
/// background colour and logical palette instead of forwarding them.
template <class TInterface, class TRedirectionBase>
class ZaGsDeviceWrapperMinimalImpl : public ZaGsDeviceWrapper<TInterface, TRedirectionBase> {
 public:
  using ZaGsDeviceWrapper<TInterface, TRedirectionBase>::ZaGsDeviceWrapper;

  // From here on the overrides read and write this object's own members, so they work without a
  // redirection device and change nothing on one that is set. Operations that are not overridden,
  // such as update, invalidate, isValid, createModel and getSnapShot, still go to target().
  ZaGiContext* userGiContext() const override { return m_context; }
  /// Passed on to every view of the device.
  void setUserGiContext(ZaGiContext* context) override {
    // Kept as well as passed on, because createView hands this value to the views it makes later.
    m_context = context;
    // The list can hold any ZaGsView that addView was given; the cast picks out the minimal views,
    // and others are passed over.
    for (auto& view : m_views)
      if (auto* minimal = dynamic_cast<ZaGsViewWrapperMinimalImpl*>(view.get())) minimal->setUserGiContext(context);
  }
  void onSize(const ZaGsDCRect& rect) override {
    // Both onSize overloads end in the one double rectangle, so whichever was called last decides
    // what both getSize overloads answer.
    m_rect = ZaGsDCRectDouble{double(rect.m_minX), double(rect.m_minY), double(rect.m_maxX), double(rect.m_maxY)};
  }
  void onSize(const ZaGsDCRectDouble& rect) override { m_rect = rect; }
  /// Rounded, halves away from zero.
  void getSize(ZaGsDCRect& rect) const override {
    // A rectangle set with the corner (10.5, -10.5) is answered here as (11, -11), while the
    // double overload still gives the unrounded values.
    rect = ZaGsDCRect{toDc(m_rect.m_minX), toDc(m_rect.m_minY), toDc(m_rect.m_maxX), toDc(m_rect.m_maxY)};
  }
  void getSize(ZaGsDCRectDouble& rect) const override { rect = m_rect; }
  ZaSmartPtr<ZaGsView> createView() override {
    // The new view is not entered in m_views; the caller has to pass it to addView or insertView.
    // Until then a changed context does not reach it, since setUserGiContext walks only the list.
    return ZaSmartPtr<ZaGsView>(ZaGsViewWrapperMinimalImpl::createObject(this, m_context).get());
  }
  // The index -1 is out of range on purpose: insertView turns it into the end of the list.
  void addView(ZaGsView* view) override { insertView(-1, view); }
  void insertView(int index, ZaGsView* view) override {
    // Keeps the list free of nulls and duplicates. Inserting a view that is already listed does
    // not move it to the new index.
    if (!view || find(view) != m_views.end()) return;
    // An index outside the list means append: with three views, both -1 and 7 become 3. An index
    // equal to the size is valid and also appends.
    if (index < 0 || index > int(m_views.size())) index = int(m_views.size());
    m_views.insert(m_views.begin() + index, ZaSmartPtr<ZaGsView>(view));
  }
  bool eraseView(ZaGsView* view) override {
    auto it = find(view);
    if (it == m_views.end()) return false;
    // Erasing destroys the list's smart pointer to the view, and the views behind it move down by
    // one index.
    m_views.erase(it);
    return true;
  }
  bool eraseView(int index) override {
    if (index < 0 || index >= int(m_views.size())) return false;
    m_views.erase(m_views.begin() + index);
    return true;
  }
  void eraseAllViews() override { m_views.clear(); }
  int numViews() const override { return int(m_views.size()); }
  ZaGsView* viewAt(int index) const override {
    // The range is checked while the index is still signed; a negative value converted to
    // std::size_t first would become a huge one.
    return index >= 0 && index < int(m_views.size()) ? m_views[std::size_t(index)].get() : nullptr;
  }
  void setBackgroundColor(std::uint32_t color) override { m_background = color; }
  std::uint32_t getBackgroundColor() const override { return m_background; }
  void setLogicalPalette(const std::uint32_t* colors, int count) override {
    // The colours are copied, so the caller's array need not outlive the call. A null array or a
    // count of 0 or less gives an empty range, which clears the palette.
    m_palette.assign(colors, colors + (colors && count > 0 ? count : 0));
  }
  const std::uint32_t* getLogicalPalette(int& count) const override {
    count = int(m_palette.size());
    // The pointer leads into m_palette itself and is good only until the next setLogicalPalette or
    // the end of the device.
    return m_palette.empty() ? nullptr : m_palette.data();
  }

 private:
  // Compares addresses, so two distinct views with equal settings count as different.
  typename std::vector<ZaSmartPtr<ZaGsView>>::iterator find(const ZaGsView* view) {
    return std::find_if(m_views.begin(), m_views.end(), [view](const ZaSmartPtr<ZaGsView>& v) { return v.get() == view; });
  }
  static std::int64_t toDc(double v) {
    const double r = std::round(v);
    // Written as a negated comparison so that NaN, for which every comparison is false, also lands
    // here and becomes the minimum instead of reaching the cast.
    if (!(r > double(std::numeric_limits<std::int64_t>::min()))) return std::numeric_limits<std::int64_t>::min();
    // The largest int64 is not representable as a double and rounds up to 2^63, so `>=` is needed:
    // casting 2^63 itself would overflow.
    if (r >= double(std::numeric_limits<std::int64_t>::max())) return std::numeric_limits<std::int64_t>::max();
    return std::int64_t(r);
  }

  ZaGiContext* m_context = nullptr;
  // The position in this vector is the index that viewAt, insertView and eraseView use.
  std::vector<ZaSmartPtr<ZaGsView>> m_views;
  ZaGsDCRectDouble m_rect;
  std::uint32_t m_background = 0;
  std::vector<std::uint32_t> m_palette;
};
