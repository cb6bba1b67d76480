// TrueType glyph outlines, composite closures and raw glyph copies.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runtime/io/ZaByteReader.h"
#include "pdf/truetype/TTHandles.h"
#include "pdf/truetype/sft.h"

namespace KV_PDF::TrueType {

namespace {

// Component expansions allowed for one outline request; a font that nests
// components more widely than this is treated as broken beyond that point.
constexpr std::uint32_t kMaxExpansions = 1024;

struct Expansion {
  std::uint32_t left = kMaxExpansions;
};

// The glyph's bytes within glyf, or false for a bad index or broken offsets.
bool glyphBytes(const TTFont* t, std::uint32_t gid, const std::uint8_t** p, std::uint32_t* len) {
  if (gid >= t->nglyphs) return false;
  std::uint32_t off = t->goffsets[gid], next = t->goffsets[gid + 1];
  if (next < off || next > t->tlens[O_glyf]) return false;
  *p = t->tables[O_glyf] + off;
  *len = next - off;
  return true;
}

// The glyph's bytes as a bounded reader.
ZaByteReader glyphReader(const std::uint8_t* g, std::uint32_t len) { return ZaByteReader(g, len); }

void boxFromHeader(ZaByteReader g, TTGlyphMetrics* m) {
  g.skip(2);
  m->xMin = g.i16be();
  m->yMin = g.i16be();
  m->xMax = g.i16be();
  m->yMax = g.i16be();
}

void* chainValue(std::uint32_t gid) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(gid)); }

// Reads one coordinate array; false when it runs past the glyph.
bool readCoordinates(ZaByteReader& g, GlyphPoint* pts, int np, bool isX) {
  std::uint32_t shortBit = isX ? 2 : 4, sameBit = isX ? 16 : 32;
  std::int32_t v = 0;
  for (int i = 0; i < np; ++i) {
    std::uint32_t f = pts[i].flags;
    if (f & shortBit) {
      std::int32_t d = g.u8();
      v += (f & sameBit) ? d : -d;
    } else if (!(f & sameBit)) {
      v += g.i16be();
    }
    if (g.failed()) return false;
    (isX ? pts[i].x : pts[i].y) = static_cast<std::int16_t>(v);
  }
  return true;
}

// Reads the flag bytes with their repeats; false when they run past the glyph
// or a repeat passes the last point.
bool readFlags(ZaByteReader& g, GlyphPoint* pts, int np) {
  for (int i = 0; i < np; ++i) {
    std::uint8_t f = g.u8();
    pts[i].flags = f;
    int r = (f & 8) ? g.u8() : 0;
    if (g.failed() || i + r >= np) return false;
    while (r-- > 0) pts[++i].flags = f;
  }
  return true;
}

int simpleOutline(const ZaByteReader& glyph, GlyphPoint** out) {
  ZaByteReader g = glyph;
  int nc = g.i16beAt(0);
  if (nc <= 0 || !g.at(0, 12 + 2 * std::size_t(nc))) return 0;
  int last = 0;
  for (int k = 0; k < nc; ++k) last = std::max<int>(last, g.u16beAt(10 + 2 * std::size_t(k)));
  int np = last + 1;
  MallocPtr<GlyphPoint> pts(static_cast<GlyphPoint*>(scalloc(np, sizeof(GlyphPoint))));
  if (!pts) return 0;
  // The flags follow the contour ends and the instructions.
  g.seek(12 + 2 * std::size_t(nc) + g.u16beAt(10 + 2 * std::size_t(nc)));
  if (!readFlags(g, pts.get(), np) || !readCoordinates(g, pts.get(), np, true) ||
      !readCoordinates(g, pts.get(), np, false))
    return 0;
  for (int k = 0; k < nc; ++k) pts.get()[g.u16beAt(10 + 2 * std::size_t(k))].flags |= 0x8000;
  *out = pts.release();
  return np;
}

