/*
 * Puts a text or a picture on a page as a form shown by a watermark annotation. CreateWatermark()
 * narrows the page rectangle, lets drawText() or drawPicture() fill a new form, and attaches the
 * annotation when that succeeded. Both drawing paths share the geometry: fits() steers the search
 * for the largest size, and startPoint() then turns the final size and the position number into a
 * start and an angle, so the size must be settled first. Both also open their content with
 * beginContent(), whose saved graphics state they must restore themselves. Coordinates are page
 * points with y upwards.
 */
#include "export/PdfWatermark.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/gi/GiRasterImage.h"
#include "runtime/gi/GiTextStyle.h"
#include "pdf/fonts/PdfAfmReader.h"
#include "pdf/document/PdfArray.h"
#include "pdf/document/PdfContentStream.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/export/PdfExportParamsHolder.h"
#include "pdf/fonts/PdfFont.h"
#include "pdf/fonts/PdfFontHelpers.h"
#include "pdf/fonts/PdfFontOptimizer.h"
#include "pdf/document/PdfPages.h"
#include "pdf/document/PdfResourceDictionary.h"
#include "pdf/document/PdfSimpleObjects.h"
#include "pdf/document/PdfStream.h"
#include "pdf/fonts/PdfType1Font.h"
#include "document/PdfRgbImage.h"
#include "runtime/rx/RxInit.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/rx/ZaError.h"

