// The per-scale data of an annotative classic leader: its vertices, the
// offsets of its annotation and block insertion, its horizontal direction
// and the side of its hook line under one annotation scale.
#pragma once

#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "entities/leaders/ZaDbLeader.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaDbLeaderObjectContextDataImpl : public ZaDbAnnotScaleObjectContextDataImpl {
 public:
  ZaResult dwgInContextData(ZaDbDwgFiler* filer) override;
  void dwgOutContextData(ZaDbDwgFiler* filer) const override;

  /// Data made without a leader has no direction and no hook side.
  ZaDbLeaderContextValues m_values{{}, {}, {}, ZaGeVector3d(), false};
};

/// A leader's geometry under one scale. Getters need read access, setters
/// write access.
class ZaDbLeaderObjectContextData : public ZaDbAnnotScaleObjectContextData {
 public:
  ZA_DECLARE_MEMBERS(ZaDbLeaderObjectContextData);
  ZaDbLeaderObjectContextData() : ZaDbAnnotScaleObjectContextData(new ZaDbLeaderObjectContextDataImpl) {}

  /// Appends a vertex; true.
  virtual bool addLast(const ZaGePoint3d& point);
  virtual ZaGeVector3d annotationOffset() const;
  virtual ZaGeVector3d blockInsertOffset() const;
  virtual void clearFurtherVertices();
  /// The last vertex; eInvalidInput (point untouched) without vertices.
  virtual ZaResult endPoint(ZaGePoint3d& point) const;
  virtual const ZaGePoint3dArray& furtherVertices() const;
  /// Throws eInvalidInput for a negative index, the invalid-index error
  /// past the last vertex.
  virtual ZaGePoint3d getVertex(int index) const;
  virtual bool hookLineDirSameAsHorizon() const;
  virtual ZaGeVector3d horizontal() const;
  virtual int numFurtherVertices() const;
  /// Nothing without vertices.
  virtual void removeLastVertex();
  virtual ZaResult setAnnotationOffset(const ZaGeVector3d& offset);
  virtual ZaResult setBlockInsertOffset(const ZaGeVector3d& offset);
  virtual ZaResult setFurtherVertices(const ZaGePoint3dArray& vertices);
  virtual ZaResult setHookLineDirSameAsHorizon(bool same);
  virtual ZaResult setHorizontal(const ZaGeVector3d& direction);
  /// The errors of getVertex.
  virtual void setVertex(int index, const ZaGePoint3d& point);

  /// From data of this class: its DWG record; from a leader: its own
  /// vertices, offsets, direction and hook side; from anything else:
  /// nothing.
  void copyFrom(const ZaRxObject* source) override;
  /// Groups 70, 10 per vertex, 11, 290, 12 and 13 after the scale section.
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;

  ZaDbLeaderObjectContextDataImpl* leaderDataImpl() const {
    return static_cast<ZaDbLeaderObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};

/// The leader's answers to the annotation-scale framework: new per-scale
/// data starts as the leader's default vertex set. It runs under the class
/// of its base and goes onto the leader class with the leader's watcher.
class ZaDbObjectContextLeaderPE : public ZaDbObjectContextPE {
 public:
  /// A copy of the leader's default values for `context`; not yet added.
  ZaSmartPtr<ZaDbObjectContextData> createContextData(const ZaDbObject* object, const ZaDbObjectContext& context,
                                                      const ZaDbObjectContext& defaultContext) const override;
  /// Makes the leader's context data manager first when it has none.
  ZaResult addContext(ZaDbObject* object, const ZaDbObjectContext& context) const override;
  /// Only leader per-scale data.
  bool isValidContextData(const ZaDbObject* object, const ZaDbObjectContextData* data) const override;
  /// Onto the leader class and off again (nothing without the framework).
  static void attach();
  static void detach();
};