int outlinePrim(const TTFont* t, std::uint32_t gid, GlyphPoint** out, TTGlyphMetrics* m, list* chain,
                Expansion& ex);

struct Component {
  std::uint16_t flags = 0, index = 0;
  std::int32_t e = 0, f = 0;
  std::int32_t a = 0x10000, b = 0, c = 0, d = 0x10000;
  std::uint32_t size = 0;
};

std::int32_t f2dot14(ZaByteReader& r) { return std::int32_t(r.i16be()) * 4; }

// Parses the component record at `pos`; false when it runs past the glyph.
bool readComponent(const ZaByteReader& g, std::uint32_t pos, Component* c) {
  ZaByteReader r = g.from(pos);
  *c = Component();
  c->flags = r.u16be();
  c->index = r.u16be();
  std::uint32_t args = (c->flags & 1) ? 4 : 2;
  std::uint32_t xf = (c->flags & 8) ? 2 : (c->flags & 0x40) ? 4 : (c->flags & 0x80) ? 8 : 0;
  c->size = 4 + args + xf;
  if (!r.need(args + xf)) return false;
  if (c->flags & 1) {
    c->e = r.i16be();
    c->f = r.i16be();
  } else if (c->flags & 2) {
    c->e = r.i8();
    c->f = r.i8();
  } else {
    c->e = r.u8();
    c->f = r.u8();
  }
  if (c->flags & 8) {
    c->a = c->d = f2dot14(r);
  } else if (c->flags & 0x40) {
    c->a = f2dot14(r);
    c->d = f2dot14(r);
  } else if (c->flags & 0x80) {
    c->a = f2dot14(r);
    c->b = f2dot14(r);
    c->c = f2dot14(r);
    c->d = f2dot14(r);
  }
  return true;
}

std::int32_t scaleFactor(std::int32_t p, std::int32_t q) {
  std::int32_t ap = p < 0 ? -p : p, aq = q < 0 ? -q : q;
  std::int32_t m = ap > aq ? ap : aq;
  std::int32_t diff = ap > aq ? ap - aq : aq - ap;
  return diff <= 33 ? 2 * m : m;
}

std::int32_t wrapAdd(std::int32_t a, std::int32_t b, std::int32_t c) {
  return static_cast<std::int32_t>(std::uint32_t(a) + std::uint32_t(b) + std::uint32_t(c));
}

void transform(const Component& k, GlyphPoint* p) {
  std::int32_t m = scaleFactor(k.a, k.b), n = scaleFactor(k.c, k.d);
  std::int32_t x = std::int32_t(p->x) * 65536, y = std::int32_t(p->y) * 65536;
  std::int32_t tx = wrapAdd(fixedMulDiv(k.a, x, m), fixedMulDiv(k.c, y, m), k.e * 65536);
  std::int32_t ty = wrapAdd(fixedMulDiv(k.b, x, n), fixedMulDiv(k.d, y, n), k.f * 65536);
  p->x = static_cast<std::int16_t>(fixedMul(tx, m) >> 16);
  p->y = static_cast<std::int16_t>(fixedMul(ty, n) >> 16);
}

// Points of one component, or 0 when it is on the chain already, nests too
// deep or the expansion budget is spent.
int componentPoints(const TTFont* t, std::uint16_t index, GlyphPoint** pts, list* chain, Expansion& ex) {
  *pts = nullptr;
  if (listFind(chain, chainValue(index)) || listCount(chain) >= std::uint64_t(kMaxComponentDepth) || ex.left == 0)
    return 0;
  --ex.left;
  listAppend(chain, chainValue(index));
  int np = outlinePrim(t, index, pts, nullptr, chain, ex);
  listToLast(chain);
  listRemove(chain);
  return np > 0 ? np : 0;
}

