// The linetype applier: pattern normalisation, alignment of the pattern to
// a curve and the walk that emits dashes, dots and embedded elements.
#include "gi/linetype/GiLinetypeApplier.h"

#include <cmath>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/curves/ZaGeCurve3d.h"

namespace {
constexpr double kZaGiLtZero = 1e-10;
// Above this count align gives up on the pattern and apply draws the curve as one dash.
constexpr std::int32_t kZaGiLtMaxRepetitions = 10000;

ZaRxObjectPtr zaGiLtApplierCreate() {
  return ZaRxObjectPtr(ZaRxObjectImpl<ZaGiLinetypeApplierImpl, ZaGiLinetypeApplier>::createObject().detach(),
                       kZaRxObjAttach);
}

double zaGiLtPointTol() { return ZaGeContext::gTol.equalPoint(); }

// Such an element draws no dash or dot of its own, so setLinetype does not count it as visible.
bool zaGiLtIsZeroShape(const ZaGiLinetypeDash& d) { return d.isEmbeddedShape() && std::fabs(d.length) <= kZaGiLtZero; }
}  // namespace

ZA_DEFINE_MEMBERS_EX(ZaGiLinetypeApplier, ZaRxObject, L"ZaGiLinetypeApplier", zaGiLtApplierCreate)

ZaGiLinetypeDashArray* ZaGiLinetypeApplierImpl::const_dashes = nullptr;

// Builds the shared one-element array once; further calls change nothing until releaseConstDashes.
// setLinetype manages without it by building its own.
void ZaGiLinetypeApplierImpl::createConstDashes() {
  if (const_dashes) return;
  const_dashes = new ZaGiLinetypeDashArray();
  const_dashes->append(ZaGiLinetypeDash());
}

void ZaGiLinetypeApplierImpl::releaseConstDashes() {
  delete const_dashes;
  const_dashes = nullptr;
}

// Caches what align needs until a setter clears `valid`. It may also store the dash sum in the
// linetype as its pattern length.
void ZaGiLinetypeApplierImpl::PrecachedAlignData::Calculate(ZaGiLinetype& linetype) {
  if (valid) return;
  const ZaGiLinetypeDashArray& d = linetype.dashes();
  dashSum = linetype.dashSum();
  hasGapsOrShapes = false;
  for (const ZaGiLinetypeDash& e : d) hasGapsOrShapes = hasGapsOrShapes || e.length < 0.0 || e.hasEmbedded();
  if (!linetype.isPatternLengthValid()) {
    // Read before and written back after setPatternLength, so the valid bit is the one flag that
    // can differ afterwards.
    const std::uint32_t flags = linetype.flags();
    linetype.setPatternLength(dashSum);
    linetype.setFlags(flags | ZaGiLinetype::kPatternLengthValid);
  }
  patternLength = linetype.patternLength();
  if (std::fabs(patternLength) <= kZaGiLtZero) patternLength = dashSum;
  // Repetitions are counted by pattern length but drawn by dash sum; when the two differ, generate
  // may need further passes.
  lengthsDiffer = std::fabs(patternLength - dashSum) > kZaGiLtZero;
  valid = true;
}

// Makes sure that the pattern has something to draw. An empty one gets a single default dash, and
// one made up of gaps and zero-length shapes gets a default dash in front: {-1, -2} becomes
// {default, -1, -2}.
void ZaGiLinetypeApplierImpl::setLinetype(const ZaGiLinetype& linetype, double scale) {
  m_linetype = linetype;
  m_scale = scale;
  m_align.valid = false;
  // The stored pattern length no longer fits once an element is added, so both such branches clear
  // its valid bit.
  const std::uint32_t noLength = m_linetype.flags() & ~std::uint32_t(ZaGiLinetype::kPatternLengthValid);
  if (m_linetype.dashes().isEmpty()) {
    ZaGiLinetypeDashArray dot;
    if (const_dashes)
      dot = *const_dashes;
    else
      dot.append(ZaGiLinetypeDash());
    m_linetype.dashes() = dot;
    m_linetype.setFlags(noLength);
    return;
  }
  for (const ZaGiLinetypeDash& e : m_linetype.dashes())
    if (e.length >= 0.0 && !zaGiLtIsZeroShape(e)) return;
  m_linetype.dashes().insertAt(0, ZaGiLinetypeDash());
  m_linetype.setFlags(noLength);
}

// Takes the elements as given, without the additions made by setLinetype.
void ZaGiLinetypeApplierImpl::setLinetypeDirect(const ZaGiLinetype& linetype, double scale) {
  m_linetype = linetype;
  m_scale = scale;
  m_align.valid = false;
}

// The cast is needed because Calculate may write the pattern length into the linetype.
double ZaGiLinetypeApplierImpl::getLinetypePatternLength() const {
  m_align.Calculate(const_cast<ZaGiLinetype&>(m_linetype));
  return m_align.dashSum * m_scale;
}

