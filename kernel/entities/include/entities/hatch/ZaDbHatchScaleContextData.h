// The per-scale data of annotative hatches: the pattern lines, scale and
// base direction under one annotation scale, boundary loops that differ per
// scale and the hatch lines computed for that scale; and the per-view form
// with its viewport, target and twist.
#pragma once

#include "runtime/gi/GiFill.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGeMatrix2d;

class ZaDbHatchScaleContextDataImpl : public ZaDbAnnotScaleObjectContextDataImpl {
 public:
  ZaResult dwgInContextData(ZaDbDwgFiler* filer) override;
  void dwgOutContextData(ZaDbDwgFiler* filer) const override;
  void clearBoundary() { m_loops.clear(); }

  ZaArray<ZaHatchPatternLine> m_lines;
  double m_patternScale = 1.0;
  ZaGeVector3d m_baseAngle = ZaGeVector3d::kXAxis;
  ZaArray<ZaDbHatchImpl::Loop> m_loops;
  ZaArray<ZaGePoint2d> m_starts;
  ZaArray<ZaGePoint2d> m_ends;
  bool m_linesValid = false;
  /// The hatch's stroke revision the lines were computed at; lines read
  /// from a file carry 0.
  std::uint32_t m_linesRevision = 0;
};

class ZaDbHatchViewContextDataImpl : public ZaDbHatchScaleContextDataImpl {
 public:
  ZaResult dwgInContextData(ZaDbDwgFiler* filer) override;
  void dwgOutContextData(ZaDbDwgFiler* filer) const override;

  ZaDbObjectId m_viewportId;
  ZaGeVector3d m_viewTarget;
  double m_viewRotation = 0.0;
  bool m_flag290 = false;
};

/// A hatch's values under one annotation scale. Getters need read access,
/// setters write access; the line cache needs neither, so that drawing
/// with the hatch open for read can fill it. Loop indices out of range
/// throw ZaError(eInvalidInput), segment indices ZaError_InvalidIndex.
class ZaDbHatchScaleContextData : public ZaDbAnnotScaleObjectContextData {
 public:
  ZA_DECLARE_MEMBERS(ZaDbHatchScaleContextData);
  ZaDbHatchScaleContextData() : ZaDbAnnotScaleObjectContextData(new ZaDbHatchScaleContextDataImpl) {}

  const ZaArray<ZaHatchPatternLine>& hatchPattern() const;
  void setHatchPattern(const ZaArray<ZaHatchPatternLine>& lines);
  double patternScale() const;
  void setPatternScale(double scale);
  ZaGeVector3d patternBaseAngle() const;
  void setPatternBaseAngle(const ZaGeVector3d& direction);

  unsigned numLoops() const;
  std::int32_t loopTypeAt(int index) const;
  void setLoopTypeAt(int index, std::int32_t type);
  /// The type; the loop's own edges (still owned by it) when it has an
  /// edge list, `curves` untouched otherwise.
  void getLoopAt(const ZaDbHatch* hatch, int index, std::int32_t& type, ZaArray<ZaGeCurve2d*>& curves) const;
  /// The loop takes the curves as its edges and drops what it held.
  void setLoopAt(int index, std::int32_t type, const ZaArray<ZaGeCurve2d*>& curves);
  void appendLoop(std::int32_t type, const ZaArray<ZaGeCurve2d*>& curves);
  /// Before `index` (numLoops appends); the given curves are taken over.
  void insertLoopAt(int index, std::int32_t type, const ZaArray<ZaGeCurve2d*>& curves);
  void removeLoopAt(int index);
  void setNumLoops(int count);

  void getHatchLinesData(const ZaDbHatch* hatch, ZaArray<ZaGePoint2d>& starts, ZaArray<ZaGePoint2d>& ends) const;
  /// Stores the segments and marks them valid.
  void setHatchLinesData(const ZaArray<ZaGePoint2d>& starts, const ZaArray<ZaGePoint2d>& ends);
  /// true asks for the lines to be computed again.
  void setEvaluateHatch(bool evaluate);
  bool isValidHatchLines(const ZaDbHatch* hatch) const;
  unsigned numHatchLines(const ZaDbHatch* hatch) const;
  void getHatchLineDataAt(const ZaDbHatch* hatch, int index, ZaGePoint2d& start, ZaGePoint2d& end) const;
  void setHatchLineDataAt(int index, const ZaGePoint2d& start, const ZaGePoint2d& end);
  /// Segments, pattern lines and loops by a transformation of the hatch
  /// plane; pattern scale, base angle and the valid flag stay.
  void transformBy(const ZaGeMatrix2d& m);

  /// From data of this class: its DWG record (the line cache stays); from
  /// a hatch: its pattern lines, the inverse annotation scale and the base
  /// direction turned by its pattern angle; from anything else: nothing.
  void copyFrom(const ZaRxObject* source) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;

 protected:
  explicit ZaDbHatchScaleContextData(ZaDbHatchScaleContextDataImpl* impl) : ZaDbAnnotScaleObjectContextData(impl) {}
  ZaDbHatchScaleContextDataImpl* hatchDataImpl() const {
    return static_cast<ZaDbHatchScaleContextDataImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};

/// The hatch's values in one view of an annotation scale.
class ZaDbHatchViewContextData : public ZaDbHatchScaleContextData {
 public:
  ZA_DECLARE_MEMBERS(ZaDbHatchViewContextData);
  ZaDbHatchViewContextData() : ZaDbHatchScaleContextData(new ZaDbHatchViewContextDataImpl) {}

  ZaDbObjectId viewportId() const;
  void setViewportId(const ZaDbObjectId& id);
  ZaGeVector3d viewTarget() const;
  void setViewTarget(const ZaGeVector3d& target);
  double viewRotation() const;
  void setViewRotation(double rotation);

  /// Only from data of this class.
  void copyFrom(const ZaRxObject* source) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;

 private:
  ZaDbHatchViewContextDataImpl* viewDataImpl() const {
    return static_cast<ZaDbHatchViewContextDataImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};

/// The context extension of hatches: new data of the class of the
/// collection (scale or view), taken from the hatch and bound to the
/// context, its pattern scaled by the inverse annotation scale about the
/// hatch's origin point.
class ZaDbObjectContextHatchPE : public ZaDbObjectContextPE {
 public:
  ZaSmartPtr<ZaDbObjectContextData> createContextData(const ZaDbObject* object, const ZaDbObjectContext& context,
                                                      const ZaDbObjectContext& defaultContext) const override;
};

/// Attaches the one hatch context extension to the hatch class (rxInit)
/// and takes it off again (rxUninit); the entities module calls both.
struct ZaDbHatchContextPEAttachment {
  static void rxInit();
  static void rxUninit();
};