bool appendPoints(MallocPtr<GlyphPoint>& all, int* total, const GlyphPoint* pts, int np) {
  if (np == 0) return true;
  if (*total + np > kMaxOutlinePoints) return false;
  auto* grown = static_cast<GlyphPoint*>(std::realloc(all.get(), sizeof(GlyphPoint) * std::size_t(*total + np)));
  if (!grown) return false;
  (void)all.release();  // realloc took the old block over
  all.reset(grown);
  std::memcpy(grown + *total, pts, sizeof(GlyphPoint) * std::size_t(np));
  *total += np;
  return true;
}

int compoundPrim(const TTFont* t, std::uint32_t gid, GlyphPoint** out, TTGlyphMetrics* m, list* chain,
                 Expansion& ex) {
  *out = nullptr;
  const std::uint8_t* g = nullptr;
  std::uint32_t len = 0;
  if (!glyphBytes(t, gid, &g, &len) || len < 10 || glyphReader(g, len).i16beAt(0) != -1) return 0;
  if (m) {
    boxFromHeader(glyphReader(g, len), m);
    GetMetrics(t, gid, m);
  }
  MallocPtr<GlyphPoint> all;
  int total = 0;
  Component k;
  for (std::uint32_t pos = 10; readComponent(glyphReader(g, len), pos, &k); pos += k.size) {
    GlyphPoint* raw = nullptr;
    int np = componentPoints(t, k.index, &raw, chain, ex);
    MallocPtr<GlyphPoint> pts(raw);
    if ((k.flags & 0x200) && m) GetMetrics(t, k.index, m);
    for (int i = 0; i < np; ++i) transform(k, &pts.get()[i]);
    if (!appendPoints(all, &total, pts.get(), np)) return 0;
    if (!(k.flags & 0x20)) break;
  }
  *out = all.release();
  return total;
}

int outlinePrim(const TTFont* t, std::uint32_t gid, GlyphPoint** out, TTGlyphMetrics* m, list* chain,
                Expansion& ex) {
  *out = nullptr;
  if (m) std::memset(m, 0, sizeof(*m));
  if (gid >= t->nglyphs) return -1;
  const std::uint8_t* g = nullptr;
  std::uint32_t len = 0;
  if (!glyphBytes(t, gid, &g, &len)) return 0;
  if (len == 0) {
    if (m) GetMetrics(t, gid, m);
    return 0;
  }
  if (len < 10) return 0;
  if (!(glyphReader(g, len).u16beAt(0) & 0x8000)) return GetSimpleTTOutline(t, gid, out, m);
  if (chain) return compoundPrim(t, gid, out, m, chain, ex);
  const ListPtr own(listNewEmpty());
  if (!own) return 0;
  listAppend(own.get(), chainValue(gid));
  return compoundPrim(t, gid, out, m, own.get(), ex);
}

struct ComponentWalk {
  std::uint32_t path[kMaxComponentDepth];
  int depth = 0;
  int left = kMaxComponentEntries;
};

int componentsPrim(const TTFont* t, std::uint32_t gid, list* out, ComponentWalk& w) {
  if (gid >= t->nglyphs || w.left <= 0 || w.depth >= kMaxComponentDepth) return 0;
  for (int i = 0; i < w.depth; ++i)
    if (w.path[i] == gid) return 0;
  listAppend(out, chainValue(gid));
  --w.left;
  const std::uint8_t* g = nullptr;
  std::uint32_t len = 0;
  if (!glyphBytes(t, gid, &g, &len) || len < 10 || glyphReader(g, len).i16beAt(0) != -1) return 1;
  w.path[w.depth++] = gid;
  int n = 1;
  Component k;
  for (std::uint32_t pos = 10; readComponent(glyphReader(g, len), pos, &k); pos += k.size) {
    n += componentsPrim(t, k.index, out, w);
    if (!(k.flags & 0x20)) break;
  }
  --w.depth;
  return n;
}

}  // namespace

int GetTTGlyphOutline(const TTFont* font, std::uint32_t glyphID, GlyphPoint** pointArray, TTGlyphMetrics* metrics,
                      list* glyphlist) {
  Expansion ex;
  return outlinePrim(font, glyphID, pointArray, metrics, glyphlist, ex);
}

