// The layout engine base: definition points into the plane, text and
// arrowhead parameters, text measuring.
#include "annotation/recompute/ZaRecomputorEngine.h"

#include <cmath>
#include <string>

#include "entities/text/ZaDbMText.h"

namespace za_recomputor_engine {
ZaGePoint3d flat(const ZaGePoint3d& p) { return ZaGePoint3d(p.x, p.y, 0.0); }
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
  if (text && m_textHeight == 0.0 && !text->contents().isEmpty()) m_textHeight = e::finiteOr0(text->textHeight());
  if (m_textWidth == 0.0 && m_textHeight == 0.0) return;
  m_textExtents.set(ZaGePoint3d(-m_textWidth / 2, -m_textHeight / 2, 0), ZaGePoint3d(m_textWidth / 2, m_textHeight / 2, 0));
}

double ZaRecomputorEngine::textWidth() const { return m_textWidth > 0 ? m_textWidth + 2 * m_gap : 0.0; }
double ZaRecomputorEngine::textHeight() const { return m_textHeight > 0 ? m_textHeight + 2 * m_gap : 0.0; }

void ZaRecomputorEngine::joinLowerText(ZaDbMText* text) {
  if (!text) return;
  const std::wstring s = text->contents().c_str();
  const std::size_t last = s.rfind(L"\\X");
  if (last == std::wstring::npos) return;
  std::wstring out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool code = s.compare(i, 2, L"\\X") == 0;
    if (code && i == last) out += L"\\P";
    if (code) ++i;
    else out += s[i];
  }
  text->setContents(ZaString(out.c_str()));
}