bool ZaGiLinetypeApplierImpl::ltHasDashes() const {
  const double tol = zaGiLtPointTol();
  for (const ZaGiLinetypeDash& e : m_linetype.dashes())
    if (e.length > tol) return true;
  return false;
}

// Flag 0 lets the curve decide between closed and open fitting, 1 forces closed and 2 open; other
// values keep the previous choice. Returns false, with nothing emitted, when the pattern does not
// fit and has no real dash to draw instead.
bool ZaGiLinetypeApplierImpl::apply(const ZaGeCurve3d& curve, SegTaker& taker, int flags) {
  ZaGeInterval interval;
  curve.getInterval(interval);
  if (!interval.isBounded()) throw ZaError(eDegenerateGeometry);
  m_interval = interval;
  m_pCurve = &curve;
  m_pTaker = &taker;
  if (flags == 1) m_closedFit = true;
  if (flags == 2) m_closedFit = false;
  if (flags == 0) m_closedFit = curve.isClosed(ZaGeContext::gTol);
  const int aligned = align();
  if (aligned == 1) {
    generate();
    return true;
  }
  // -1 means too many repetitions, where a solid line stands in for the pattern. With 0 that
  // happens just for linetypes with dashes.
  const bool result = aligned == -1 || ltHasDashes();
  if (!result) return false;
  const double lower = m_interval.lowerBound(), upper = m_interval.upperBound();
  if (upper - lower > kZaGiLtZero)
    taker.dash(lower, upper);
  else
    taker.dot(lower);
  return true;
}

// Fits the pattern to the curve and sets the scale, repetitions and start offset that the generate
// methods rely on. Returns 1 when fitted, 0 when the pattern cannot be used and -1 when it would
// repeat too often.
int ZaGiLinetypeApplierImpl::align() {
  const double tol = zaGiLtPointTol();
  const double lower = m_interval.lowerBound(), upper = m_interval.upperBound();
  if (lower > upper - tol) return 0;
  m_align.Calculate(m_linetype);
  if (!m_align.hasGapsOrShapes) return 0;
  const double len = m_pCurve->length(lower, upper, tol);
  const double p = m_scale * m_align.patternLength;
  m_currentScale = m_scale;
  m_repetitions = 0;
  if (std::fabs(p) <= kZaGiLtZero || len < p) return 0;
  double n = 0.0;
  if (m_closedFit) {
    // A closed curve takes a whole number of patterns, stretched to leave no seam: length 10 and
    // pattern 3 give n = 3 and, at scale 1, a current scale of 10/9.
    n = std::floor(len / p + 0.5);
    if (n == 1.0 && m_linetype.dashes().size() == 2)
      n = 2.0;
    else if (n > kZaGiLtMaxRepetitions)
      return -1;
    m_currentScale = len / (m_align.patternLength * n);
    m_startOffset = 0.0;
  } else {
    // The tolerance lets a length just short of a whole multiple count as that multiple.
    n = std::floor(len / p + tol);
    if (n > kZaGiLtMaxRepetitions) return -1;
    const double f = m_scale * m_linetype.dashes()[0].length;
    const double r = len - n * p;
    if (f > 0.0) {
      // Shares the remainder between both ends. Pattern {2, -1} on length 10 gives n = 3, r = 1
      // and an offset of 1.5: the curve opens and closes with a dash of 1.5 and keeps full
      // elements in between.
      m_startOffset = (r + f) / 2.0;
    } else if (f < 0.0) {
      const double s = (r + f) / 2.0;
      m_startOffset = s >= 0.0 ? s : 2.0 * f - s;
    } else {
      const double g = std::fabs(m_scale * m_linetype.dashes()[1].length);
      // A pattern starting with a dot widens the first and last gap instead. {0, -1} on length 3.5
      // gives -1.25, with dots at 0, 1.25, 2.25 and 3.5; the negative sign tells the generate
      // methods to use gaps.
      m_startOffset = -(r + 2.0 * g) / 2.0;
    }
  }
  m_repetitions = std::int32_t(n);
  return 1;
}

double ZaGiLinetypeApplierImpl::advance(double from, double length) const {
  return m_pCurve->paramAtLength(from, length, true, m_deviation);
}

// Uses the scale fitted by align, which must have run first.
double ZaGiLinetypeApplierImpl::scaledLength(std::uint32_t i) const {
  return m_linetype.dashes()[i].length * m_currentScale;
}

void ZaGiLinetypeApplierImpl::emitText(double param, std::uint32_t j) {
  // A copy is scaled, so the stored linetype stays usable for the next curve.
  ZaGiLinetypeDash d = m_linetype.dashes()[j];
  d.shapeOffset.x *= m_currentScale;
  d.shapeOffset.y *= m_currentScale;
  d.shapeScale *= m_currentScale;
  m_pTaker->text(param, d);
}

// Progress shared by the passes: `cur` and `end` are curve parameters, not lengths, `stop` ends
// the current pass and `repeat` asks for another.
struct ZaGiLinetypeApplierImpl::GenState {
  double cur = 0.0;
  double end = 0.0;
  bool repeat = false;
  bool stop = false;
  bool aborted = false;
  int countdown = 10;
};

