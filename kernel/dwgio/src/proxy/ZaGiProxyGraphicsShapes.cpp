// The proxy graphics player: polygons with colours, meshes and shells,
// lightweight polylines, images, transforms and clip boundaries.
#include <cstring>
#include <new>

#include "gi/clip/GiClipBoundary.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiDrawable.h"
#include "runtime/gi/GiImageBGRA32.h"
#include "gi/vectorizer/GiRasterWrappers.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/base/ZaCheckedMath.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "runtime/rx/RxInit.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/proxy/ZaDwgProxyFiler.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeScale3d.h"
#include "proxy/ZaGiProxyGraphicsPlayerImpl.h"

using namespace ZaGiProxyGraphics;

// ----- Polygons with colours -----

namespace zagi_proxy_shapes {
/// An optional int32 array of `p` entries behind its flag word (bit 0 set:
/// absent).
bool readOptional(GrDataDrawer::Impl& rec, std::int32_t p, std::vector<std::uint32_t>& out) {
  if (rec.i32() & 1) return false;
  // The count is checked at 4 bytes an entry before memory is sized from it. A count that does not
  // fit returns false, just as an absent array does.
  if (!rec.fits(p, 4)) return false;
  out.resize(std::size_t(p));
  for (std::uint32_t& v : out) v = rec.r.u32le();
  return true;
}
}  // namespace zagi_proxy_shapes

// Reads the whole record into local arrays and draws only after the last check, so a damaged
// record changes no traits. The arrays follow each other without markers, so each one has to be
// consumed even when its values are not used.
void GrDataDrawer::Impl::polyPolygon() {
  const std::int32_t p = i32();
  // Demands 32 bytes per polygon up front: the 28 skipped on the next step and the 4 of each
  // vertex count after them.
  if (!fits(p, 4 + 24 + 4)) return;
  r.skip(std::size_t(p) * 28);  // per-polygon values and points the drawing does not use
  std::vector<std::int32_t> counts(static_cast<std::size_t>(p));
  std::int64_t total = 0;
  // Stores and sums each count in one expression. A negative count fails the reader and adds 0,
  // and the 64-bit sum keeps many large counts from wrapping before the INT32_MAX test.
  for (std::int32_t& c : counts) total += (c = i32()) < 0 ? (r.fail(), 0) : c;
  std::vector<ZaGePoint3d> pts;
  if (bad() || total > INT32_MAX || !points(std::int32_t(total), pts)) return;
  std::vector<std::uint32_t> outline, linetypes, fill, fillAlpha;
  const bool hasOutline = zagi_proxy_shapes::readOptional(*this, p, outline);
  // The linetypes are read only to reach the fill colours behind them.
  zagi_proxy_shapes::readOptional(*this, p, linetypes);
  const bool hasFill = zagi_proxy_shapes::readOptional(*this, p, fill);
  const bool hasAlpha = zagi_proxy_shapes::readOptional(*this, p, fillAlpha);
  if (bad()) return;
  const bool filled = traits().fillType() != kZaGiFillNever;
  // The fill type in force picks the array: fill colours when filling is on, outline colours when
  // it is off. If the chosen array is absent, colors is null and the polygons keep the current
  // colour.
  const std::vector<std::uint32_t>* colors = filled ? (hasFill ? &fill : nullptr) : (hasOutline ? &outline : nullptr);
  const std::vector<std::uint32_t>* alphas = filled && hasAlpha ? &fillAlpha : nullptr;
  std::size_t first = 0;
  // first is the index of a polygon's first point in the shared list: counts 4 and 3 make the
  // polygons start at 0 and 4. The step must add counts[i] before i moves on.
  for (std::size_t i = 0; i < counts.size(); first += std::size_t(counts[i]), ++i) {
    if (colors) {
      ZaCmEntityColor c;
      c.setColor((*colors)[i]);
      traits().setTrueColor(c);
    }
    if (alphas) {
      ZaCmTransparency t;
      t.serializeIn((*alphas)[i]);
      traits().setTransparency(t);
    }
    geometry().polygon(counts[i], pts.data() + first);
  }
}

// ----- Meshes and shells -----