int GetTTGlyphPoints(const TTFont* font, std::uint32_t glyphID, GlyphPoint** pointArray) {
  return GetTTGlyphOutline(font, glyphID, pointArray, nullptr, nullptr);
}

int GetSimpleTTOutline(const TTFont* font, std::uint32_t glyphID, GlyphPoint** pointArray, TTGlyphMetrics* metrics) {
  *pointArray = nullptr;
  const std::uint8_t* g = nullptr;
  std::uint32_t len = 0;
  if (!glyphBytes(font, glyphID, &g, &len) || len < 10 || glyphReader(g, len).i16beAt(0) <= 0) return 0;
  if (metrics) {
    boxFromHeader(glyphReader(g, len), metrics);
    GetMetrics(font, glyphID, metrics);
  }
  return simpleOutline(glyphReader(g, len), pointArray);
}

int GetCompoundTTOutline(const TTFont* font, std::uint32_t glyphID, GlyphPoint** pointArray,
                         TTGlyphMetrics* metrics, list* glyphlist) {
  Expansion ex;
  if (glyphlist) return compoundPrim(font, glyphID, pointArray, metrics, glyphlist, ex);
  *pointArray = nullptr;
  return 0;
}

int GetTTGlyphComponents(const TTFont* font, std::uint32_t glyphID, list* glyphlist) {
  ComponentWalk w;
  return componentsPrim(font, glyphID, glyphlist, w);
}

GlyphData* GetTTRawGlyphData(const TTFont* font, std::uint32_t glyphID) {
  const std::uint8_t* g = nullptr;
  std::uint32_t len = 0;
  // nbytes is 16 bits wide: longer glyphs cannot be carried.
  if (!glyphBytes(font, glyphID, &g, &len) || len > 0xFFFE) return nullptr;
  GlyphDataPtr d(static_cast<GlyphData*>(scalloc(1, sizeof(GlyphData))));
  if (!d) return nullptr;
  d->glyphID = glyphID;
  d->nbytes = static_cast<std::uint16_t>((len + 1) & ~1u);
  if (len) {
    d->ptr = static_cast<std::uint8_t*>(scalloc(d->nbytes, 1));
    if (!d->ptr) return nullptr;
    std::memcpy(d->ptr, g, len);
  }
  d->compflag = glyphReader(g, len).i16beAt(0) < 0 ? 1 : 0;
  GlyphPoint* raw = nullptr;
  const int np = GetTTGlyphPoints(font, glyphID, &raw);
  const MallocPtr<GlyphPoint> pts(raw);
  if (np > 0) {
    d->npoints = static_cast<std::uint16_t>(np);
    for (int i = 0; i < np; ++i)
      if (pts.get()[i].flags & 0x8000) ++d->ncontours;
  }
  TTGlyphMetrics m{};
  GetMetrics(font, glyphID, &m);
  d->aw = m.aw;
  d->lsb = m.lsb;
  return d.release();
}

std::int16_t* GetTTGlyphBoundingBoxes(const TTFont* font) {
  auto* boxes = static_cast<std::int16_t*>(scalloc(std::uint64_t(font->nglyphs) * 4, sizeof(std::int16_t)));
  if (!boxes) return nullptr;
  int upem = int(font->unitsPerEm);
  for (std::uint32_t i = 0; i < font->nglyphs; ++i) {
    const std::uint8_t* g = nullptr;
    std::uint32_t len = 0;
    if (!glyphBytes(font, i, &g, &len) || len < 10) continue;
    ZaByteReader box = glyphReader(g, len);
    box.skip(2);
    for (int k = 0; k < 4; ++k) boxes[4 * i + k] = static_cast<std::int16_t>(XUnits(upem, box.i16be()));
  }
  return boxes;
}

}  // namespace KV_PDF::TrueType
