// Load composition of the hatch: the gradient kept in the round-trip
// record of older files, and the duplicate loops of old solid hatches.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/text/ZaCharMapper.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "database/objects/ZaDbXrecord.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "database/object/ZaResBuf.h"

namespace ZaDbHatchLoadDetail {
/// Little-endian fields of one binary chunk; reading past its end throws
/// eEndOfFile.
class ChunkReader {
 public:
  // The reader keeps a reference to the bytes, not a copy, so the binary data must outlive it.
  explicit ChunkReader(const ZaBinaryData& bytes) : m_bytes(bytes) {}
  std::int32_t int32() {
    std::uint32_t v = 0;
    // The value is built byte by byte from the lowest up, so the result doesn't depend on the
    // host's byte order. Bytes 01 02 00 00 give 1 + 2 * 256 = 513.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(byte()) << (8 * i);
    return std::int32_t(v);
  }
  double real() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t(byte()) << (8 * i);
    double d;
    // Copying the bits gives the double without breaking the aliasing rules that a pointer cast
    // would.
    std::memcpy(&d, &v, sizeof d);
    return d;
  }
  std::string text(std::int32_t n) {
    // The sign is tested before the cast, since a negative count would turn into a huge size. The
    // subtraction can't wrap, because both byte() and text() keep m_pos at or below the length.
    if (n < 0 || std::size_t(n) > m_bytes.length() - m_pos) throw ZaError(eEndOfFile);
    std::string s(reinterpret_cast<const char*>(m_bytes.begin()) + m_pos, std::size_t(n));
    m_pos += std::size_t(n);
    return s;
  }
  bool atEnd() const { return m_pos == m_bytes.length(); }

 private:
  std::uint8_t byte() {
    if (m_pos >= m_bytes.length()) throw ZaError(eEndOfFile);
    return m_bytes[unsigned(m_pos++)];
  }
  const ZaBinaryData& m_bytes;
  std::size_t m_pos = 0;
};

/// One colour entry from its 9th byte on: packed colour, names by flags.
void readGradientColor(ChunkReader& in, ZaCmColor& color) {
  // The caller has already read the entry's leading 8-byte value. These two integers are read and
  // dropped to bring the position to the packed colour.
  in.int32();
  in.int32();
  color.setColor(std::uint32_t(in.int32()));
  const std::int32_t flags = in.int32();
  const std::int32_t nameLength = in.int32();
  // The length field is present whether or not the flag is set, but its characters are read just
  // when the flag bit is on. Skipping the length with the text would shift each later field.
  std::string name = (flags & 1) ? in.text(nameLength) : std::string();
  const std::int32_t bookLength = in.int32();
  std::string book = (flags & 2) ? in.text(bookLength) : std::string();
  // The stored length counts one closing byte, which is dropped here: a length of 4 leaves 3
  // characters. An empty string is passed over, as pop_back on it is undefined.
  for (std::string* s : {&name, &book})
    if (!s->empty()) s->pop_back();
  color.setNames(ZaString(ZaAnsiString(name.c_str(), ZaCharMapper::systemCodePage())),
                 ZaString(ZaAnsiString(book.c_str(), ZaCharMapper::systemCodePage())));
}

/// The round-trip record's chain, taken out of the extension dictionary
/// after `read` has used it; null when there is none.
template <class Read>
bool takeGradientRecord(ZaDbObject* object, Read read) {
  const ZaDbObjectId dictId = object->extensionDictionary();
  ZaSmartPtr<ZaDbObject> dictObj, entry;
  // Both the dictionary and the record are opened for write, because the record is erased and its
  // entry removed further down.
  if (dictId.isNull() || dictId.openObject(dictObj, ZaDb::kForWrite, false) != eOk) return false;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictObj.get());
  if (!dict) return false;
  const ZaDbObjectId id = dict->getAt(ZaDbFileLiterals::kRoundTripXrecord);
  if (id.isNull() || id.openObject(entry, ZaDb::kForWrite, false) != eOk) return false;
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(entry.get());
  if (!xrec) return false;
  // If the reader throws, control leaves before the erase, so the record and its dictionary entry
  // stay as they were.
  read(xrec->rbChain().get());
  xrec->erase();
  dict->remove(id);
  return true;
}

// ----- Duplicate loops -----

struct Seg {
  // A straight piece from a to b. Curved edges are broken into runs of these, so that loops can be
  // compared piece by piece.
  ZaGePoint2d a, b;
};
using Loops = std::vector<std::vector<Seg>>;

