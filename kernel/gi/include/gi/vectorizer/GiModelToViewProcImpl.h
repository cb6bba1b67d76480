// The model-to-view processor and its deviation objects.
#pragma once

#include <vector>

#include "gi/conveyor/GiDeviation.h"
#include "gi/vectorizer/GiModelToViewProc.h"
#include "gi/clip/GiMultiGeometryClipConnector.h"
#include "gi/clip/GiOrthoClipperExImpl.h"
#include "gi/nodes/GiXformImpl.h"
#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGeMatrix3d.h"

/// A deviation answering from a world deviation object when one is set,
/// else from one value per deviation type.
class ZaGiDeviationImpl : public ZaGiDeviation {
 public:
  ZaGiDeviationImpl() { m_values.resize(5, 0.0); }
  const ZaGiDeviation* m_pWorld = nullptr;
  ZaGeDoubleArray m_values;

 protected:
  /// Throws ZaError(eInvalidIndex) for a type past the values.
  double value(ZaGiDeviationType type) const;
};

/// Model-space deviation: the world answer at the model point carried to
/// world, scaled by the scale of the model transform.
class ZaGiModelDeviationImpl : public ZaGiDeviationImpl {
 public:
  double deviation(ZaGiDeviationType type, const ZaGePoint3d& point) const override;
  const std::vector<ZaGeMatrix3d>* m_pModelStack = nullptr;
};

class ZaGiModelToViewProcImpl;

/// Eye-space deviation: the world answer at the eye point carried to world.
class ZaGiEyeDeviationImpl : public ZaGiDeviationImpl {
 public:
  double deviation(ZaGiDeviationType type, const ZaGePoint3d& point) const override;
  const ZaGiModelToViewProcImpl* m_pOwner = nullptr;
};

/// Unclipped, model input feeds the model-to-eye node and eye input the
/// eye node, both straight into the destination. The first pushed clip
/// boundary links both nodes into the staged clipper, whose output goes
/// through the clip-to-output node to the destination; popping the last
/// restores the direct wiring.
class ZaGiModelToViewProcImpl : public ZaGiModelToViewProc, public ZaGiDeviation, public ZaGiConveyorOutput {
 public:
  ZaGiModelToViewProcImpl();
  ~ZaGiModelToViewProcImpl() override;

  void setDrawContext(ZaGiConveyorContext* pDrawContext) override;
  ZaGiConveyorInput& modelInput() override { return m_modelToEyeXform.input(); }
  ZaGiConveyorInput& eyeInput() override { return m_eyeToModelXform.input(); }
  ZaGiConveyorOutput& output() override { return *this; }
  void setDestGeometry(ZaGiConveyorGeometry& destGeometry) override;
  ZaGiConveyorGeometry& destGeometry() const override { return *m_pDestGeometry; }

  void setEyeToOutputTransform(const ZaGeMatrix3d& xfm) override;
  const ZaGeMatrix3d& eyeToOutputTransform() const override { return m_eyeToOutput; }
  void setView(const ZaGePoint3d& origin, const ZaGeVector3d& xAxis, const ZaGeVector3d& yAxis,
               const ZaGeVector3d& zAxis) override;
  void setWorldToEyeTransform(const ZaGeMatrix3d& xfm) override;
  const ZaGeMatrix3d& worldToEyeTransform() const override { return m_worldToEye; }
  const ZaGeMatrix3d& eyeToWorldTransform() const override;
  const ZaGeMatrix3d& modelToEyeTransform() const override { return m_modelToEye; }
  const ZaGeMatrix3d& eyeToModelTransform() const override;
  void pushModelTransform(const ZaGeMatrix3d& xfm) override;
  void popModelTransform() override;
  bool isEmptyModelMatrixStack() const override { return m_modelStack.empty(); }
  const ZaGeMatrix3d& modelToWorldTransform() const override;
  const ZaGeMatrix3d& worldToModelTransform() const override;
  ZaGiXform& getModelToEyeXform() override { return m_modelToEyeXform; }
  ZaGiXform& getEyeToModelXform() override { return m_eyeToModelXform; }
  void pushClipBoundary(const ZaGiClipBoundary* pBoundary) override { pushClipBoundary(pBoundary, nullptr); }
  void pushClipBoundary(const ZaGiClipBoundary* pBoundary, const ZaGiAbstractClipBoundary* pClipInfo) override;
  void popClipBoundary() override;
  bool isClipping() const override { return !m_clipStages.empty(); }
  bool isEmptyClipSet() const override { return !m_clipStages.empty() && m_clipStages.back().nEmptyPushes > 0; }
  void initGeometryClipStatus() override;
  std::uint32_t getGeometryClipStatus(bool bIgnore, bool bClear) override;
  void setWorldDeviation(const ZaGiDeviation* pDeviation) override;
  void setWorldDeviation(const ZaGeDoubleArray& deviations) override;
  const ZaGiDeviation& worldDeviation() const override { return *m_pWorldDeviation; }
  const ZaGiDeviation& modelDeviation() const override { return m_modelDeviation; }
  const ZaGiDeviation& eyeDeviation() const override { return m_eyeDeviation; }
  void setClippingSpace(ClippingCS clipSpace) override { m_clippingSpace = clipSpace; }
  ClippingCS currentClippingSpace() const override { return m_clippingSpace; }
  void enableAnalyticCurvesClipping(bool bEnable) override { m_clipper.enableAnalyticCurvesClipping(bEnable); }
  bool isAnalyticCurvesClippingEnabled() const override { return m_clipper.isAnalyticCurvesClippingEnabled(); }
  void enableClippingDebugLog(const ZaString& fileName) override;
  void disableClippingDebugLog() override;
  bool isClippingDebugLogEnabled() const override { return !m_pClipLog.isNull(); }