struct GrDataDrawer::Impl::ShellSections {
  // readSections() hands the addresses of the elements in this vector and in faceNormals to edges
  // and faces, so both vectors must stay unchanged until mesh() or shell() has drawn.
  std::vector<std::uint8_t> edgeVisibility;
  std::vector<ZaGeVector3d> faceNormals;
  ZaGiEdgeData edges;
  ZaGiFaceData faces;
  // Set when the section's flag word is not 0, even if its arrays were only skipped. When it is
  // false, the caller passes a null pointer instead of empty data.
  bool hasEdges = false;
  bool hasFaces = false;
};

namespace zagi_proxy_shapes {
/// Skips an int16 array of `k` entries with its padding.
void skipInt16s(GrDataDrawer::Impl& rec, std::int64_t k) {
  // Rounds the byte length up to a multiple of 4: 3 entries hold 6 bytes and skip 8, while 4
  // entries hold 8 and skip 8.
  if (rec.fits(k, 2)) rec.r.skip(std::size_t((2 * k + 3) / 4 * 4));
}
void skipInt32s(GrDataDrawer::Impl& rec, std::int64_t k) {
  if (rec.fits(k, 4)) rec.r.skip(std::size_t(k) * 4);
}
/// A section's flag word; none (0) once the record's bytes are used up.
std::int32_t sectionFlags(GrDataDrawer::Impl& rec) { return rec.r.remaining() == 0 ? 0 : rec.i32(); }
}  // namespace zagi_proxy_shapes

// Reads the edge, face and vertex sections in that order. The arrays carry no lengths of their
// own, so e, f and v from the caller decide how far each one reaches, and a wrong count would
// shift the reads after it. Only edge visibilities and face normals are kept.
void GrDataDrawer::Impl::readSections(std::int64_t e, std::int64_t f, std::int64_t v, ShellSections& out) {
  using namespace zagi_proxy_shapes;
  const std::int32_t ef = sectionFlags(*this);
  for (std::int32_t bit : {0x01, 0x02, 0x04})
    if (ef & bit) skipInt16s(*this, e);
  if (ef & 0x20) skipInt32s(*this, e);
  if ((ef & 0x40) && fits(e, 4)) {
    out.edgeVisibility.resize(std::size_t(e));
    // Each visibility takes 4 bytes in the record, of which the low byte is kept.
    for (std::uint8_t& vis : out.edgeVisibility) vis = std::uint8_t(r.u32le());
    out.edges.setVisibility(out.edgeVisibility.data());
  }
  out.hasEdges = ef != 0;
  const std::int32_t ff = sectionFlags(*this);
  for (std::int32_t bit : {0x01, 0x02})
    if (ff & bit) skipInt16s(*this, f);
  if (ff & 0x20) skipInt32s(*this, f);
  if ((ff & 0x80) && fits(f, 24)) {
    out.faceNormals.resize(std::size_t(f));
    for (ZaGeVector3d& n : out.faceNormals) n = vector();
    out.faces.setNormals(out.faceNormals.data());
  }
  // This array lies behind the normals, so 0x40 is tested after 0x80. The tests follow the order
  // of storage, not the order of the bits.
  if (ff & 0x40) skipInt32s(*this, f);
  out.hasFaces = ff != 0;
  const std::int32_t vf = sectionFlags(*this);
  // Vertex data is stepped over and not kept, which is why mesh() and shell() pass a null pointer
  // for it.
  if ((vf & 0x80) && fits(v, 24)) r.skip(std::size_t(v) * 24);
  if (vf & 0x400) i32();
}

