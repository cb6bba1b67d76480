// The layout engine base: definition points into the plane, text and
// arrowhead parameters, text measuring.
#include "annotation/recompute/ZaRecomputorEngine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "entities/text/ZaDbMText.h"

namespace za_recomputor_engine {
// Prepares the values a dimension's layout works from: flattened definition points, cleaned sizes,
// measured text, and whether text and arrowheads stay inside. The setters and measuring methods
// store into members, and textWidth() and textHeight() combine these with the gap, so they are
// meaningful only afterwards. Text holding a "\X" code is divided by createXText, whose m_hasXText
// flag changes how calcTextExtents and the size getters work; applyXText then places the lower
// part.
ZaGePoint3d flat(const ZaGePoint3d& p) { return ZaGePoint3d(p.x, p.y, 0.0); }
// Negative sizes, NaN and infinity all become 0, which the size getters read as nothing measured.
double finiteOr0(double v) { return std::isfinite(v) && v > 0 ? v : 0.0; }
}  // namespace za_recomputor_engine

void ZaRecomputorEngine::transformBy(const ZaGeMatrix3d& m) {
  namespace e = za_recomputor_engine;
  m_defPoint1 = e::flat(m * m_defPoint1);
  m_defPoint2 = e::flat(m * m_defPoint2);
}

void ZaRecomputorEngine::setTextParams(unsigned just, unsigned tad, double gap) {
  m_dimjust = just;
  m_dimtad = tad;
  // The sign of the gap carries the frame flag: -0.5 gives a gap of 0.5 with boxed text, 0.5 the
  // same gap without a box.
  m_gap = std::isfinite(gap) ? std::fabs(gap) : 0.0;
  m_boxedText = gap < 0.0;
}

void ZaRecomputorEngine::setAszParams(double size1, double size2, double fitSize, bool flip1, bool flip2) {
  namespace e = za_recomputor_engine;
  m_arrowSize1 = e::finiteOr0(size1);
  m_arrowSize2 = e::finiteOr0(size2);
  m_arrowSize = e::finiteOr0(fitSize);
  m_arrow1Flipped = flip1;
  m_arrow2Flipped = flip2;
}

void ZaRecomputorEngine::calcTextExtents(ZaDbMText* text, bool, bool) {
  namespace e = za_recomputor_engine;
  m_textWidth = text ? e::finiteOr0(text->actualWidth()) : 0.0;
  m_textHeight = text ? e::finiteOr0(text->actualHeight()) : 0.0;
  // Text with contents but no measured height falls back to its nominal text height, so it still
  // takes up room.
  if (text && m_textHeight == 0.0 && !text->contents().isEmpty()) m_textHeight = e::finiteOr0(text->textHeight());
  // With "\X" text the width keeps the maximum over successive calls, so the wider part counts,
  // while the main height is that of the latest call.
  if (m_hasXText) {
    m_mainTextHeight = m_textHeight;
    m_textMaxWidth = std::max(m_textMaxWidth, m_textWidth);
  }
  // An empty measurement leaves the earlier m_textExtents in place, although width and height are
  // already 0.
  if (m_textWidth == 0.0 && m_textHeight == 0.0) return;
  m_textExtents.set(ZaGePoint3d(-m_textWidth / 2, -m_textHeight / 2, 0), ZaGePoint3d(m_textWidth / 2, m_textHeight / 2, 0));
}

double ZaRecomputorEngine::textWidth() const {
  // The inspection shape widens the text by one overall height: overall width 3, height 1 and gap
  // 0.5 give 3 + 1 + 1 = 5.
  if (m_labelShown || m_rateShown) return overallWidth() + (m_inspectionShape ? overallHeight() : 0.0) + 2 * m_gap;
  if (m_inspectionShape) return overallWidth() + overallHeight() + 2 * m_gap;
  if (m_hasXText && m_textMaxWidth > 0) return m_textMaxWidth + 2 * m_gap;
  // Empty text reports 0 rather than two bare gaps.
  return m_textWidth > 0 ? m_textWidth + 2 * m_gap : 0.0;
}

double ZaRecomputorEngine::textHeight() const {
  if (m_labelShown || m_rateShown || m_inspectionShape) return overallHeight() + 2 * m_gap;
  if (m_hasXText && m_mainTextHeight > 0) return m_mainTextHeight + 2 * m_gap;
  return m_textHeight > 0 ? m_textHeight + 2 * m_gap : 0.0;
}