void ZaGiLinetypeApplierImpl::generate() {
  GenState s;
  s.cur = m_interval.lowerBound();
  s.end = m_interval.upperBound();
  for (;;) {
    const double before = s.cur;
    // Set anew for each pass, because generatePass clears it on reaching the end of the curve.
    s.repeat = m_align.lengthsDiffer && (m_closedFit || m_linetype.dashes()[0].length >= 0.0);
    s.stop = false;
    if (!generatePass(s)) return;
    generateTail(s);
    // A pass that gets nowhere would repeat for ever.
    if (!s.repeat || !(s.cur > before)) return;
  }
}

// False when the taker aborted.
bool ZaGiLinetypeApplierImpl::generatePass(GenState& s) {
  const std::uint32_t count = m_linetype.dashes().size();
  for (std::int32_t i = 0; i < m_repetitions && !s.stop; ++i) {
    for (std::uint32_t j = 0; j < count && !s.stop; ++j) {
      // The taker is asked about aborting at every tenth element, counted across passes.
      if (--s.countdown == 0) {
        if (m_pTaker->abortGeneration()) return false;
        s.countdown = 10;
      }
      if (!generateElement(s, i, j)) continue;
      const ZaGiLinetypeDash& e = m_linetype.dashes()[j];
      // `cur` has already moved, so an embedded element sits at the end of its dash or gap, and is
      // left out past the curve's end.
      if (e.hasEmbedded() && s.cur <= s.end) emitText(s.cur, j);
      if (s.cur >= s.end) {
        s.stop = true;
        s.repeat = false;
      }
    }
  }
  return true;
}

// False when the element is skipped altogether.
bool ZaGiLinetypeApplierImpl::generateElement(GenState& s, std::int32_t rep, std::uint32_t j) {
  const double l = scaledLength(j);
  if (rep == 0 && j == 0) {
    // The offset replaces the first dash's own length; generateTail closes the curve with the same
    // length.
    if (m_startOffset > 0.0) {
      double p = advance(s.cur, m_startOffset);
      trimParamByUpperBound(p, s.end);
      m_pTaker->dash(s.cur, p);
      s.cur = p;
      return true;
    }
    if (l < 0.0 && m_startOffset < 0.0) {
      s.cur = advance(s.cur, -m_startOffset);
      m_startOffset = -m_startOffset;
      return true;
    }
  }
  if (m_startOffset < 0.0) {
    // Leaves out the last element, since generateTail supplies the widened last gap and the
    // closing dot.
    if (rep == m_repetitions - 1 && j + 1 == m_linetype.dashes().size()) {
      s.stop = true;
      return false;
    }
    if (rep == 0 && j == 1) {
      s.cur = advance(s.cur, -m_startOffset);
      return true;
    }
  }
  generateByLength(s, j, rep);
  return true;
}

void ZaGiLinetypeApplierImpl::generateByLength(GenState& s, std::uint32_t j, std::int32_t rep) {
  const double l = scaledLength(j);
  if (l > 0.0) {
    double p = advance(s.cur, l);
    trimParamByUpperBound(p, s.end);
    if (p > s.cur) {
      m_pTaker->dash(s.cur, p);
      s.cur = p;
    } else {
      // The step was too small to move the parameter, or the end is reached: draw what is left and
      // finish, so that the walk cannot stall.
      if (s.end > s.cur) m_pTaker->dash(s.cur, s.end);
      s.cur = s.end;
    }
  } else if (l < 0.0) {
    const double p = advance(s.cur, -l);
    // A gap is not trimmed and may pass the end, which is why generatePass tests with >=.
    s.cur = p > s.cur ? p : s.end;
  } else {
    const std::uint32_t count = m_linetype.dashes().size();
    const bool veryFirst = rep == 0 && j == 0;
    // The element before the first is the pattern's last, except at the very start of a pass. A
    // dot right after a dash is dropped, as it would fall on the dash's end.
    const double prev = j > 0 ? scaledLength(j - 1) : scaledLength(count - 1);
    const bool afterDash = !veryFirst && prev > kZaGiLtZero;
    if (s.end - s.cur >= -kZaGiLtZero && !afterDash) m_pTaker->dot(s.cur);
  }
}

// Mirrors the opening: a dash for a positive offset, a gap and a dot for a negative one. A closed
// fit has offset 0 and needs no tail.
void ZaGiLinetypeApplierImpl::generateTail(GenState& s) {
  if (m_startOffset > 0.0) {
    double p = advance(s.cur, m_startOffset);
    if (m_linetype.dashes()[0].length < 0.0) p = advance(p, m_startOffset);
    trimParamByUpperBound(p, s.end);
    if (p > s.cur) m_pTaker->dash(s.cur, p);
    s.cur = p;
  } else if (m_startOffset < 0.0) {
    double p = advance(s.cur, -m_startOffset);
    trimParamByUpperBound(p, s.end);
    s.cur = p;
    m_pTaker->dot(s.cur);
  }
}