void GrDataDrawer::Impl::mesh() {
  const std::int32_t rows = i32(), cols = i32();
  // The sign tests come before the product, since two negative sizes would multiply to a
  // believable positive count. The product is formed in 64 bits, so it cannot overflow before it
  // is checked.
  if (bad() || rows < 0 || cols < 0 || !fits(std::int64_t(rows) * cols, 24)) return r.fail();
  std::vector<ZaGePoint3d> pts;
  if (!points(rows * cols, pts)) return;
  // Counts the edges along the rows and then those along the columns: 3 rows of 4 points give 3 *
  // 3 + 4 * 2 = 17 edges, and 2 * 3 = 6 faces.
  const std::int64_t edges = std::int64_t(rows) * (cols - 1) + std::int64_t(cols) * (rows - 1);
  const std::int64_t faces = std::int64_t(rows - 1) * (cols - 1);
  ShellSections s;
  // With 0 rows and 3 columns the formulas give -3 edges and -2 faces, so negative results are
  // raised to 0 before they serve as array lengths.
  readSections(edges < 0 ? 0 : edges, faces < 0 ? 0 : faces, std::int64_t(rows) * cols, s);
  if (bad()) return;
  geometry().mesh(rows, cols, pts.data(), s.hasEdges ? &s.edges : nullptr, s.hasFaces ? &s.faces : nullptr, nullptr);
}

namespace zagi_proxy_shapes {
/// Edges and faces of a face list: one edge per loop vertex, one face per
/// loop with a positive count.
void countLoops(const std::vector<std::int32_t>& list, std::int64_t& edges, std::int64_t& faces) {
  edges = faces = 0;
  // Each loop is a count followed by that many indices. For 4, 0, 1, 2, 3, -3, 4, 5, 6 the counts
  // are found at positions 0 and 5, giving 7 edges and 1 face, as a negative loop adds edges only.
  // The extra 1 steps over the count itself, so a count of 0 still moves forward.
  for (std::size_t i = 0; i < list.size();) {
    // Widened before the sign is changed, because the smallest int32 has no positive counterpart
    // in 32 bits.
    const std::int64_t c = list[i];
    const std::int64_t n = c < 0 ? -c : c;
    edges += n;
    faces += c > 0 ? 1 : 0;
    i += std::size_t(n) + 1;
  }
}
}  // namespace zagi_proxy_shapes

// The face list has to be read whole before the sections, because countLoops() derives from it the
// edge and face counts that readSections() needs.
void GrDataDrawer::Impl::shell() {
  std::vector<ZaGePoint3d> pts;
  if (!points(i32(), pts)) return;
  const std::int32_t listSize = i32();
  if (!fits(listSize, 4)) return;
  std::vector<std::int32_t> list(static_cast<std::size_t>(listSize));
  for (std::int32_t& v : list) v = i32();
  std::int64_t edges = 0, faces = 0;
  zagi_proxy_shapes::countLoops(list, edges, faces);
  ShellSections s;
  readSections(edges, faces, std::int64_t(pts.size()), s);
  if (bad()) return;
  geometry().shell(std::int32_t(pts.size()), pts.data(), listSize, list.data(), s.hasEdges ? &s.edges : nullptr,
                   s.hasFaces ? &s.faces : nullptr, nullptr);
}

// ----- Lightweight polylines -----

namespace zagi_proxy_shapes {
ZaRxClass* plineClass() {
  // The class dictionary is searched by name only when the class map's entry is empty. The result
  // can be null, which pline() turns into an error.
  if (ZaRxClass* cls = *zadbDwgClassMapDesc(77)) return cls;
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  if (!classes) return nullptr;
  return ZaRxClass::cast(classes->getAt(ZaDbFileLiterals::kPolylineClassName).get()).get();
}

/// The polyline reads its own fields from `fields` as a bit stream of the
/// current version: behind the common fields the entity itself writes, so
/// that its own reading finds them where it expects them.
void readPlineFields(ZaDbEntity* polyline, const std::vector<std::uint8_t>& fields, ZaDbDatabase* db) {
  ZaStaticRxObject<ZaDwgProxyFiler> filer(db, ZaDb::kDHL_1032, ZaDb::kMReleaseCurrent);
  ZaBitBinaryData bits;
  filer.openW(bits, nullptr);
  // The qualified call bypasses virtual dispatch, so just the common entity fields are written. A
  // virtual call would put the new polyline's own fields ahead of the recorded ones, and the
  // reading below would take those instead.
  polyline->ZaDbEntity::dwgOutFields(&filer);
  if (!fields.empty()) filer.wrBytes(fields.data(), std::uint32_t(fields.size()));
  // One filer and one buffer serve both directions, so writing is closed before the buffer is
  // opened for reading.
  filer.close();
  filer.openR(&bits, nullptr);
  polyline->dwgInFields(&filer);
  filer.close();
}
}  // namespace zagi_proxy_shapes