void ZaRecomputorEngine::setInspection(bool label, bool rate, bool shape) {
  m_labelShown = label;
  m_rateShown = rate;
  m_inspectionShape = shape;
  // The shape forces the frame on, but false does not clear it. setTextParams assigns m_boxedText
  // outright, so calling it later would undo this.
  if (shape) m_boxedText = true;
}

namespace za_recomputor_engine {
bool valid(const ZaGeExtents3d& box) { return box.minPoint().x <= box.maxPoint().x; }
double width(const ZaGeExtents3d& box) { return valid(box) ? box.maxPoint().x - box.minPoint().x : 0.0; }
double height(const ZaGeExtents3d& box) { return valid(box) ? box.maxPoint().y - box.minPoint().y : 0.0; }
void measure(ZaDbMText* text, const ZaGePoint3d& at, ZaGeExtents3d& box) {
  if (!text) {
    // A box of no size still passes valid(), so a missing text counts as measured and adds no
    // width.
    box.set(at, at);
    return;
  }
  const double w = finiteOr0(text->actualWidth()), h = finiteOr0(text->actualHeight());
  box.set(ZaGePoint3d(-w / 2, -h / 2, 0), ZaGePoint3d(w / 2, h / 2, 0));
}
}  // namespace za_recomputor_engine

void ZaRecomputorEngine::calcInspectionExtents(ZaDbMText* label, ZaDbMText* rate, bool force) {
  namespace e = za_recomputor_engine;
  if (!force && e::valid(m_labelExtents)) return;
  e::measure(label, m_textPosition, m_labelExtents);
  if (!force && e::valid(m_rateExtents)) return;
  e::measure(rate, m_textPosition, m_rateExtents);
}

double ZaRecomputorEngine::overallWidth() const {
  namespace e = za_recomputor_engine;
  // Label, main text and rate sit side by side, each shown extra adding two gaps: text 3, label 2
  // and gap 0.1 with no rate give 5.2.
  double w = m_textWidth + e::width(m_labelExtents) + e::width(m_rateExtents);
  if (m_labelShown) w += 2 * m_gap;
  if (m_rateShown) w += 2 * m_gap;
  return w;
}

double ZaRecomputorEngine::overallHeight() const {
  namespace e = za_recomputor_engine;
  return std::max({m_textHeight, e::height(m_labelExtents), e::height(m_rateExtents)});
}

void ZaRecomputorEngine::joinLowerText(ZaDbMText* text) {
  if (!text) return;
  const std::wstring s = text->contents().c_str();
  const std::size_t last = s.rfind(L"\\X");
  if (last == std::wstring::npos) return;
  std::wstring out;
  // Only the last "\X" becomes a paragraph break and earlier ones are dropped: "a\Xb\Xc" turns
  // into "ab\Pc".
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool code = s.compare(i, 2, L"\\X") == 0;
    if (code && i == last) out += L"\\P";
    if (code) ++i;
    else out += s[i];
  }
  text->setContents(ZaString(out.c_str()));
}

namespace za_recomputor_engine {
/// `s` without any "\\X" code.
std::wstring withoutX(const std::wstring& s) {
  std::wstring out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 2, L"\\X") == 0) ++i;
    else out += s[i];
  }
  return out;
}
}  // namespace za_recomputor_engine

