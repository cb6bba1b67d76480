// Explode of text: single-line text where the style's backward, upside-down
// or vertical forms must be kept, MText with the style's font, width,
// tracking, obliquing, overline and underline as format codes otherwise.
#include <cstdio>
#include <cwchar>

#include "runtime/gi/GiTextStyle.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/text/ZaDbMText.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "entities/text/ZaDbText.h"
#include "text/ZaDbTextMeasure.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "entities/explode/ZaGiDrawObjectForExplode.h"
#include "explode/ZaGiExplodeNew.h"

namespace za_gi_explode_text_detail {
/// `msg` up to `length` characters (all for -1); empty when it is blank.
ZaString textOf(const wchar_t* msg, std::int32_t length) {
  if (!msg) return ZaString();
  // Any negative length means the whole text. A length beyond the terminator does no harm, because
  // wcsnlen stops at the terminator.
  const std::size_t n = length < 0 ? std::wcslen(msg) : std::size_t(length);
  return ZaString(std::wstring(msg, wcsnlen(msg, n)).c_str());
}

// An empty string is blank too, as the loop finds nothing against it. The text methods rely on
// this to make no entity for it.
bool isBlank(const ZaString& s) {
  for (int i = 0; i < s.getLength(); ++i)
    if (!iswspace(wint_t(s.getAt(i)))) return false;
  return true;
}

// Measures from the x axis of the plane that belongs to the normal, turning about that normal.
// With the normal along Z and the direction along Y the result is a quarter turn, about 1.5708.
double rotationOf(const ZaGeVector3d& normal, const ZaGeVector3d& direction) {
  const ZaGeVector3d xAxis = ZaGeVector3d(ZaGeVector3d::kXAxis).transformBy(ZaGeMatrix3d::planeToWorld(normal));
  return xAxis.angleTo(direction, normal);
}

// Always ten decimals and no exponent, so 0.5 becomes "0.5000000000".
ZaString fixed10(double v) {
  wchar_t buf[64];
  std::swprintf(buf, 64, L"%.10f", v);
  return ZaString(buf);
}

// A name with a point anywhere is taken to have its extension already.
ZaString withShx(const ZaString& name) { return name.find(L'.') < 0 ? name + ZaString(L".shx") : name; }

/// The font code of MText contents for `style`.
ZaString fontCode(const ZaGiTextStyle& style) {
  // An SHX font "txt" with the big font "big" gives \Ftxt.shx,big.shx; and without a big font the
  // comma part is left out.
  if (style.isShxFont()) {
    ZaString code = ZaString(L"\\F") + withShx(style.ttfdescriptor().fileName());
    if (!style.bigFontFileName().isEmpty()) code += ZaString(L",") + withShx(style.bigFontFileName());
    return code + ZaString(L";");
  }
  ZaString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitch = 0;
  style.font(typeface, bold, italic, charset, pitch);
  // A style known only by its file still gets a name in the code.
  if (typeface.isEmpty()) typeface = style.ttfdescriptor().fileName();
  wchar_t buf[64];
  // A bold, upright font with charset 0 and pitch 34 ends in |b1|i0|c0|p34; after its typeface.
  std::swprintf(buf, 64, L"|b%d|i%d|c%d|p%d;", bold ? 1 : 0, italic ? 1 : 0, charset, pitch);
  return ZaString(L"\\f") + typeface + ZaString(buf);
}

/// Backslashes and braces of plain text escaped for MText.
ZaString escaped(const ZaString& s) {
  ZaString out;
  for (int i = 0; i < s.getLength(); ++i) {
    const wchar_t c = s.getAt(i);
    // Unescaped, a backslash would start a format code and a brace would open or close a group.
    // The text a{b becomes a\{b.
    if (c == L'\\' || c == L'{' || c == L'}') out += ZaString(L"\\");
    out += ZaString(std::wstring(1, c).c_str());
  }
  return out;
}

/// Same font file, big-font file and typeface, case aside.
bool sameFontNames(const ZaGiTextStyle& a, const ZaGiTextStyle& b) {
  // The second call to font overwrites the flags of the first. They are only there to satisfy the
  // call and take no part in the comparison.
  ZaString faceA, faceB;
  bool bold = false, italic = false;
  int charset = 0, pitch = 0;
  a.font(faceA, bold, italic, charset, pitch);
  b.font(faceB, bold, italic, charset, pitch);
  return a.ttfdescriptor().fileName().iCompare(b.ttfdescriptor().fileName()) == 0 &&
         a.bigFontFileName().iCompare(b.bigFontFileName()) == 0 && faceA.iCompare(faceB) == 0;
}

/// Whether the record draws like `style`: same font objects and the same
/// vertical, backward and upside-down forms.
bool recordMatches(const ZaDbTextStyleTableRecord* rec, const ZaGiTextStyle& style, ZaDbDatabase* db) {
  const ZaGiTextStyle own = rec->textStyle();
  // Both styles are loaded against the same database before getFont is called, because the
  // comparison below is between the font objects they hold.
  own.loadStyleRec(db);
  style.loadStyleRec(db);
  if (own.getFont() != style.getFont() || own.getBigFont() != style.getBigFont()) return false;
  // Fonts that did not load are told apart by what names them.
  if (!own.getFont() && !sameFontNames(own, style)) return false;
  return own.isVertical() == style.isVertical() && own.isBackward() == style.isBackward() &&
         own.isUpsideDown() == style.isUpsideDown();
}

const ZaDbTextStyleTableRecord* asStyle(const ZaSmartPtr<ZaDbObject>& obj) {
  // The pointer is borrowed from the smart pointer and is null for an object of another class or
  // for none.
  return dynamic_cast<const ZaDbTextStyleTableRecord*>(obj.get());
}
}  // namespace za_gi_explode_text_detail