namespace KV_PDF_2D_EXPORT {
namespace PDFAUX {

namespace pdf_watermark_detail {

// 72 points per inch divided by 25.4 mm per inch.
constexpr double kPointsPerMm = 2.8346456692913384;
constexpr double kPi = 3.141592653589793;

struct Point {
  double x = 0.0, y = 0.0;
};

/// A rotation by `angle` about `centre`.
struct Turn {
  // The cosine and sine are computed once and reused for each corner. A positive angle turns
  // counter-clockwise.
  double c = 1.0, s = 0.0;
  Point centre;
  Turn(double angle, Point at) : c(std::cos(angle)), s(std::sin(angle)), centre(at) {}
  Point operator()(Point p) const {
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    return Point{centre.x + c * dx - s * dy, centre.y + s * dx + c * dy};
  }
};

struct Box {
  // Starts inside out, so the first point added sets all four sides.
  Point lo{1e300, 1e300}, hi{-1e300, -1e300};
  void add(Point p) {
    lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y);
    hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y);
  }
};

/// The box p..q turned about p's turn centre.
Box turnedBox(const Turn& turn, Point p, Point q) {
  Box e;
  for (Point corner : {p, Point{q.x, p.y}, q, Point{p.x, q.y}}) e.add(turn(corner));
  return e;
}

bool in(int position, std::initializer_list<int> set) {
  return std::find(set.begin(), set.end(), position) != set.end();
}

/// The placement rectangle: the page narrowed by the offsets as margins.
WatermarkRect placement(const Watermark& w, WatermarkRect r) {
  // Without scaling the rectangle stays whole and startPoint() applies the offsets instead, so
  // they are not counted twice.
  if (!w.scaleToPage) return r;
  // Offsets are cut to whole points: 10 mm is 28.35 points and counts as 28.
  const std::int64_t mx = std::int64_t(w.offsetX * kPointsPerMm), my = std::int64_t(w.offsetY * kPointsPerMm);
  const int p = int(w.position);
  if (p <= 2) return WatermarkRect{r.x0 + mx, r.y0 + my, r.x1 - mx, r.y1 - my};
  // The other positions lose the sides they touch or are centred between: 3, the upper left
  // corner, loses left and top; 7, the top centre, loses left, right and top.
  if (in(p, {3, 6, 7, 8, 9})) r.x0 += mx;
  if (in(p, {4, 5, 7, 8, 10})) r.x1 -= mx;
  if (in(p, {5, 6, 8, 9, 10})) r.y0 += my;
  if (in(p, {3, 4, 7, 9, 10})) r.y1 -= my;
  return r;
}

/// Whether a box of a x b centred in the rectangle and turned about its
/// centre lies inside it.
bool fits(const WatermarkRect& r, double angle, double a, double b) {
  // Centring is enough for corner and edge positions too, because shifting a turned box does not
  // change the size of its bounding box.
  const Point c{(double(r.x0) + double(r.x1)) / 2, (double(r.y0) + double(r.y1)) / 2};
  const Box e = turnedBox(Turn(angle, c), Point{c.x - a / 2, c.y - b / 2}, Point{c.x + a / 2, c.y + b / 2});
  // Lets a box that fills the rectangle exactly pass despite rounding in the sine and cosine.
  constexpr double tol = 1e-10;
  return r.x0 <= e.lo.x + tol && r.y0 <= e.lo.y + tol && e.hi.x - tol <= r.x1 && e.hi.y - tol <= r.y1;
}

/// Where the text starts and how it is turned: the text matrix.
struct Placed {
  double angle = 0.0;
  Point start;
};

// a and b are the width and height of the unturned box, and c is the room kept for the part of the
// text below the baseline, 0 for a picture. The result is where the box's lower left corner goes
// once turned.
Placed startPoint(const Watermark& w, const WatermarkRect& r, double angle, double a, double b, double c) {
  const double ox = w.scaleToPage ? 0.0 : std::trunc(w.offsetX * kPointsPerMm);
  const double oy = w.scaleToPage ? 0.0 : std::trunc(w.offsetY * kPointsPerMm);
  const double x0 = double(r.x0), y0 = double(r.y0), x1 = double(r.x1), y1 = double(r.y1);
  const int pos = int(w.position);
  if (pos <= 2) {
    // The box is turned about the middle of the rectangle, and position 1 turns the opposite way.
    // With centre (300, 400), a 200 x 100 box and a quarter turn at position 2, the corner (200,
    // 350) moves to (350, 300).
    const Point centre{(x0 + x1) / 2, (y0 + y1) / 2};
    const double turned = pos == 1 ? -angle : angle;
    Point p = Turn(turned, centre)(Point{centre.x - a / 2, centre.y - b / 2});
    return Placed{turned, Point{p.x + ox, p.y + oy}};
  }
  Point p, q;
  switch (pos) {
    case 3: p = {x0, y1 - b - c}, q = {x0 + a, y1}; break;
    case 4: p = {x1 - a, y1 - b - c}, q = {x1, y1}; break;
    case 5: p = {x1 - a, y0 + c}, q = {x1, y0 + c + b}; break;
    case 6: p = {x0, y0 + c}, q = {x0 + a, y0 + c + b}; break;
    // q reads p, which works because the comma operator finishes the assignment to p first.
    case 7: p = {(x0 + x1 - a) / 2, y1 - b - c}, q = {p.x + a, y1}; break;
    case 8: p = {(x0 + x1 - a) / 2, y0 + c}, q = {p.x + a, p.y + b}; break;
    case 9: p = {x0, (y0 + y1 - b - c) / 2}, q = {x0 + a, p.y + b + c}; break;
    case 10: p = {x1 - a, (y0 + y1 - b - c) / 2}, q = {x1, p.y + b + c}; break;
    // A position outside the known numbers starts at the page origin, without offsets.
    default: return Placed{angle, p};
  }
  // Turning about p leaves p in place, so the shift that brings the turned box to its edge can be
  // added to p directly. Example for position 4 in a 600 x 800 rectangle with a 100 x 20 box, c =
  // 0 and a quarter turn: p is (500, 780) and the turned box spans x 480 to 500 and y 780 to 880,
  // so the shift is (100, -80) and the start (600, 700).
  const Box e = turnedBox(Turn(angle, p), p, q);
  double dx = 0.0, dy = 0.0;
  if (in(pos, {3, 6, 9})) dx = x0 + ox - e.lo.x;
  // At the right and top edges the offset is subtracted, so a positive one moves the box inwards
  // there as well.
  if (in(pos, {4, 5, 10})) dx = x1 - ox - e.hi.x;
  if (in(pos, {7, 8})) dx = (x0 + x1) / 2 + ox - (e.lo.x + e.hi.x) / 2;
  if (in(pos, {3, 4, 7})) dy = y1 - oy - e.hi.y;
  if (in(pos, {5, 6, 8})) dy = y0 + c + oy - e.lo.y;
  if (in(pos, {9, 10})) dy = (y0 + y1) / 2 - oy - (e.lo.y + e.hi.y) / 2;
  return Placed{angle, Point{p.x + dx, p.y + dy}};
}

/// The largest whole size that fits, from the given one, never below 1.
double fittedSize(const WatermarkRect& r, double angle, double size, double widthPerSize, double heightPerSize) {
  // Width and height both grow in proportion to the size, so one number describes the box.
  auto ok = [&](double s) { return fits(r, angle, widthPerSize * s, heightPerSize * s); };
  // With 5 points of width per unit of size in a rectangle 600 wide, and height to spare, an
  // unturned text grows from 50 to 120, and one of 200 shrinks to 120. The cap of 65535 ends the
  // growth for a text without any extent, which would fit at every size.
  if (ok(size)) {
    while (size < 65535 && ok(size + 1)) size += 1;
    return size;
  }
  while (!ok(size) && size > 1) size -= 1;
  return size;
}

/// The text's UTF-16 units as hexadecimal codes, also handed to the optimizer.
std::string hexCodes(const ZaString& text, ZaArray<std::uint16_t>& codes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (int i = 0; i < text.getLength(); ++i) {
    const auto c = std::uint32_t(text.getAt(i));
    // A code has four hexadecimal digits, so characters above U+FFFF cannot be written; control
    // characters are left out too.
    if (c > 0xFFFF || c < 0x20) continue;
    codes.push_back(std::uint16_t(c));
    // The highest digit comes first: "A" becomes 0041.
    for (int shift = 12; shift >= 0; shift -= 4) hex += kDigits[(c >> shift) & 0xF];
  }
  return hex;
}

/// The shared graphics state of an opacity below 100, named in the page
/// tree's resources and the form's.
void applyOpacity(KV_PDF::PDFDocument& doc, std::uint16_t opacity, KV_PDF::PDFResourceDictionary& form,
                  KV_PDF::PDFIContentCommands& cc) {
  // At 100 the default graphics state is already opaque, so no entry is made.
  if (opacity > 99) return;
  // The opacity is part of the name, so watermarks of equal opacity find and share one state: 50
  // gives WatermarkGS50 with 0.5 for both strokes (CA) and fills (ca).
  const std::string name = "WatermarkGS" + std::to_string(opacity);
  auto shared = doc.Root()->getPages()->getResources()->getExtGState();
  KV_PDF::PDFSmartPtr<KV_PDF::PDFObject> state = shared->Find(name.c_str());
  if (state.isNull()) {
    auto made = KV_PDF::PdfExtGState::createObject(doc, true);
    made->AddItem("CA", KV_PDF::PDFNumber::createObject(doc, opacity / 100.0, false));
    made->AddItem("ca", KV_PDF::PDFNumber::createObject(doc, opacity / 100.0, false));
    shared->AddItem(name.c_str(), made);
    state = made;
  }
  // The gs operator looks its name up in the form's own resources, so the shared state has to be
  // listed there as well.
  auto own = form.getExtGState();
  if (!own->HasItem(name.c_str())) own->AddItem(name.c_str(), state);
  cc.gs(KV_PDF::PDFName::createObject(doc, name.c_str(), false));
}

/// The annotation: "Rect", "P", "FixedPrint", "F" 196 (print, read-only,
/// locked) and the form as its normal appearance.
KV_PDF::PDFSmartPtr<KV_PDF::PDFDictionary> annotation(KV_PDF::PDFDocument& doc, KV_PDF::PDFPageDictionary* page,
                                                     const WatermarkRect& r,
                                                     const KV_PDF::PDFSmartPtr<KV_PDF::PDFXObjectForm>& form) {
  auto rect = KV_PDF::PDFRectangle::createObject(doc, false);
  rect->set(std::int32_t(r.x0), std::int32_t(r.y0), std::int32_t(r.x1), std::int32_t(r.y1));
  auto annot = KV_PDF::PDFDictionary::createObject(doc, true);
  annot->AddItem("Type", KV_PDF::PDFName::createObject(doc, "Annot", false));
  annot->AddItem("Subtype", KV_PDF::PDFName::createObject(doc, "Watermark", false));
  annot->AddItem("Rect", rect);
  annot->AddItem("P", KV_PDF::PDFSmartPtr<KV_PDF::PDFObject>(page));
  auto fixed = KV_PDF::PDFDictionary::createObject(doc, false);
  fixed->AddItem("Type", KV_PDF::PDFName::createObject(doc, "FixedPrint", false));
  auto matrix = KV_PDF::PDFArray::createObject(doc, false);
  // The identity matrix with H and V at 0 adds no shift of its own when the page is printed.
  for (int v : {1, 0, 0, 1, 0, 0}) matrix->push_back(KV_PDF::PDFInteger::createObject(doc, v, false));
  fixed->AddItem("Matrix", matrix);
  fixed->AddInt32("H", 0);
  fixed->AddInt32("V", 0);
  annot->AddItem("FixedPrint", fixed);
  // 196 is 4 for print plus 64 for read-only plus 128 for locked.
  annot->AddInt32("F", 196);
  auto appearance = KV_PDF::PDFDictionary::createObject(doc, false);
  appearance->AddItem("N", form);
  annot->AddItem("AP", appearance);
  // A viewer maps the form's box onto the annotation's rectangle. With the same rectangle for
  // both, nothing is scaled or moved, so the form can be drawn in page coordinates, and it is
  // clipped to that rectangle.
  form->dictionary()->AddItem("BBox", rect);
  return annot;
}

}  // namespace pdf_watermark_detail

