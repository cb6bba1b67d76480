// Single MText runs drawn outside the layout: a stacked run as its two
// parts and their bar, and a run that must not break as the pieces its
// own text parses into, lined up down the column on the run's ink.
#include <list>
#include <vector>

#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "entities/text/ZaMTextIterator.h"

namespace ZaDbMTextRunDrawDetail {
/// The axes of a placement matrix.
struct Axes {
  ZaGePoint3d origin;
  ZaGeVector3d x, y, z;
};
Axes axesOf(const ZaGeMatrix3d& m) {
  Axes a;
  m.getCoordSystem(a.origin, a.x, a.y, a.z);
  return a;
}

/// The run's colour on the traits; kNone leaves the entity's own.
void setRunColor(ZaGiWorldDraw* draw, const ZaCmEntityColor& c) {
  if (!c.isNone()) draw->subEntityTraits().setTrueColor(c);
}

void emitText(ZaGiWorldDraw* draw, const Axes& a, const ZaGePoint3d& at, const ZaString& text,
              const ZaGiTextStyle& style) {
  if (text.isEmpty()) return;
  draw->geometry().text(at, a.z, a.x, text.c_str(), text.getLength(), true, &style);
}

void emitBar(ZaGiWorldDraw* draw, const ZaGePoint3d& from, const ZaGePoint3d& to) {
  const ZaGePoint3d bar[2] = {from, to};
  draw->geometry().polyline(2, bar, nullptr, -1);
}

/// The pieces of the run's own text, parsed from the run's format alone
/// (none of its text, marks, stack or measures).
std::list<TextProps> piecesOf(const TextProps& run, ZaDbDatabase* db, bool raw) {
  std::vector<TextProps> stack(1);
  TextProps& base = stack.front();
  base.style = run.style;
  base.color = run.color;
  base.alignment = run.alignment;
  base.fieldText = run.fieldText;
  std::list<TextProps> pieces;
  std::vector<ZaTextIndent> paragraphs;
  ZaMTextIterator it(db, run.text.c_str(), db ? db->dwgCodePage() : CP_UNDEFINED, run.style.getFont(),
                     run.style.getBigFont());
  it.process(pieces, stack, paragraphs, raw);
  return pieces;
}

/// Walks the measured pieces of `run` that have text (the marks between
/// them draw nothing), handing each to `emit` with where it starts: the
/// first at the run's location, the later ones with their ink on the
/// run's, each down by the advance of the one before. The x of the last
/// piece.
template <class Emit>
double placePieces(const TextProps& run, ZaDbDatabase* db, bool raw, Emit emit) {
  const double inkX = run.location.x + run.crossInkMin;
  ZaGePoint3d at = run.location;
  bool first = true;
  for (TextProps& piece : piecesOf(run, db, raw)) {
    if (piece.text.isEmpty()) continue;
    piece.calculateSize(db, true);
    if (!first) at.x = inkX - piece.crossInkMin;
    first = false;
    emit(piece, at);
    at.y += piece.advance;
  }
  return at.x;
}
}  // namespace ZaDbMTextRunDrawDetail

void TextProps::drawAsStacked(ZaGiWorldDraw* draw, const ZaGiTextStyle& textStyle, const ZaGeMatrix3d& m) {
  using namespace ZaDbMTextRunDrawDetail;
  style.setVertical(false);
  const Axes a = axesOf(m);
  ZaMTextFragmentData top, bottom;
  getStackedFragments(location, top, bottom);
  top.tranformBy(m);
  bottom.tranformBy(m);
  setRunColor(draw, color);
  emitText(draw, a, top.location, top.text, textStyle);
  // The bar goes with the bottom part when the top has no characters.
  if (top.hasUnderline) emitBar(draw, top.underlineStart, top.underlineEnd);
  else if (bottom.hasOverline) emitBar(draw, bottom.overlineStart, bottom.overlineEnd);
  emitText(draw, a, bottom.location, bottom.text, textStyle);
}

double TextProps::drawAsNonBreaking(ZaGiWorldDraw* draw, ZaDbDatabase* db, const ZaGiTextStyle& textStyle,
                                    const ZaGeMatrix3d& m, bool raw) {
  using namespace ZaDbMTextRunDrawDetail;
  const Axes a = axesOf(m);
  setRunColor(draw, color);
  return placePieces(*this, db, raw, [&](const TextProps& piece, const ZaGePoint3d& at) {
    emitText(draw, a, m * at, piece.text, textStyle);
  });
}

double TextProps::getNonBreakingFragments(ZaDbDatabase* db, std::vector<ZaMTextFragmentData>& fragments,
                                          bool raw) {
  using namespace ZaDbMTextRunDrawDetail;
  return placePieces(*this, db, raw, [&](const TextProps& piece, const ZaGePoint3d& at) {
    ZaMTextFragmentData f = piece.fragment();
    f.lineBreak = piece.lineBreak;
    f.paragraphBreak = piece.paragraphBreak;
    f.columnBreak = piece.columnBreak;
    f.text = piece.text;
    f.location = at;
    fragments.push_back(f);
  });
}