// Makes single-line text from explicit sizes, with no style given. When clipping is on, the base
// class handles the text and no text entity is made here.
void ZaGiDrawObjectForExplode::text(const ZaGePoint3d& position, const ZaGeVector3d& normal,
                                    const ZaGeVector3d& direction, double height, double width, double oblique,
                                    const ZaString& msg) {
  if (isClippingExplode()) {
    ZaGiBaseVectorizer::text(position, normal, direction, height, width, oblique, msg);
    return;
  }
  if (za_gi_explode_text_detail::isBlank(msg)) return;
  ZaSmartPtr<ZaDbText> t = zaGiExplodeNew<ZaDbText>(L"ZaDbText");
  if (database()) t->setTextStyle(ZaDbTextMeasure::styleIdByName(database(), ZaDbFileLiterals::kTextStyleStandard));
  t->setNormal(normal);
  t->setPosition(position);
  // The rotation is relative to the plane of the same normal that is set on the entity, so the two
  // must go together.
  t->setRotation(za_gi_explode_text_detail::rotationOf(normal, direction));
  t->setThickness(thickness());
  t->setHeight(height);
  t->setWidthFactor(width);
  t->setOblique(oblique);
  t->setTextString(msg);
  addEntity(t, true);
}

// Chooses between the two kinds of text entity by the forms of the style. The blank test comes
// before either is made, and makeMText depends on it because it reads the first character.
void ZaGiDrawObjectForExplode::text(const ZaGePoint3d& position, const ZaGeVector3d& normal,
                                    const ZaGeVector3d& direction, const wchar_t* msg, std::int32_t length, bool raw,
                                    const ZaGiTextStyle* pTextStyle) {
  if (isClippingExplode()) {
    ZaGiBaseVectorizer::text(position, normal, direction, msg, length, raw, pTextStyle);
    return;
  }
  const ZaString s = za_gi_explode_text_detail::textOf(msg, length);
  if (za_gi_explode_text_detail::isBlank(s)) return;
  // Stands in when no style is passed. It is a local of the whole method because the reference
  // below may be bound to it.
  const ZaGiTextStyle defaultStyle;
  const ZaGiTextStyle& style = pTextStyle ? *pTextStyle : defaultStyle;
  if (style.isBackward() || style.isUpsideDown() || style.isVertical()) textToDbText(position, normal, direction, s, raw, style);
  else makeMText(position, normal, direction, s, style);
}

void ZaGiDrawObjectForExplode::textToDbText(const ZaGePoint3d& position, const ZaGeVector3d& normal,
                                            const ZaGeVector3d& direction, const ZaString& msg, bool raw,
                                            const ZaGiTextStyle& style) {
  if (za_gi_explode_text_detail::isBlank(msg)) return;
  ZaSmartPtr<ZaDbText> t = zaGiExplodeNew<ZaDbText>(L"ZaDbText");
  // A style that draws alike is preferred, then the drawing's current TEXTSTYLE. If both are null,
  // the entity keeps the style it was created with.
  ZaDbObjectId styleId = getStyleForDbText(style);
  if (styleId.isNull() && database()) styleId = ZaDbDatabaseImpl::getImpl(database())->getTEXTSTYLE();
  if (!styleId.isNull()) t->setTextStyle(styleId);
  t->setNormal(normal);
  t->setPosition(position);
  t->setRotation(za_gi_explode_text_detail::rotationOf(normal, direction));
  t->setThickness(thickness());
  t->setHeight(style.textSize());
  t->setWidthFactor(style.xScale());
  t->setOblique(style.obliquingAngle());
  t->mirrorInX(style.isBackward());
  t->mirrorInY(style.isUpsideDown());
  ZaString s = msg;
  // In raw text a double percent sign is meant literally, so it is doubled to keep it from being
  // read as a control code: 50%%d becomes 50%%%%d. This must come before the codes below are
  // added, or they would be doubled as well.
  if (raw) s.replace(L"%%", L"%%%%");
  // Each code goes in front of those already there, so abc with all three ends as %%K%%O%%Uabc.
  if (style.isUnderlined()) s = ZaString(L"%%U") + s;
  if (style.isOverlined()) s = ZaString(L"%%O") + s;
  if (style.isStriked()) s = ZaString(L"%%K") + s;
  t->setTextString(s);
  addEntity(t, true);
}