namespace pdf_watermark_detail {

/// The form's state: saved, no path, the colour, the opacity.
void beginContent(const Watermark& w, KV_PDF::PDFDocument& doc, KV_PDF::PDFResourceDictionary& resources,
                  KV_PDF::PDFIContentCommands& cc) {
  // The caller must close this q with a Q after its drawing.
  cc.q();
  cc.n();
  // The top byte of the colour is masked off, and fill and stroke get the same colour.
  cc.rg(w.color & 0xFFFFFF);
  cc.RG(w.color & 0xFFFFFF);
  applyOpacity(doc, w.opacity, resources, cc);
}

/// The font of a text watermark with what measures and shows the text.
struct WatermarkFont {
  // The resource name the Tf operator selects the font by.
  ZaAnsiString key;
  KV_PDF::PDFSmartPtr<KV_PDF::PDFFont> font;
  // The font's box in thousandths of the size; drawText() reads [1] as its bottom and [3] as its
  // top.
  std::int32_t box[4] = {0, 0, 0, 0};
  /// The text's advance at size 1.
  double base = 0.0;
  /// The text string shown.
  KV_PDF::PDFSmartPtr<KV_PDF::PDFTextString> shown;
};

/// The standard font: the text as the codes of its built-in encoding
/// (characters the font lacks are left out), measured by them.
bool standardFont(const Watermark& w, KV_PDF::PDFDocument& doc,
                  KV_PDF::PDFSmartPtr<KV_PDF::PDFResourceDictionary>& resources, WatermarkFont& out) {
  if (!KV_PDF::PDFType1Font::isStandard(w.font)) return false;
  const auto value = KV_PDF::PDFType1Font::StandardType1FontsEnum(w.font);
  out.key = KV_PDF::KV_PDF_HELPER_FUNCS::addType1Font(doc, value, out.font, resources);
  const KV_PDF::PdfAfmMetrics& metrics = KV_PDF::getFontType1Info(value);
  std::string codes;
  for (int i = 0; i < w.text.getLength(); ++i) {
    const auto c = std::uint32_t(w.text.getAt(i));
    // A glyph with a negative code has no place in the built-in encoding and cannot be shown by a
    // one-byte string, so it counts as lacking.
    auto found = std::find_if(metrics.chars.begin(), metrics.chars.end(),
                              [c](const KV_PDF::PdfAfmChar& ch) { return ch.unicode == c && ch.code >= 0; });
    if (found != metrics.chars.end()) codes += char(found->code);
  }
  const ZaAnsiString narrow(codes.c_str());
  KV_PDF::PDFType1Font::getTextBBox(value, out.box);
  out.base = KV_PDF::PDFType1Font::getTextBaseWidth(value, narrow);
  out.shown = KV_PDF::PDFTextString::createObject(doc, narrow, false);
  return !out.key.isEmpty();
}

/// The face `fontName` as a Type 0 font, its codes handed to the font
/// optimizer.
bool faceFont(const Watermark& w, PdfExportParamsHolder& holder, ZaRxObject* database,
              KV_PDF::PDFSmartPtr<KV_PDF::PDFResourceDictionary>& resources, WatermarkFont& out) {
  ZaGiTextStyle style;
  style.setFont(w.fontName, false, false, 1, 0);
  try {
    style.loadStyleRec(database);
  } catch (const ZaError&) {
    // A face that cannot be loaded costs the watermark, not the export.
    return false;
  }
  if (style.getFont() == nullptr || holder.fontProvider() == nullptr) return false;
  KV_PDF::PDFDocument& doc = holder.document();
  bool editable = false;
  const std::uint32_t flags = holder.params().flags;
  // A subset implies embedding, even when the flag for full embedding is not set.
  const bool subset = (flags & kEmbededOptimizedTTF) != 0, embed = subset || (flags & kEmbededTTF) != 0;
  out.key = KV_PDF::KV_PDF_HELPER_FUNCS::addType0Font(doc, style, embed, subset, out.font, resources, editable,
                                                      holder.fontProvider());
  if (out.key.isEmpty() || out.font.isNull()) return false;
  KV_PDF::KV_PDF_HELPER_FUNCS::textBBox(&style, holder.fontProvider(), out.box);
  out.base = KV_PDF::KV_PDF_HELPER_FUNCS::textWidth(w.text, &style, holder.fontProvider());
  ZaArray<std::uint16_t> codes;
  const std::string hex = hexCodes(w.text, codes);
  if (holder.fontOptimizer() != nullptr) holder.fontOptimizer()->addUnicodeText(out.font, codes);
  out.shown = KV_PDF::PDFTextString::createObject(doc, ZaAnsiString(hex.c_str()), false);
  // The string holds hexadecimal digits; written as a literal, its digits themselves would be
  // taken for character codes.
  out.shown->m_Literal = false;
  return true;
}

/// The text in a standard Type 1 font (`font`) or in the face `fontName`
/// as a Type 0 font; false when the font cannot be had.
bool drawText(const Watermark& w, const WatermarkRect& r, PdfExportParamsHolder& holder,
              KV_PDF::PDFXObjectForm& form, ZaRxObject* database) {
  KV_PDF::PDFDocument& doc = holder.document();
  auto resources = form.dictionary()->getResources();
  WatermarkFont f;
  // A `font` of -1 selects the face by its name; other values are numbers of standard fonts.
  if (!(w.font != -1 ? standardFont(w, doc, resources, f) : faceFont(w, holder, database, resources, f))) return false;
  // The text height at size 1: a font box from -200 to 900 gives (900 - 200 + 1) / 1000 = 0.701,
  // so 70.1 points at size 100.
  const double k = (f.box[3] - std::abs(f.box[1]) + 1) / 1000.0;
  double angle = w.rotation;
  // These positions run along a diagonal of the rectangle, and the given rotation counts only when
  // it is half a turn, which flips the text. A 600 x 800 rectangle gives atan(800 / 600), about 53
  // degrees; startPoint() negates it for position 1. The width cannot be 0, since
  // CreateWatermark() has turned empty rectangles away.
  if (w.position == 1 || w.position == 2) {
    angle = std::atan(double(r.y1 - r.y0) / double(r.x1 - r.x0));
    if (std::fabs(w.rotation - kPi) <= 1e-6) angle += kPi;
  }
  double size = std::max<double>(w.fontSize, 1.0);
  if (w.scaleToPage) size = fittedSize(r, angle, size, f.base, k);
  const Placed at = startPoint(w, r, angle, f.base * size, k * size, std::fabs(f.box[1] / 1000.0 * size));
  KV_PDF::PDFIContentCommands& cc = form;
  beginContent(w, doc, *resources, cc);
  cc.BT();
  cc.Tf(KV_PDF::PDFName::createObject(doc, f.key.c_str(), false), size);
  // The matrix carries the rotation and the start, the latter cut to whole points; the size is
  // already set by Tf.
  cc.Tm(std::cos(at.angle), std::sin(at.angle), -std::sin(at.angle), std::cos(at.angle), std::trunc(at.start.x),
        std::trunc(at.start.y));
  cc.Tj(f.shown);
  cc.ET();
  cc.Q();
  return true;
}

/// The picture of the watermark's file through the raster services; null
/// when it cannot be read or has no pixels.
ZaSmartPtr<ZaGiRasterImage> loadPicture(const Watermark& w) {
  ZaRxModulePtr module;
  try {
    module = zarxDynamicLinker()->loadApp(L"RxRasterServices", false);
  } catch (const ZaError&) {
    return ZaSmartPtr<ZaGiRasterImage>();
  }
  if (module.isNull()) return ZaSmartPtr<ZaGiRasterImage>();
  auto* services = dynamic_cast<ZaRxRasterServices*>(module.get());
  // A module of this name but another class is treated as an error and thrown, unlike a missing
  // module, which just yields no picture.
  if (services == nullptr) throw ZaError_NotThatKindOfClass(module->isA(), ZaRxRasterServices::desc());
  ZaSmartPtr<ZaGiRasterImage> image = services->loadRasterImage(w.imagePath, nullptr);
  if (image.isNull() || image->pixelWidth() == 0 || image->pixelHeight() == 0) return ZaSmartPtr<ZaGiRasterImage>();
  return image;
}

/// The largest box of the picture's proportions that fits, in steps of 1 %.
void fitPicture(const WatermarkRect& r, double angle, double& width, double& height) {
  // Both sides are multiplied by the same factor, so 100 x 50 grows to 101 x 50.5 and the
  // proportions hold. The width limit stops the growth if the fit test does not.
  if (fits(r, angle, width, height)) {
    while (fits(r, angle, width * 1.01, height * 1.01) && width < 1e7) width *= 1.01, height *= 1.01;
    return;
  }
  while (!fits(r, angle, width, height) && width > 1 && height > 1) width *= 0.99, height *= 0.99;
  // After shrinking, neither side is left below one point.
  width = std::max(width, 1.0), height = std::max(height, 1.0);
}

/// The picture as an image form of its pixel size, scaled and turned into
/// the place its width and height (millimetres) give it.
bool drawPicture(const Watermark& w, const WatermarkRect& r, KV_PDF::PDFDocument& doc, KV_PDF::PDFXObjectForm& form) {
  ZaSmartPtr<ZaGiRasterImage> picture = loadPicture(w);
  if (picture.isNull()) return false;
  auto image = pdfRgbImage(doc, *picture);
  if (image.isNull()) return false;
  const double pw = picture->pixelWidth(), ph = picture->pixelHeight();
  double width = w.imageWidth * kPointsPerMm, height = w.imageHeight * kPointsPerMm;
  if (w.scaleToPage) fitPicture(r, w.rotation, width, height);
  // The smaller ratio keeps the whole picture inside the box: 800 x 600 pixels in 400 x 150 points
  // give min(0.5, 0.25) = 0.25, so it is drawn 200 x 150. The place is still computed for the full
  // box, and the picture starts at its lower left corner.
  const double s = std::min(width / pw, height / ph);
  const Placed at = startPoint(w, r, w.rotation, width, height, 0.0);
  auto pixels = KV_PDF::PDFXObjectForm::createObject(doc, true);
  auto bbox = KV_PDF::PDFRectangle::createObject(doc, false);
  bbox->set(0, 0, std::int32_t(pw), std::int32_t(ph));
  pixels->dictionary()->AddItem("BBox", bbox);
  auto imageName = pixels->dictionary()->getResources()->getXObject()->AddUniqueProperty("Im", image);
  // PDF draws an image into the unit square, so the inner form stretches it to its pixel size; the
  // outer form then scales by s and turns it.
  pixels->cm(pw, 0, 0, ph, 0, 0);
  pixels->Do(imageName);
  auto resources = form.dictionary()->getResources();
  auto formName = resources->getXObject()->AddUniqueProperty("Fm", pixels);
  KV_PDF::PDFIContentCommands& cc = form;
  beginContent(w, doc, *resources, cc);
  const double c = std::cos(at.angle) * s, sn = std::sin(at.angle) * s;
  cc.q();
  cc.cm(c, sn, -sn, c, at.start.x, at.start.y);
  cc.Do(formName);
  // The first Q closes the q around the placement matrix, the second the one from beginContent().
  cc.Q();
  cc.Q();
  return true;
}

/// Whether a picture watermark names a file that can be read, at a size.
bool pictureUsable(const Watermark& w) {
  // A zero width or height could leave drawPicture() with a scale of 0, so such a picture is
  // refused before its file is tested.
  ZaRxSystemServices* services = zarxSystemServices();
  return w.imageWidth != 0 && w.imageHeight != 0 && services != nullptr &&
         services->accessFile(w.imagePath, Zav::kFileRead);
}

}  // namespace pdf_watermark_detail

