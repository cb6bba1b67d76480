// The linetype redirector as vectorizers embed it.
#pragma once

#include "gi/conveyor/GiConveyorNode.h"
#include "gi/linetype/GiLinetypeRedir.h"
#include "geometry/basics/ZaGeDoubleArray.h"

/// Every source is listed with both linetypers' inputs and with the
/// redirector; the redirector's own wiring is made last and stands.
class ZaGiLinetypeRedirImpl : public ZaGiConveyorNodeImpl<ZaGiLinetypeRedirImpl, ZaGiLinetypeRedir> {
 public:
  ZaGiLinetypeRedirImpl();
  ~ZaGiLinetypeRedirImpl() override;

  // The class passes itself to its node base as a template argument and offers this method under
  // the same name as the linetyper does. The answer follows the active linetyper, so it can change
  // after `switchTo` as well as after a new linetype.
  ZaGiConveyorGeometry* optionalGeometry() { return m_pActive->redirectionGeometry(); }

  void setDrawContext(ZaGiConveyorContext* pDrawContext) override;
  void setDeviation(const ZaGeDoubleArray& deviations) override;
  void setDeviation(const ZaGiDeviation* pDeviation) override;
  std::uint32_t setLinetype(ZaDbStub* linetypeId, double scale, double generationCriteria,
                            double scaleMultiplier) override;
  // Reaches whichever linetyper is active at the time of the call, so a switch must come before a
  // record writes its pattern here.
  ZaGiLinetypeTraits& linetypeTraits() override { return m_pActive->linetypeTraits(); }
  void enable() override;
  bool enabled() const override { return m_pActive->enabled(); }
  void disable() override;
  void setAnalyticLinetypingCircles(bool on) override;
  bool isAnalyticLinetypingCircles() const override { return m_pActive->isAnalyticLinetypingCircles(); }
  void setAnalyticLinetypingComplexCurves(bool on) override;
  bool isAnalyticLinetypingComplexCurves() const override { return m_pActive->isAnalyticLinetypingComplexCurves(); }
  ZaGiConveyorGeometry* redirectionGeometry() override { return m_pActive->redirectionGeometry(); }
  void enableCache() override;
  void disableCache() override;
  bool cacheEnabled() const override { return m_pActive->cacheEnabled(); }
  void clearCache() override;

  ZaGiLinetypeTraits& dgLinetypeTraits() override;
  void switchTo(Direction direction) override;
  Direction currentRedir() const override { return m_direction; }
  ZaGiLinetyper* activeLinetyper() override { return m_pActive; }
  const ZaGiLinetyper* activeLinetyper() const override { return m_pActive; }

  void addSourceNode(ZaGiConveyorOutput& sourceNode) override;
  void removeSourceNode(ZaGiConveyorOutput& sourceNode) override;
  void setDestGeometry(ZaGiConveyorGeometry& destGeometry) override;

 private:
  template <class F>
  void forBoth(F f) {
    // Dereferenced without a test, so the plain linetyper must exist before any setting is
    // forwarded. The complex one is skipped until it has been created, and a setting made before
    // then has to be handed to it at creation.
    f(*m_pPlain);
    if (!m_pComplex.isNull()) f(*m_pComplex);
  }
  void createComplex();

  ZaSmartPtr<ZaGiLinetyper> m_pPlain;
  ZaSmartPtr<ZaGiLinetyper> m_pComplex;
  // A borrowed pointer to one of the two linetypers held above. The inline queries use it
  // unchecked, so it must be set before the first of them, and it must change together with
  // `m_direction`.
  ZaGiLinetyper* m_pActive = nullptr;
  Direction m_direction = kToLinetyper;
  ZaGiConveyorContext* m_pContext = nullptr;
  ZaGeDoubleArray m_deviations;
  const ZaGiDeviation* m_pDeviation = nullptr;
};