// Builds a temporary polyline from the recorded bytes and lets it draw itself. A record that
// cannot be read is dropped silently, while a missing or unexpected class throws.
void GrDataDrawer::Impl::pline() {
  const std::int32_t count = i32();
  if (!fits(count, 1)) return;
  std::vector<std::uint8_t> fields(static_cast<std::size_t>(count));
  for (std::uint8_t& b : fields) b = r.u8();
  r.skip(3);
  if (bad()) return;
  ZaRxClass* cls = zagi_proxy_shapes::plineClass();
  if (!cls) throw ZaError(ZaString(L"ZaDbZaDbPolylineis not loaded"));
  ZaSmartPtr<ZaDbEntity> polyline = ZaDbEntity::cast(::zaRxCreateFrom(cls).get());
  // The cast accepts other kinds of entity too, so the exact class is compared; even a derived
  // class is refused.
  if (!polyline || polyline->isA() != cls) throw ZaError(eNotThatKindOfClass);
  zagi_proxy_shapes::readPlineFields(polyline.get(), fields, database());
  polyline->worldDraw(wd);
}

// ----- Images -----

namespace zagi_proxy_image {
/// A drawable outside any database that shows one raster image through its
/// viewport drawing.
class RasterDrawable : public ZaGiDrawable {
 public:
  // Keeps the image as a plain pointer without owning it, so the caller must hold the image until
  // drawing is over. u and v are the steps of one pixel, not the full sides of the image.
  RasterDrawable(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                 const ZaGiRasterImage* image)
      : m_origin(origin), m_u(u), m_v(v), m_image(image) {}
  bool isPersistent() const override { return false; }
  ZaDbStub* id() const override { return nullptr; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits*) const override { return 1; }
  // Returning false asks for the viewport pass, where subViewportDraw() places the image.
  bool subWorldDraw(ZaGiWorldDraw*) const override { return false; }
  void subViewportDraw(ZaGiViewportDraw* vd) const override {
    const bool transparent = m_image->transparencyMode() > 0;
    vd->geometry().rasterImageDc(m_origin, m_u, m_v, m_image, nullptr, 0, transparent, 50.0, 50.0, 0.0);
  }

 private:
  ZaGePoint3d m_origin;
  ZaGeVector3d m_u, m_v;
  const ZaGiRasterImage* m_image;
};
}  // namespace zagi_proxy_image

void GrDataDrawer::Impl::image() {
  const std::uint32_t width = r.u32le(), height = r.u32le();
  // Two 32-bit sizes can overflow even a 64-bit signed product.
  std::int64_t count = 0;
  if (bad() || !zaCheckedMul<std::int64_t>(width, height, count) || !fits(count, 4)) return r.fail();
  std::vector<ZaGiPixelBGRA32> pixels;
  try {
    pixels.resize(std::size_t(width) * height);
  } catch (const std::bad_alloc&) {
    throw ZaError(eOutOfMemory);
  }
  for (ZaGiPixelBGRA32& px : pixels) {
    // The record stores blue first, while the pixel takes red first: bytes 255, 0, 0, 128 become
    // red 0, green 0, blue 255, alpha 128. Separate declarations fix the order of the reads, which
    // function arguments would not.
    const std::uint8_t b = r.u8(), g = r.u8(), red = r.u8(), a = r.u8();
    px = ZaGiPixelBGRA32(red, g, b, a);
  }
  const ZaGePoint3d origin = point();
  const ZaGeVector3d u = vector(), v = vector();
  const std::int32_t mode = i32();
  if (bad()) return;
  // The header is given the address of the pixels, so the vector has to live until showImage()
  // returns.
  const ZaGiImageBGRA32 header(width, height, pixels.data());
  showImage(header, origin, u, v, mode);
}