void addSampled(const ZaGeCurve2d& c, std::vector<Seg>& out) {
  ZaGeInterval range;
  c.getInterval(range);
  ZaGePoint2dArray pts;
  c.getSamplePoints(range.lowerBound(), range.upperBound(), 0.0, pts, nullptr);
  // Without this return, length() - 1 below would wrap around on an empty array.
  if (pts.isEmpty()) return;
  // The last sample is replaced by the curve's point at the upper bound, so the final segment ends
  // at the curve's own end.
  pts[pts.length() - 1] = c.evalPoint(range.upperBound());
  // Four points give three segments; a single point gives none.
  for (unsigned j = 0; j + 1 < pts.length(); ++j) out.push_back({pts[j], pts[j + 1]});
}

// The result has one entry for each input loop, at the same index. Loops without usable curves
// keep an empty entry, since markDuplicateLoops uses the index to reach back into m_loops.
Loops segmentLoops(const ZaArray<ZaDbHatchImpl::Loop>& loops) {
  Loops out(loops.length());
  for (unsigned i = 0; i < loops.length(); ++i) {
    const ZaDbHatchImpl::Loop& loop = loops[i];
    if (loop.isPolyline()) {
      if (loop.chain()) addSampled(*loop.chain(), out[i]);
      continue;
    }
    if (!loop.edges()) continue;
    for (const ZaGeCurve2d* c : *loop.edges()) {
      if (!c) continue;
      // A line becomes one segment, while circular arcs, elliptical arcs and NURBS curves are
      // sampled. Curves of other types add nothing.
      if (c->type() == ZaGe::kLineSeg2d) {
        ZaGePoint2d a, b;
        c->hasStartPoint(a);
        c->hasEndPoint(b);
        out[i].push_back({a, b});
      } else if (c->type() == ZaGe::kCircArc2d || c->type() == ZaGe::kEllipArc2d || c->type() == ZaGe::kNurbCurve2d) {
        addSampled(*c, out[i]);
      }
    }
  }
  return out;
}

bool samePoint(const ZaGePoint2d& p, const ZaGePoint2d& q) {
  return std::fabs(p.x - q.x) <= 1e-10 && std::fabs(p.y - q.y) <= 1e-10;
}

// Direction is ignored, so a loop drawn the opposite way round can still match.
bool coincident(const Seg& s, const Seg& t) {
  return (samePoint(s.a, t.a) && samePoint(s.b, t.b)) || (samePoint(s.a, t.b) && samePoint(s.b, t.a));
}

/// Endpoint descriptor: loop, segment, start (1) or end (0).
struct Desc {
  unsigned loop, seg, start;
};

const ZaGePoint2d& pointOf(const Loops& l, const Desc& d) {
  const Seg& s = l[d.loop][d.seg];
  return d.start ? s.a : s.b;
}

// Orders by x first and looks at y only when the x values lie within tol of each other. Two points
// count as equal when neither comes before the other.
bool before(const ZaGePoint2d& p, const ZaGePoint2d& q, double tol) {
  if (p.x < q.x - tol) return true;
  if (p.x > q.x + tol) return false;
  return p.y < q.y - tol;
}

/// Whether loop m, entered at its segment s, runs over loop i's outline.
bool sameOutline(const Loops& l, unsigned i, unsigned m, unsigned s, unsigned n) {
  if (n == 1) return true;
  const std::vector<Seg>& a = l[i];
  const std::vector<Seg>& b = l[m];
  bool forward;
  // Segment 1 of loop i settles the direction: it must match the neighbour after or before the
  // entry segment. With n = 4 and s = 0 these are segments 1 and 3. Adding n before subtracting
  // keeps the unsigned index from wrapping.
  if (coincident(a[1], b[(s + 1) % n])) forward = true;
  else if (coincident(a[1], b[(s + n - 1) % n])) forward = false;
  else return false;
  // Segment 1 is already matched, so the walk starts at 2. With n = 4 and s = 1, a[2] and a[3] are
  // held against b[3] and b[0] going forward, or b[3] and b[2] going backward.
  for (unsigned j = 2; j < n; ++j)
    if (!coincident(a[j], b[forward ? (s + j) % n : (s + n - j) % n])) return false;
  return true;
}
}  // namespace ZaDbHatchLoadDetail

using namespace ZaDbHatchLoadDetail;