  void switchSectioning(bool bOn) override;
  bool isSectioningEnabled() const override;

  /// The processor's own deviation: 0 for every type.
  double deviation(ZaGiDeviationType, const ZaGePoint3d&) const override { return 0.0; }

 private:
  struct ClipStage {
    ZaGeMatrix3d clipToWorld;
    std::int32_t nEmptyPushes = 0;
    std::int32_t nMultiPushes = 0;
    ZaSmartPtr<ZaGiSectionGeometryOutput> pSectionOutput;
    ZaSmartPtr<ZaGiCuttedGeometryOutput> pCuttingOutput;
  };

  /// Pushes one stage for each member of a multi-boundary.
  void pushMultiBoundary(const ZaGiClipBoundary* pBoundary, const ZaGiMultiClipBoundary& multi);
  /// The outputs a planar boundary's stage uses: its own while one thread
  /// draws, clones otherwise.
  void takeStageOutputs(ClipStage& stage, const ZaGiPlanarClipBoundary& planar);
  /// Adds (or removes) the connector entries of the newest stage.
  void switchClipperOutputs(ZaGiSectionGeometryOutput* pSection, ZaGiCuttedGeometryOutput* pCutting, bool bAdd);
  /// Links the clipper's section and cutting outputs to the connectors
  /// exactly while some entry wants the current drawable.
  void turnOnSectioning();
  /// Emits the clipper's pending sections.
  void flushSections();

  void updateXform();
  void viewChanged(bool wasNotIdentity);

  ZaGiModelDeviationImpl m_modelDeviation;
  const ZaGiDeviation* m_pWorldDeviation = this;
  ZaGeDoubleArray m_worldValues;
  ZaGiEyeDeviationImpl m_eyeDeviation;
  ZaStaticRxObject<ZaGiXformImpl> m_modelToEyeXform;
  ZaStaticRxObject<ZaGiXformImpl> m_eyeToModelXform;
  ZaGeMatrix3d m_eyeToOutput;
  ZaGeMatrix3d m_worldToEye;
  mutable ZaGeMatrix3d m_eyeToWorld;
  ZaGeMatrix3d m_modelToEye;
  mutable ZaGeMatrix3d m_eyeToModel;
  std::vector<ZaGeMatrix3d> m_modelStack;
  mutable ZaGeMatrix3d m_worldToModel;
  mutable std::uint32_t m_procFlags = 0x0b;
  ZaStaticRxObject<ZaGiOrthoClipperExImpl> m_clipper;
  ZaStaticRxObject<ZaGiXformImpl> m_clipToOutputXform;
  ZaStaticRxObject<ZaGiMultiGeometryClipConnector> m_sectionConnector;
  ZaStaticRxObject<ZaGiMultiGeometryClipConnector> m_cuttingConnector;
  std::vector<ClipStage> m_clipStages;
  ClippingCS m_clippingSpace = kClipInEye;
  ZaGiConveyorGeometry* m_pDestGeometry = &ZaGiEmptyGeometry::kVoid;
  ZaGiConveyorContext* m_pDrawContext = nullptr;
  ZaSmartPtr<ZaStreamBuf> m_pClipLog;
};
