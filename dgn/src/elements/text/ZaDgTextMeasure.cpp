// The box of a text measured with its font: the drawing text style built
// from the text style and the font of the text, the characters measured
// through a drawing context bound to the text's database.
#include <algorithm>
#include <cmath>

#include "database/gicontext/ZaGiDefaultContext.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/elements/text/ZaDgTextResources.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/gi/ZaFont.h"
#include "runtime/text/ZaCharMapper.h"

namespace {
constexpr double kMeasureZero = 1e-10;

/// A context that only measures: it answers the database whose fonts the
/// style loads and draws nothing of its own.
class ZaDgTextMeasureContext : public ZaGiDefaultContext {
 public:
  explicit ZaDgTextMeasureContext(ZaRxObject* database) : m_database(database) {}
  ZaRxObject* database() const override { return m_database; }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub*) override { return {}; }
  std::uint32_t paletteBackground() const override { return 0; }
  void setPlotGeneration(bool) override {}
  void setPaletteBackground(std::uint32_t) override {}

 private:
  ZaRxObject* m_database;
};

/// The spacing of the features in the style's terms.
void zadgMeasureSpacing(const TextExtendedFeatures& f, double h, double w, ZaGiTextStyle& style) {
  double divisor = style.isVertical() ? std::fabs(h) : std::fabs(w) > kMeasureZero ? std::fabs(w) : std::fabs(h);
  if (f.zevuInterchar) {
    style.setUseIntercharSpacing(false);
    style.setFixedIntercharSpacing(false);
    style.setTrackingPercent(std::fabs(f.charSpacing) > kMeasureZero ? f.charSpacing : 1.0);
    return;
  }
  style.setUseIntercharSpacing(true);
  style.setFixedIntercharSpacing(f.fixedWidth);
  style.setIntercharSpacing(f.charSpacing / divisor);
}

/// The font of the text over the style its text style gave.
void zadgMeasureFont(const ZaDgFontTableRecordPtr& font, const TextExtendedFeatures& f, ZaGiTextStyle& style) {
  if (font->getType() == kFontTypeTrueType) {
    bool italic = f.slant && std::fabs(f.slantAngle) <= kMeasureZero;
    style.setFont(font->getName(), f.bold, italic, 0, 0);
    return;
  }
  const ZaString big = style.bigFontFileName();
  style.setFont(font->getName(), false, false, 0, 0);
  style.setFileName(font->getName());
  if (!big.isEmpty() && font->getType() == kFontTypeShx) style.setBigFontFileName(big);
}

/// The descender of a TrueType font against its ascent; 0.3 for other
/// fonts and a font that does not load.
double zadgDescenderRatio(const ZaDgFontTableRecordPtr& font, ZaRxObject* database) {
  if (font.isNull() || font->getType() != kFontTypeTrueType) return 0.3;
  ZaGiTextStyle style;
  style.setFont(font->getName(), false, false, 0, 0);
  style.loadStyleRec(database);
  const ZaFont* loaded = style.getFont();
  if (!loaded || std::fabs(loaded->getAbove()) <= kMeasureZero) return 0.3;
  return std::fabs(loaded->getBelow() / loaded->getAbove());
}

std::size_t zadgTrailingSpaces(const ZaString& s) {
  std::size_t n = 0;
  for (int i = s.getLength() - 1; i >= 0 && s.c_str()[i] == L' '; --i) ++n;
  return n;
}
}  // namespace

template <int Dim>
bool ZaDgTextBody<Dim>::measureBox(ZaDgTextFrame& frame, bool descender) const {
  ZaRxObject* db = database();
  if (!ZaDgDatabase::cast(db).get()) return false;
  const Record* r = text();
  const TextExtendedFeatures& f = r->m_features;
  const double h = r->GetCharHeight(), w = r->GetCharWidth();
  ZaGiTextStyle style;
  ZaDgTextStyleTableRecordPtr textStyle = zadgTextStyleOf(db, f, Dim == 2);
  if (!textStyle.isNull()) textStyle->getGiTextStyle(style);
  ZaDgFontTableRecordPtr font = zadgTextFontRecord(db, r->m_fontId);
  if (!font.isNull()) {
    zadgMeasureFont(font, f, style);
    style.loadStyleRec(db);
    style.setTextSize(h);
    style.setXScale(std::fabs(w) / std::fabs(h));
    style.setVertical(f.vertical);
    zadgMeasureSpacing(f, h, w, style);
    style.setObliquingAngle(f.slant && std::fabs(f.slantAngle) > kMeasureZero ? f.slantAngle : 0.0);
  }
  ZaStaticRxObject<ZaDgTextMeasureContext> context(db);
  const ZaString& s = r->GetText();
  ZaGePoint3d lo, hi, end;
  context.textExtentsBox(style, s.c_str(), s.getLength(), 0, lo, hi, &end);
  // The box was measured with the trailing spaces; each adds a space's
  // width along the text (a character height down a vertical text).
  const std::size_t n = zadgTrailingSpaces(s);
  if (f.vertical) {
    frame.height = (hi.y - lo.y) + double(n) * h;
    frame.width = std::fabs(std::fabs(hi.x) - std::fabs(lo.x));
  } else {
    frame.height = std::fabs(h);
    frame.width = Dim == 2 ? std::max(std::fabs(hi.x), std::fabs(lo.x)) : hi.x;
    if (n > 0) {
      // A space draws nothing: its width is the pen's advance.
      ZaGePoint3d slo, shi, send;
      context.textExtentsBox(style, L" ", 1, 0, slo, shi, &send);
      const double space = std::max(shi.x, send.x);
      frame.width += double(n) * (Dim == 2 ? std::max(std::fabs(space), std::fabs(slo.x)) : space);
    }
  }
  frame.descender = descender ? zadgDescenderRatio(font, db) * std::fabs(h) : 0.3 * std::fabs(h);
  return true;
}