// All fields are parsed into locals and the members are set after the last read, so a chunk that
// ends early throws without leaving a half-filled gradient.
void ZaDbHatchImpl::readGradientRoundTrip(const ZaResBuf* chain) {
  // The head of the chain is passed over; the gradient data starts in the item after it.
  ZaSmartPtr<ZaResBuf> item = chain ? chain->next() : ZaSmartPtr<ZaResBuf>();
  if (!item) throw ZaError(eEndOfFile);
  ChunkReader in(item->getBinaryChunk());
  for (int i = 0; i < 4; ++i) in.int32();
  const double angle = in.real(), shift = in.real();
  const bool oneColor = in.int32() != 0;
  const double tint = in.real();
  in.int32();
  ZaArray<ZaCmColor> colors;
  ZaArray<double> values;
  for (int k = 0; k < 2; ++k) {
    values.append(in.real());
    ZaCmColor color;
    readGradientColor(in, color);
    colors.append(color);
  }
  std::unique_ptr<ChunkReader> nameIn;
  ZaSmartPtr<ZaResBuf> nameItem;
  // The name either follows the colours in the same chunk or, when that chunk is used up, sits two
  // items further on behind two more integers.
  if (in.atEnd()) {
    nameItem = item->next() ? item->next()->next() : ZaSmartPtr<ZaResBuf>();
    if (!nameItem) throw ZaError(eEndOfFile);
    nameIn = std::make_unique<ChunkReader>(nameItem->getBinaryChunk());
    nameIn->int32();
    nameIn->int32();
  }
  ChunkReader& names = nameIn ? *nameIn : in;
  std::string name = names.text(names.int32());
  if (!name.empty()) name.pop_back();
  m_gradient = true;
  m_patternAngle = angle;
  m_gradientShift = shift;
  m_gradientOneColor = oneColor;
  m_shadeTint = tint;
  m_gradientColors = colors;
  m_gradientValues = values;
  m_gradientName = ZaString(ZaAnsiString(name.c_str(), ZaCharMapper::systemCodePage()));
}

void ZaDbHatchImpl::markDuplicateLoops() {
  // A lone loop has no other to repeat; its curves need no sampling.
  if (m_loops.length() < 2) return;
  const Loops l = segmentLoops(m_loops);
  std::vector<Desc> d;
  // Each segment gives two descriptors, one per endpoint, so another loop can be entered at its
  // shared point whichever way it runs.
  for (unsigned i = 0; i < l.size(); ++i)
    for (unsigned s = 0; s < l[i].size(); ++s) d.push_back({i, s, 1}), d.push_back({i, s, 0});
  if (d.empty()) return;
  const double tol = ZaGeContext::gZeroTol.equalPoint();
  auto less = [&](const Desc& x, const Desc& y) { return before(pointOf(l, x), pointOf(l, y), tol); };
  std::sort(d.begin(), d.end(), less);
  for (unsigned i = 0; i < l.size(); ++i) {
    const unsigned n = unsigned(l[i].size());
    // Skipping marked loops keeps one of each group unmarked: if loops 0 and 2 match, loop 0 marks
    // loop 2, and loop 2 then doesn't mark loop 0.
    if (m_loops[i].isDuplicate() || n == 0) continue;
    const Desc key{i, 0, 1};
    auto it = std::lower_bound(d.begin(), d.end(), key, less);
    // The run covers the descriptors that sort as equal to the key. The test for the first element
    // keeps run - 1 from reaching before it.
    for (auto run = it; run != d.end() && (run == it || !less(*(run - 1), *run)); ++run) {
      if (run->loop == i || l[run->loop].size() != n) continue;
      // The sort groups points by the context's tolerance; this narrows the group to the fixed one
      // used for comparing segments.
      if (!samePoint(pointOf(l, *run), l[i][0].a)) continue;
      if (sameOutline(l, i, run->loop, run->seg, n)) m_loops[run->loop].setDuplicate(true);
    }
  }
}

void ZaDbHatchImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbEntityImpl::composeForLoad(object, saveType, version);
  // This applies to each version, and it lies outside the try below, so an error in the gradient
  // record leaves the function. The extension dictionary is released just when a record was taken
  // out of it.
  if (takeGradientRecord(object, [this](const ZaResBuf* chain) { readGradientRoundTrip(chain); }))
    object->releaseExtensionDictionary();
  if (version > ZaDb::kDHL_1015 || !m_solidFill) return;
  try {
    markDuplicateLoops();
  } catch (const ZaError&) {
    // A loop whose curves cannot be sampled leaves the loops unmarked.
  }
}