void GrDataDrawer::Impl::showImage(const ZaGiImageBGRA32& header, const ZaGePoint3d& origin, const ZaGeVector3d& u,
                                   const ZaGeVector3d& v, std::int32_t mode) {
  // The four corners are enough to measure the image, so no raster object is built for extents.
  if (wd->regenType() == kZaGiForExtents) {
    const ZaGePoint3d corners[4] = {origin, origin + u, origin + u + v, origin + v};
    return geometry().polyline(4, corners, nullptr, -1);
  }
  // When the output is itself being saved for a proxy, the pixels are passed on as an image call
  // with the full u and v.
  if (wd->regenType() == kZaGiSaveWorldDrawForProxy) return geometry().image(header, origin, u, v, mode);
  if (header.width() == 0 || header.height() == 0) return;  // no pixel to place
  ZaSmartPtr<ZaGiRasterImage> raster =
      ZaGiRasterImageBGRA32::createObject(&header, ZaGiRasterImage::TransparencyMode(mode));
  raster = raster->changeImageSource(ZaGiRasterImage::kFromPixelData, nullptr);
  // u and v span the whole image, while the drawable wants the step of one pixel: a side of 200
  // units over 100 pixels gives 2. The size test above also keeps these divisions away from 0, and
  // raster holds the image during draw().
  ZaStaticRxObject<zagi_proxy_image::RasterDrawable> drawable(origin, u / header.width(), v / header.height(),
                                                              raster.get());
  geometry().draw(&drawable);
}

// ----- Transforms and clips -----

void GrDataDrawer::Impl::pushTransform(const ZaGeMatrix3d& m) {
  // The callers have already read their values, so one test here covers them. Nothing is pushed or
  // counted after a failed read, which keeps m_pushed equal to the pushes really made.
  if (bad()) return;
  geometry().pushModelTransform(m);
  ++player.m_pushed;
}

void GrDataDrawer::Impl::pushModelTransform() { pushTransform(matrix()); }

// Uses the overload that takes a normal, so it repeats the failure test and the counting that
// pushTransform() does for matrices.
void GrDataDrawer::Impl::pushModelTransform2() {
  const ZaGeVector3d normal = vector();
  if (bad()) return;
  geometry().pushModelTransform(normal);
  ++player.m_pushed;
}

void GrDataDrawer::Impl::pushPosition2d() {
  // Read only to move past it, as the coordinates lie behind it. The other position, scale and
  // orientation records start the same way.
  i32();
  const ZaGePoint2d p = point2d();
  pushTransform(ZaGeMatrix3d().setToTranslation(ZaGeVector3d(p.x, p.y, 0.0)));
}

void GrDataDrawer::Impl::pushPosition3d() {
  i32();
  pushTransform(ZaGeMatrix3d().setToTranslation(vector()));
}

void GrDataDrawer::Impl::pushScale2d() {
  i32();
  const ZaGePoint2d s = point2d();
  pushTransform(ZaGeMatrix3d().setToScaling(ZaGeScale3d(s.x, s.y, 1.0)));
}

void GrDataDrawer::Impl::pushScale3d() {
  i32();
  const double x = dbl(), y = dbl(), z = dbl();
  pushTransform(ZaGeMatrix3d().setToScaling(ZaGeScale3d(x, y, z)));
}

// Pushes an identity matrix, which leaves geometry where it is but gives the pop that belongs to
// this record an entry to remove.
void GrDataDrawer::Impl::pushOrient() {
  i32();
  pushTransform(ZaGeMatrix3d());
}

void GrDataDrawer::Impl::popModelTransform() {
  --player.m_pushed;
  geometry().popModelTransform();
}

// Reads the record to its end and pushes the boundary only if no read failed. Clip boundaries are
// not counted in m_pushed, which covers model transforms alone.
void GrDataDrawer::Impl::pushClip() {
  vector();
  point();
  ZaGiClipBoundary clip;
  const std::int32_t k = i32();
  if (!fits(k, 16)) return;
  for (std::int32_t i = 0; i < k; ++i) clip.m_Points.append(point2d());
  clip.m_xToClipSpace = matrix();
  clip.m_xInverseBlockRefXForm = matrix();
  clip.m_bClippingFront = i32() != 0;
  clip.m_bClippingBack = i32() != 0;
  clip.m_dFrontClipZ = dbl();
  clip.m_dBackClipZ = dbl();
  i32();
  if (!bad()) geometry().pushClipBoundary(&clip);
}

void GrDataDrawer::Impl::popClip() { geometry().popClipBoundary(); }