// The text must not be empty. Measuring needs the database. Without one the given position is used
// as it is and no style or width is set.
void ZaGiDrawObjectForExplode::makeMText(const ZaGePoint3d& position, const ZaGeVector3d& normal,
                                         const ZaGeVector3d& direction, const ZaString& msg,
                                         const ZaGiTextStyle& style) {
  namespace d = za_gi_explode_text_detail;
  ZaSmartPtr<ZaDbMText> m = zaGiExplodeNew<ZaDbMText>(L"ZaDbMText");
  const double rotation = d::rotationOf(normal, direction);
  ZaGePoint3d location = position;
  if (ZaDbDatabase* db = database()) {
    const ZaDbObjectId styleId = ZaDbDatabaseImpl::getImpl(db)->getTEXTSTYLE();
    if (!styleId.isNull()) m->setTextStyle(styleId);
    ZaStaticRxObject<ZaDbTextMeasure::Context> measure(db);
    ZaGePoint3d lo, hi, end;
    measure.textExtentsBox(style, msg.c_str(), msg.getLength(), 0, lo, hi, &end);
    // Moves from the start of the line to the top left corner, which is the attachment point of
    // the MText. With a text size of 2, lo.x of 0.1 and hi.y of 2.5, the offset is (0.1, 2.5, 0).
    // A leading space stays in the contents, so there the x offset is 0.
    ZaGeVector3d offset(msg.getAt(0) == L' ' ? 0.0 : lo.x, std::max(style.textSize(), hi.y), 0.0);
    // The offset is turned within the plane first and only then carried into world space. The
    // rotation is an angle in that plane, so the order matters.
    offset.rotateBy(rotation, ZaGeVector3d::kZAxis);
    location += offset.transformBy(ZaGeMatrix3d::planeToWorld(normal));
    m->setWidth(end.x);
  }
  m->setNormal(normal);
  // Must stay top left, since the offset above was worked out for that corner.
  m->setAttachment(ZaDbMText::kTopLeft);
  m->setLocation(location);
  m->setRotation(rotation);
  m->setTextHeight(style.textSize());
  const ZaString oblique = style.obliquingAngle() == 0.0
                               ? ZaString()
                               : ZaString(L"\\Q") + d::fixed10(style.obliquingAngle()) + ZaString(L";");
  // The codes stand ahead of the text and so apply to all of it. Overline and underline are
  // written out even when off, as \o and \l.
  const ZaString prefix = d::fontCode(style) + ZaString(L"\\W") + d::fixed10(style.xScale()) + ZaString(L";\\T") +
                          d::fixed10(style.trackingPercent()) + ZaString(L";") + oblique +
                          ZaString(style.isOverlined() ? L"\\O" : L"\\o") +
                          ZaString(style.isUnderlined() ? L"\\L" : L"\\l");
  // Only the message is escaped. Escaping the prefix too would turn its codes into visible text.
  m->setContents(prefix + d::escaped(msg));
  addEntity(m, true);
}

// Looks for an existing style and never makes one. A null id means that there is no database, that
// the table cannot be opened or that no record draws like the style.
ZaDbObjectId ZaGiDrawObjectForExplode::getStyleForDbText(const ZaGiTextStyle& style) const {
  namespace d = za_gi_explode_text_detail;
  ZaDbDatabase* db = database();
  ZaSmartPtr<ZaDbObject> obj;
  if (!db || db->getTextStyleTableId().openObject(obj, ZaDb::kForRead) != eOk) return ZaDbObjectId();
  const ZaDbSymbolTable* table = dynamic_cast<const ZaDbSymbolTable*>(obj.get());
  if (!table) throw ZaError_NotThatKindOfClass(ZaString(L"object"), ZaString(L"AcDbTextStyleTable"));
  // With an empty name the lookup is skipped and the search goes straight to the scan of the
  // table.
  const ZaDbObjectId named = style.styleName().isEmpty() ? ZaDbObjectId() : table->getAt(style.styleName());
  ZaSmartPtr<ZaDbObject> rec;
  // The name alone is not enough, because the drawing's record of that name may use another font
  // or form. In that case the whole table is searched.
  if (!named.isNull() && named.openObject(rec, ZaDb::kForRead) == eOk && d::asStyle(rec) &&
      d::recordMatches(d::asStyle(rec), style, db))
    return named;
  // The first record that matches is taken, whatever its name. Records that cannot be opened or
  // are not text styles are passed over.
  for (ZaSmartPtr<ZaDbSymbolTableIterator> it = table->newIterator(true, true); !it->done(); it->step(true, true)) {
    const ZaDbObjectId id = it->getRecordId();
    if (id.openObject(rec, ZaDb::kForRead) == eOk && d::asStyle(rec) && d::recordMatches(d::asStyle(rec), style, db))
      return id;
  }
  return ZaDbObjectId();
}