// Rewrites `text` in place and returns the lower part as a new text only when it is to be placed
// separately; a null result can still mean that `text` was changed.
ZaSmartPtr<ZaDbMText> ZaRecomputorEngine::createXText(ZaDbMText* text, int dimtmove, bool userPosition,
                                                      double rotation, bool forceSingle) {
  namespace e = za_recomputor_engine;
  if (!text) return ZaSmartPtr<ZaDbMText>();
  const std::wstring s = text->contents().c_str();
  const std::size_t b = s.rfind(L"\\X");
  if (b == std::wstring::npos) return ZaSmartPtr<ZaDbMText>();
  // A semicolon right after the code stays with the upper part: "a\X;b" joins to "a;\Pb".
  const bool semicolon = b + 2 < s.size() && s[b + 2] == L';';
  if (forceSingle || std::fabs(rotation) > 1e-10) {
    const std::wstring joined = s.substr(0, b) + (semicolon ? L";\\P" : L"\\P") + s.substr(b + (semicolon ? 3 : 2));
    text->setContents(ZaString(e::withoutX(joined).c_str()));
    if ((userPosition && dimtmove <= 1) || forceSingle) m_hasXText = true;
    return ZaSmartPtr<ZaDbMText>();
  }
  const std::wstring upper = s.substr(0, b) + (semicolon ? L";" : L"");
  std::wstring lower = s.substr(b + (semicolon ? 3 : 2));
  // For blank text the search yields npos, which min() cuts to the length, so everything is erased
  // and no lower text is made.
  lower.erase(0, std::min(lower.find_first_not_of(L" \t\r\n"), lower.size()));
  text->setContents(ZaString(e::withoutX(upper).c_str()));
  if (lower.empty()) return ZaSmartPtr<ZaDbMText>();
  if (!ZaDbMText::desc()) throw ZaError(ZaString(L"ZaDbZaDbMTextis not loaded"));
  ZaSmartPtr<ZaDbMText> out = ZaDbMText::createObject();
  if (!out) throw ZaError(eNotThatKindOfClass);
  // Copying first gives the lower part the properties of the upper text; only the contents are
  // then replaced.
  out->copyFrom(text);
  out->setContents(ZaString(lower.c_str()));
  m_hasXText = true;
  m_hasSeparateXText = true;
  return out;
}

void ZaRecomputorEngine::applyXText(ZaDbMText* lower, ZaArray<ZaGePoint3d>& frame) {
  namespace e = za_recomputor_engine;
  if (!lower) return;
  ZaGeVector3d n = m_textDirection.perpVector();
  if (!n.isZeroLength()) n.normalize();
  n = -n;
  const double h = m_hasXText && m_mainTextHeight > 0 ? m_mainTextHeight : m_textHeight;
  const double lw = e::finiteOr0(lower->actualWidth()), half = e::finiteOr0(lower->actualHeight()) / 2;
  // Centre distance is half of each height plus two gaps: heights 1 and 0.6 with gap 0.1 give 0.2
  // + 0.5 + 0.3 = 1.
  ZaGePoint3d at = m_textPosition + n * (2 * m_gap + h / 2 + half);
  // With a leader, a narrower lower text is shifted back so that both parts start at the same
  // edge: widths 2 and 4 move it by 1 - 2 = -1.
  if (m_hasLeader && m_textMaxWidth > lw) at += m_textDirection * (lw / 2 - m_textMaxWidth / 2);
  lower->setLocation(at);
  lower->setDirection(m_textDirection);
  if (!m_boxedText) return;
  frame.setLogicalLength(4);
  const double w = textWidth();
  frame[0] = at + n * (half + m_gap) - m_textDirection * (w / 2);
  // Twice the centre distance spans both texts and their gaps. With the numbers above, the edges
  // lie 1.4 beyond and 0.6 before the main text's centre, one gap clear of each text.
  frame[1] = frame[0] - n * (2 * (2 * m_gap + h / 2 + half));
  frame[2] = frame[1] + m_textDirection * w;
  frame[3] = frame[0] + m_textDirection * w;
}

void ZaRecomputorEngine::applyFitRule(unsigned dimatfit, bool textWiderThanArrows) {
  m_arrowsInside = m_textInside = true;
  // When both fit together, dimatfit has no say.
  if (m_textAndArrowsFit) return;
  const bool af = m_arrowsFit, tf = m_textFits, tw = textWiderThanArrows;
  switch (dimatfit) {
    case 0: m_arrowsInside = m_textInside = false; break;
    case 1: m_arrowsInside = false, m_textInside = tf; break;
    case 2: m_arrowsInside = af, m_textInside = false; break;
    case 3:
      // Each fits alone but not both: the wider one stays inside and the other goes out.
      if (af && tf) m_arrowsInside = !tw, m_textInside = tw;
      else if (af) m_textInside = false;
      else if (tf) m_arrowsInside = false;
      else m_arrowsInside = m_textInside = false;
      break;
    // Other values leave text and arrowheads inside, as set at the top.
    default: break;
  }
}
