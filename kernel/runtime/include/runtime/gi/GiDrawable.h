// Drawables: the base of everything the pipeline can draw, the overrules
// that may take over its drawing calls, and the selection extension.
#pragma once

#include "runtime/gi/GiCommonDraw.h"
#include "runtime/rx/RxOverrule.h"
#include "runtime/base/ZaResult.h"

/// Base of everything the pipeline can draw. Its public drawing calls
/// (setAttributes, worldDraw, viewportDraw, viewportDrawLogicalFlags,
/// regenSupportFlags) first offer the call to the drawable overrules of the
/// object's class while overruling is on, and otherwise run the object's
/// own sub... operation. Exceptions of either pass through unchanged.
/// Registered as "RaVaDizavivu".
class ZaGiDrawable : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiDrawable);

  /// What kind of drawable this is; the kinds beyond kGeometry are given by
  /// the subsystems that draw lights and backgrounds.
  enum DrawableType : std::int32_t { kGeometry = 0 };

  /// kGeometry by default.
  virtual DrawableType drawableType() const;
  /// Fills `traits`; the flags tell the vectorizer how to draw.
  virtual std::uint32_t setAttributes(ZaGiDrawableTraits* traits) const;
  /// True when the drawable is completely drawn; false asks for viewportDraw as well.
  virtual bool worldDraw(ZaGiWorldDraw* wd) const;
  virtual void viewportDraw(ZaGiViewportDraw* vd) const;
  virtual bool isPersistent() const = 0;
  virtual ZaDbStub* id() const = 0;
  virtual void setGsNode(ZaGsCache* gsNode) = 0;
  virtual ZaGsCache* gsNode() const = 0;
  virtual std::uint32_t viewportDrawLogicalFlags(ZaGiViewportDraw* vd) const;
  /// eInvalidExtents by default, `extents` untouched.
  virtual ZaResult getGeomExtents(ZaGeExtents3d& extents) const;
  virtual std::uint32_t regenSupportFlags() const;

 protected:
  friend class ZaGiDrawableOverrule;

  /// Every drawable class implements it; this body returns 0 for derived
  /// implementations to call.
  virtual std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const = 0;
  virtual bool subWorldDraw(ZaGiWorldDraw* wd) const = 0;
  virtual void subViewportDraw(ZaGiViewportDraw* vd) const = 0;
  /// 0 by default.
  virtual std::uint32_t subViewportDrawLogicalFlags(ZaGiViewportDraw* vd) const;
  /// The class record's custom flags masked to the low four bits.
  virtual std::uint32_t subRegenSupportFlags() const;
};

/// Base of the overrules that take over drawable calls. Each operation's
/// default passes the call on along the class's overrule list from this
/// overrule's continuation: the next applicable overrule gets it, and when
/// none remains the drawable's own operation runs. So an overrule that
/// calls its base continues the chain once.
class ZaGiDrawableOverrule : public ZaRxOverrule {
 public:
  ZA_DECLARE_MEMBERS(ZaGiDrawableOverrule);

  /// The continuation starts null.
  ZaGiDrawableOverrule() = default;

  virtual std::uint32_t setAttributes(const ZaGiDrawable* pSubject, ZaGiDrawableTraits* traits);
  virtual bool worldDraw(const ZaGiDrawable* pSubject, ZaGiWorldDraw* wd);
  virtual void viewportDraw(const ZaGiDrawable* pSubject, ZaGiViewportDraw* vd);
  virtual std::uint32_t viewportDrawLogicalFlags(const ZaGiDrawable* pSubject, ZaGiViewportDraw* vd);
  virtual std::uint32_t regenSupportFlags(const ZaGiDrawable* pSubject);
};

/// Protocol extension through which a drawable takes over its own selection.
class ZaGiDrawableSelectPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiDrawableSelectPE);

  /// False by default, with 0 stored in `marker`.
  virtual bool canSelect(const ZaGiPathNode& path, std::int64_t& marker) const;
  /// Does nothing by default.
  virtual void select(const ZaGiPathNode& path, const ZaGePoint2d* points, std::uint32_t numPoints,
                      const ZaGeTol& tol, const ZaGeMatrix3d& xfm, bool flag,
                      ZaGiDrawablePESelectionReactor* pReactor, ZaSiShape* pShape,
                      const ZaGePoint3d* pPoint) const;
};