// Nothing is reported when there is nothing to show or the font or picture cannot be had: the page
// just gets no annotation. Exceptions from the drawing pass through.
void CreateWatermark(const Watermark& w, const WatermarkRect& pageRect, PdfExportParamsHolder& holder,
                     KV_PDF::PDFPageDictionary* page, ZaRxObject* database) {
  using namespace pdf_watermark_detail;
  if (page == nullptr) return;
  // A picture path takes precedence; the text is then ignored, even if the picture turns out to be
  // unusable.
  const bool picture = !w.imagePath.isEmpty();
  if (picture ? !pictureUsable(w) : w.text.isEmpty()) return;
  const WatermarkRect r = placement(w, pageRect);
  // Offsets can use up the rectangle: 110 mm on both sides of a page 595 points wide gives 311 and
  // 284, so nothing is drawn.
  if (r.x0 >= r.x1 || r.y0 >= r.y1) return;
  KV_PDF::PDFDocument& doc = holder.document();
  auto form = KV_PDF::PDFXObjectForm::createObject(doc, true);
  const bool drawn = picture ? drawPicture(w, r, doc, *form) : drawText(w, r, holder, *form, database);
  if (drawn) page->getAnnots()->push_back(annotation(doc, page, r, form));
}

}  // namespace PDFAUX
}  // namespace KV_PDF_2D_EXPORT
