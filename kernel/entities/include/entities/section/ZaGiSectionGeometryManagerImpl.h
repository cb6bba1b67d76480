// The section geometry manager of drawing databases: live sections found
// through the database's section manager or made outside any database,
// cuts through ZaDbSection::generateSectionGeometry, the per-update map
// of those cuts and the side of a box relative to a planar section.
#pragma once

#include "entities/section/ZaDbSection.h"
#include "gi/section/GiSectionGeometryManager.h"
#include "runtime/base/ZaMutex.h"

class ZaGiSectionGeometryManagerImpl;

/// One cut with the lock its generating thread holds while it runs.
class ZaGiSectionGeometryImpl : public ZaGiSectionGeometry {
 public:
  /// The manager's cut of `entity` by `section` into this record.
  bool init(const ZaGiDrawable* section, const ZaGiDrawable* entity, const ZaGeMatrix3d& entityToWorld,
            const ZaGiSectionGeometryManager* manager);
  ZaMutexPtr m_lock;
};

/// Has no state of its own; created by class name, shared by reference.
class ZaGiSectionGeometryManagerImpl : public ZaGiSectionGeometryManager {
 public:
  ZA_DECLARE_MEMBERS(ZaGiSectionGeometryManagerImpl);
  /// Null for a null owner, an owner outside a database, a drawing without
  /// section manager or live section, a live section of another block, and
  /// one with fewer than two vertices or no vertical direction.
  ZaDbStub* getLiveSection(ZaDbStub* owner, ZaDbStub*& settings) const override;
  /// State 4 (volume) with either height, 2 (boundary) for a closed point
  /// list, else as created; the settings of the live section type show the
  /// foreground opaque and hide the fill's hatch. ZaError_InvalidIndex for
  /// no points without heights; ZaError(eNotInitializedYet) while the
  /// settings class is not registered.
  ZaSmartPtr<ZaGiDrawable> createLiveSection(ZaRxObject* database, ZaDbStub* unused, const ZaGePoint3dArray& points,
                                             const ZaGeVector3d& verticalDir, const double* topHeight,
                                             const double* bottomHeight) const override;
  bool isLiveSection(const ZaGiDrawable* drawable) const override;
  /// Results come in the entity's own coordinates when the entity could
  /// take the transform; under a non-uniform scale a moved copy of the
  /// section cuts the untransformed entity instead.
  bool generateSectionGeometry(const ZaGiDrawable* section, const ZaGiDrawable* entity,
                               const ZaGeMatrix3d& entityToWorld, ZaGiSectionGeometry& out,
                               bool* flags) const override;
  ZaSmartPtr<ZaGiSectionGeometryMap> createSectionGeometryMap() override;
  int classifyExtentsRelativelySection(const ZaGiDrawable* section, const ZaGeExtents3d& extents) const override;

 protected:
  /// The cut itself: the section's generateSectionGeometry with the final
  /// flag set. Derived managers may cut otherwise.
  virtual ZaResult cut(const ZaDbSection* section, ZaDbEntity* entity, ZaDbEntityArray& boundary,
                       ZaDbEntityArray& fill, ZaDbEntityArray& background, ZaDbEntityArray& foreground,
                       ZaDbEntityArray& tangency) const;

 private:
  /// The section and entity to cut, a copy taken by `m` where needed, and
  /// whether results go back by the inverse of `m`; false when neither
  /// way works.
  bool workingPair(const ZaDbSection* section, const ZaDbEntity* entity, const ZaGeMatrix3d& m,
                   ZaSmartPtr<ZaDbSection>& workSection, ZaSmartPtr<ZaDbEntity>& workEntity, bool& back) const;
};
