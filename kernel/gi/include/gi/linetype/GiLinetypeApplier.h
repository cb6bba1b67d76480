// The linetype applier: walks a dash-list pattern along one parametric
// curve and reports dashes, dots and embedded elements as curve parameters
// to a callback. It draws nothing itself.
#pragma once

#include <cstdint>

#include "gi/linetype/GiLinetype.h"
#include "runtime/rx/RxClass.h"
#include "geometry/basics/ZaGeInterval.h"

class ZaGeCurve3d;

/// Cuts curves by a pattern. Set the pattern once (`setLinetype`), then
/// `apply` it curve by curve. Create through `createObject`
/// (class "ZaGiLinetypeApplier").
class ZaGiLinetypeApplier : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiLinetypeApplier);

  /// Receives the pieces of one curve. Owned by the caller.
  class SegTaker {
   public:
    /// A dot at `param`.
    virtual void dot(double param) = 0;
    /// A drawn piece between two parameters, `from` before `to`.
    virtual void dash(double from, double to) = 0;
    /// The embedded shape or text of `dash` at `param`; its shape offset and
    /// scale are already multiplied by the scale in effect for the curve.
    virtual void text(double param, const ZaGiLinetypeDash& dash) = 0;
    /// Asked every tenth element: true stops at once.
    virtual bool abortGeneration() const { return false; }

   protected:
    ~SegTaker() = default;
  };

  /// The tolerance of every parameter-at-length query.
  virtual void setDeviation(double deviation) = 0;
  /// Copies the pattern, normalised so that it never is empty and never
  /// consists of gaps only, and the scale.
  virtual void setLinetype(const ZaGiLinetype& linetype, double scale) = 0;
  /// Cuts `curve` for `taker`. `flags`: 0 fit a whole number of repetitions
  /// when the curve is closed, 1 always fit, 2 never fit, any other value
  /// keeps the previous choice. True when pieces were emitted (the whole
  /// curve as one dash or dot when the pattern does not fit); false when the
  /// caller must draw the curve continuous. Throws
  /// ZaError(eDegenerateGeometry), emitting nothing, for an unbounded curve.
  virtual bool apply(const ZaGeCurve3d& curve, SegTaker& taker, int flags) = 0;
  /// The pattern as stored (normalised).
  virtual void getLinetype(ZaGiLinetype& linetype) const = 0;
  virtual double getLinetypeScale() const = 0;
  /// Stores pattern and scale unchanged, e.g. one read back by `getLinetype`.
  virtual void setLinetypeDirect(const ZaGiLinetype& linetype, double scale) = 0;
  /// The sum of the absolute element lengths times the scale.
  virtual double getLinetypePatternLength() const = 0;
  /// Whether some element is longer than the point tolerance.
  virtual bool doesLinetypeHasDashes() const = 0;
};

/// Lowers `param` to `bound` when it is greater.
inline void trimParamByUpperBound(double& param, double bound) {
  if (param > bound) param = bound;
}

/// The applier. Curves of more than 10000 pattern repetitions are drawn as
/// one dash. A pass over the pattern that gets no further along the curve
/// ends the curve, so patterns without length cannot loop.
class ZaGiLinetypeApplierImpl : public ZaGiLinetypeApplier {
 public:
  /// Values per pattern, computed on first use.
  struct PrecachedAlignData {
    bool valid = false;
    double dashSum = 0.0;
    double patternLength = 0.0;
    bool hasGapsOrShapes = false;
    bool lengthsDiffer = false;
    void Calculate(ZaGiLinetype& linetype);
  };

  /// The one-dot pattern shared by every applier given an empty pattern;
  /// set up by the module start-up, null before.
  static ZaGiLinetypeDashArray* const_dashes;
  static void createConstDashes();
  static void releaseConstDashes();

  void setDeviation(double deviation) override { m_deviation = deviation; }
  void setLinetype(const ZaGiLinetype& linetype, double scale) override;
  bool apply(const ZaGeCurve3d& curve, SegTaker& taker, int flags) override;
  void getLinetype(ZaGiLinetype& linetype) const override { linetype = m_linetype; }
  double getLinetypeScale() const override { return m_scale; }
  void setLinetypeDirect(const ZaGiLinetype& linetype, double scale) override;
  double getLinetypePatternLength() const override;
  bool doesLinetypeHasDashes() const override { return ltHasDashes(); }

  bool ltHasDashes() const;
  /// 1 generate, 0 no pattern fits, -1 too many repetitions.
  int align();
  void generate();

 protected:
  double advance(double from, double length) const;
  double scaledLength(std::uint32_t i) const;

  ZaGiLinetype m_linetype;
  double m_scale = 0.0;
  double m_deviation = 0.0;
  bool m_closedFit = false;
  const ZaGeCurve3d* m_pCurve = nullptr;
  ZaGeInterval m_interval;
  double m_currentScale = 0.0;
  std::int32_t m_repetitions = 0;
  double m_startOffset = 0.0;
  SegTaker* m_pTaker = nullptr;
  mutable PrecachedAlignData m_align;

 private:
  struct GenState;
  bool generatePass(GenState& s);
  bool generateElement(GenState& s, std::int32_t rep, std::uint32_t j);
  void generateByLength(GenState& s, std::uint32_t j, std::int32_t rep);
  void generateTail(GenState& s);
  void emitText(double param, std::uint32_t j);
};