template <int Dim>
typename ZaDgTextBody<Dim>::MeasuredCorners ZaDgTextBody<Dim>::measureCorners(ZaGePoint3d& min,
                                                                             ZaGePoint3d& max) const {
  ZaRxObject* db = database();
  if (!ZaDgDatabase::cast(db).get()) return MeasuredCorners::kNoDatabase;
  const Record* r = text();
  const TextExtendedFeatures& f = r->m_features;
  ZaDgFontTableRecordPtr font = zadgTextFontRecord(db, r->m_fontId);
  if (font.isNull()) return MeasuredCorners::kNoFont;
  const double h = r->GetCharHeight(), w = r->GetCharWidth();
  ZaGiTextStyle style;
  ZaDgTextStyleTableRecordPtr textStyle = zadgTextStyleOf(db, f, true);
  if (!textStyle.isNull()) textStyle->getGiTextStyle(style);
  style.setCodePage(ZaCharMapper::ansiCpToZevuCp(f.codepage));
  style.setBackward(false);
  style.setUpsideDown(false);
  zadgMeasureFont(font, f, style);
  style.loadStyleRec(db);
  style.setTextSize(Dim == 3 ? std::fabs(h) : h);
  style.setXScale(std::fabs(w) / std::fabs(h));
  // The spacing turns with a reversed text (2D: a negative width, 3D: the
  // backwards flag), except the AutoCAD-style tracking.
  TextExtendedFeatures spaced = f;
  if (!f.zevuInterchar && (Dim == 2 ? w < 0 : f.backwards)) spaced.charSpacing = -f.charSpacing;
  zadgMeasureSpacing(spaced, h, w, style);
  style.setVertical(f.vertical);
  style.setObliquingAngle(f.slant && std::fabs(f.slantAngle) > kMeasureZero && !f.vertical ? f.slantAngle : 0.0);
  if (Dim == 2) mirrorForCorners(style);
  ZaStaticRxObject<ZaDgTextMeasureContext> context(db);
  const ZaString& s = r->GetText();
  context.textExtentsBox(style, s.c_str(), s.getLength(), 0, min, max, nullptr);
  return MeasuredCorners::kMeasured;
}

template <int Dim>
void ZaDgTextBody<Dim>::mirrorForCorners(ZaGiTextStyle& style) const {
  const Record* r = text();
  const TextExtendedFeatures& f = r->m_features;
  if (f.backwards || r->GetCharWidth() < 0) style.setBackward(true);
  if (f.upsideDown || r->GetCharHeight() < 0) {
    if (style.textSize() > 0) style.setTextSize(-style.textSize());
    style.setUpsideDown(true);
  }
  if (style.isBackward() != style.isUpsideDown() && f.slant && std::fabs(f.slantAngle) > kMeasureZero)
    style.setObliquingAngle(-f.slantAngle);
}

template bool ZaDgTextBody<2>::measureBox(ZaDgTextFrame&, bool) const;
template ZaDgTextBody<2>::MeasuredCorners ZaDgTextBody<2>::measureCorners(ZaGePoint3d&, ZaGePoint3d&) const;
template ZaDgTextBody<3>::MeasuredCorners ZaDgTextBody<3>::measureCorners(ZaGePoint3d&, ZaGePoint3d&) const;
template void ZaDgTextBody<2>::mirrorForCorners(ZaGiTextStyle&) const;
template bool ZaDgTextBody<3>::measureBox(ZaDgTextFrame&, bool) const;
