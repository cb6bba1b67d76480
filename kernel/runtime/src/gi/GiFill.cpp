// Fill descriptors: equality, copying and the byte record of fills and hatch
// patterns, and the parameters and cache of fill hatches.
#include "runtime/gi/GiFill.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "runtime/io/ZaByteReader.h"
#include "runtime/rx/ZaError.h"

ZA_CONS_DEFINE_MEMBERS(ZaGiFill, ZaRxObject)
ZA_CONS_DEFINE_MEMBERS(ZaGiHatchPattern, ZaGiFill)
ZA_CONS_DEFINE_MEMBERS(ZaGiFillHatch, ZaGiHatchPattern)

namespace {
constexpr double kFillTol = 1e-10;
constexpr std::uint8_t kHatchRecordVersion = 4;
// Five doubles and the dash count: the least one pattern line takes.
constexpr std::size_t kMinLineBytes = 5 * 8 + 4;

bool near(double a, double b) { return std::fabs(a - b) <= kFillTol; }

template <class T>
void pushRaw(ZaUInt8Array& bytes, T value) {
  std::uint8_t raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  for (std::uint8_t b : raw) bytes.append(b);
}

// Reads one record through a bounded reader and moves the caller's cursor
// behind what was read, also when the read fails.
template <class Load>
void fillLoadAt(const std::uint8_t*& cursor, const std::uint8_t* end, Load load) {
  ZaByteReader reader(cursor, cursor < end ? std::size_t(end - cursor) : 0);
  struct Advance {
    const std::uint8_t*& cursor;
    const ZaByteReader& reader;
    ~Advance() { cursor += reader.position(); }
  } advance{cursor, reader};
  load(reader);
}

bool linesEqual(const ZaHatchPatternLine& a, const ZaHatchPatternLine& b) {
  if (!near(a.m_dLineAngle, b.m_dLineAngle) || !near(a.m_basePoint.x, b.m_basePoint.x) ||
      !near(a.m_basePoint.y, b.m_basePoint.y) || !near(a.m_patternOffset.x, b.m_patternOffset.x) ||
      !near(a.m_patternOffset.y, b.m_patternOffset.y) || a.m_dashes.length() != b.m_dashes.length())
    return false;
  for (unsigned i = 0; i < a.m_dashes.length(); ++i) {
    if (!near(a.m_dashes[i], b.m_dashes[i])) return false;
  }
  return true;
}

const ZaGiHatchPattern* hatchPatternOf(const ZaRxObject* other) {
  if (!other || !other->isKindOf(ZaGiHatchPattern::desc())) throw ZaError(eNotApplicable);
  return static_cast<const ZaGiHatchPattern*>(other);
}
}  // namespace

// ZaGiFill

void ZaGiFill::pushDbl(ZaUInt8Array& bytes, double value) { pushRaw(bytes, value); }
void ZaGiFill::pushInt(ZaUInt8Array& bytes, std::uint32_t value) { pushRaw(bytes, value); }
void ZaGiFill::pushByte(ZaUInt8Array& bytes, std::uint8_t value) { bytes.append(value); }
void ZaGiFill::requireRead(const ZaByteReader& reader) {
  if (reader.failed()) throw ZaError(eEndOfFile);
}

void ZaGiFill::copyFrom(const ZaRxObject* other) {
  ZaRxObjectPtr fill(other ? other->queryX(ZaGiFill::desc()) : nullptr, kZaRxObjAttach);
  if (fill.isNull()) throw ZaError(eNotApplicable);
  m_dDeviation = static_cast<const ZaGiFill*>(fill.get())->m_dDeviation;
}

bool ZaGiFill::fillEqual(const ZaGiFill& other) const {
  return isA() == other.isA() && near(m_dDeviation, other.m_dDeviation);
}

bool ZaGiFill::operator==(const ZaGiFill& other) const { return fillEqual(other); }

void ZaGiFill::saveFillRecord(ZaUInt8Array& bytes) const {
  pushByte(bytes, 0);
  pushDbl(bytes, m_dDeviation);
}

void ZaGiFill::loadFillRecord(ZaByteReader& reader) {
  const std::uint8_t marker = reader.u8();
  requireRead(reader);
  if (marker != 0) throw ZaError(eInvalidInput);
  m_dDeviation = reader.f64le();
  requireRead(reader);
}

void ZaGiFill::saveBytes(ZaUInt8Array& bytes) const { saveFillRecord(bytes); }

void ZaGiFill::loadBytes(const std::uint8_t*& cursor, const std::uint8_t* end) {
  fillLoadAt(cursor, end, [this](ZaByteReader& reader) { loadFillRecord(reader); });
}

// ZaGiHatchPattern

/// Values of one record that are stored only after the rest has been read.
struct ZaGiHatchPattern::Pending {
  ZaGiHatchPattern* target = nullptr;
  std::uint8_t version = 0;
  std::int32_t lineWeight = 0;
  std::uint32_t color = 0;
  std::uint32_t alpha = 0;
};

ZaGiHatchPattern::ZaGiHatchPattern() = default;

ZaGiHatchPattern::~ZaGiHatchPattern() {
  // Unlink the chain while this destructor is the last holder of each link,
  // so destroying a long chain does not recurse once per link.
  ZaSmartPtr<ZaGiHatchPattern> next = std::move(m_pNextPattern);
  while (!next.isNull() && next->numRefs() == 1) {
    ZaSmartPtr<ZaGiHatchPattern> after = std::move(next->m_pNextPattern);
    next = std::move(after);
  }
}

bool ZaGiHatchPattern::setNextPattern(ZaGiHatchPattern* next) {
  for (const ZaGiHatchPattern* p = next; p; p = p->nextPattern()) {
    if (p == this) return false;
  }
  m_pNextPattern = next;
  return true;
}

void ZaGiHatchPattern::copyOwnFrom(const ZaGiHatchPattern& source) {
  m_color = source.m_color;
  m_nLineWeight = source.m_nLineWeight;
  m_nFlags = source.m_nFlags;
  m_dPatternScale = source.m_dPatternScale;
  m_transparency = source.m_transparency;
  m_aPatternLines = source.m_aPatternLines;
  m_dDeviation = source.m_dDeviation;
}

void ZaGiHatchPattern::copyFrom(const ZaRxObject* other) {
  const ZaGiHatchPattern* source = hatchPatternOf(other);
  // The copy of the chain is built aside first: a failure leaves this
  // pattern unchanged, and copying from a pattern of this chain is safe.
  ZaSmartPtr<ZaGiHatchPattern> head;
  ZaGiHatchPattern* tail = nullptr;
  for (const ZaGiHatchPattern* s = source->nextPattern(); s; s = s->nextPattern()) {
    ZaSmartPtr<ZaGiHatchPattern> link = ZaGiHatchPattern::createObject();
    link->copyOwnFrom(*s);
    (tail ? tail->m_pNextPattern : head) = link;
    tail = link.get();
  }
  ZaSmartPtr<ZaGiHatchPattern> keep(source);
  if (!head.isNull()) m_pNextPattern = head;
  copyOwnFrom(*source);
}

bool ZaGiHatchPattern::ownEqual(const ZaGiHatchPattern& other) const {
  if (!fillEqual(other) || m_aPatternLines.length() != other.m_aPatternLines.length() ||
      m_nFlags != other.m_nFlags || !near(m_dPatternScale, other.m_dPatternScale) ||
      m_color.color() != other.m_color.color() || m_nLineWeight != other.m_nLineWeight ||
      m_pNextPattern.isNull() != other.m_pNextPattern.isNull())
    return false;
  for (unsigned i = 0; i < m_aPatternLines.length(); ++i) {
    if (!linesEqual(m_aPatternLines[i], other.m_aPatternLines[i])) return false;
  }
  return true;
}

bool ZaGiHatchPattern::operator==(const ZaGiFill& other) const {
  if (isA() != other.isA()) return false;
  const ZaGiHatchPattern* a = this;
  const ZaGiHatchPattern* b = static_cast<const ZaGiHatchPattern*>(&other);
  for (; a; a = a->nextPattern(), b = b->nextPattern()) {
    if (!a->ownEqual(*b)) return false;
  }
  return true;
}

void ZaGiHatchPattern::saveOwnRecord(ZaUInt8Array& bytes) const {
  pushByte(bytes, kHatchRecordVersion);
  pushInt(bytes, m_nFlags);
  pushDbl(bytes, m_dPatternScale);
  pushInt(bytes, std::uint32_t(m_nLineWeight));
  pushInt(bytes, m_color.color());
  const bool byAlpha = (m_transparency >> 24) == 2;
  pushInt(bytes, byAlpha ? (m_transparency & 0xFF) : 255);
  pushByte(bytes, m_pNextPattern.isNull() ? 0 : 1);
  pushInt(bytes, m_aPatternLines.length());
  for (const ZaHatchPatternLine& line : m_aPatternLines) {
    for (double v : {line.m_dLineAngle, line.m_basePoint.x, line.m_basePoint.y,
                     line.m_patternOffset.x, line.m_patternOffset.y})
      pushDbl(bytes, v);
    pushInt(bytes, line.m_dashes.length());
    for (double dash : line.m_dashes) pushDbl(bytes, dash);
  }
  saveFillRecord(bytes);
}

void ZaGiHatchPattern::saveBytes(ZaUInt8Array& bytes) const {
  // Each link's record follows the one before it.
  for (const ZaGiHatchPattern* p = this; p; p = p->nextPattern()) p->saveOwnRecord(bytes);
}

void ZaGiHatchPattern::loadLines(ZaByteReader& reader) {
  const std::uint32_t count = reader.u32le();
  requireRead(reader);
  // A count the remaining bytes cannot carry is refused before allocating.
  if (std::size_t(count) > reader.remaining() / kMinLineBytes) throw ZaError(eEndOfFile);
  m_aPatternLines.resize(count);
  for (ZaHatchPatternLine& line : m_aPatternLines) {
    for (double* v : {&line.m_dLineAngle, &line.m_basePoint.x, &line.m_basePoint.y,
                      &line.m_patternOffset.x, &line.m_patternOffset.y})
      *v = reader.f64le();
    const std::uint32_t dashes = reader.u32le();
    requireRead(reader);
    if (std::size_t(dashes) > reader.remaining() / 8) throw ZaError(eEndOfFile);
    line.m_dashes.resize(dashes);
    for (double& dash : line.m_dashes) dash = reader.f64le();
  }
  requireRead(reader);
}

bool ZaGiHatchPattern::loadOwnRecord(ZaByteReader& reader, Pending& pending) {
  pending.version = reader.u8();
  requireRead(reader);
  if (pending.version < 1 || pending.version > 4) throw ZaError(eInvalidInput);
  m_nFlags = reader.u32le();
  m_dPatternScale = reader.f64le();
  if (pending.version >= 2) {
    pending.lineWeight = reader.i32le();
    pending.color = reader.u32le();
  }
  if (pending.version >= 3) pending.alpha = reader.u32le();
  const std::uint8_t hasNext = pending.version >= 4 ? reader.u8() : 0;
  requireRead(reader);
  loadLines(reader);
  loadFillRecord(reader);
  pending.target = this;
  return hasNext == 1;
}

void ZaGiHatchPattern::loadBytes(const std::uint8_t*& cursor, const std::uint8_t* end) {
  fillLoadAt(cursor, end, [this](ZaByteReader& reader) { loadChain(reader); });
}

void ZaGiHatchPattern::loadChain(ZaByteReader& reader) {
  // The chain is read link by link; lineweight, colour and transparency of
  // every link are stored once the whole chain has been read.
  std::vector<Pending> pending;
  ZaGiHatchPattern* p = this;
  for (;;) {
    pending.emplace_back();
    if (!p->loadOwnRecord(reader, pending.back())) break;
    ZaSmartPtr<ZaGiHatchPattern> next = ZaGiHatchPattern::createObject();
    p->m_pNextPattern = next;
    p = next.get();
  }
  for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
    if (it->version >= 2) {
      it->target->m_nLineWeight = it->lineWeight;
      it->target->m_color.setColor(it->color);
    }
    if (it->version >= 3) it->target->m_transparency = 0x02000000u + (it->alpha & 0xFF);
  }
}

// ZaGiFillHatch

void ZaGiFillHatch::getPoints(ZaGiPoint2dArray& startPoints, ZaGiPoint2dArray& endPoints) const {
  startPoints = m_aStartPoints;
  endPoints = m_aEndPoints;
}

void ZaGiFillHatch::setPoints(const ZaGiPoint2dArray& startPoints, const ZaGiPoint2dArray& endPoints) {
  m_aStartPoints = startPoints;
  m_aEndPoints = endPoints;
}

void ZaGiFillHatch::setShellData(const ZaSharedPtr<ZaGeShellData>& shell) {
  if (shell.get() != m_pShellData.get()) m_pShellData = shell;
}

bool ZaGiFillHatch::hasCache() const {
  if (!m_aStartPoints.isEmpty()) return true;
  if (m_bSolidFill || m_bHatchTooDense) return !m_pShellData.isNull();
  return false;
}

void ZaGiFillHatch::set(double deviation, double viewRotation, double elevation,
                        std::uint32_t hatchDensity, std::uint32_t pointLimit,
                        std::uint32_t maxDrawPoints, std::int16_t smoothHatch, bool hatchTooDense,
                        bool solidFill, bool gradientFill, bool mPolygon, bool dbro,
                        const ZaUInt32Array& loopsFlags, const ZaUInt32Array& loopsMarker,
                        std::int32_t islandStyle, const ZaHatchPattern& patternLines) {
  m_dHatchDeviation = deviation;
  m_dViewRotation = viewRotation;
  m_dElevation = elevation;
  m_nHatchDensity = hatchDensity;
  m_nPointLimit = pointLimit;
  m_nMaxDrawPoints = maxDrawPoints;
  m_nSmoothHatch = smoothHatch;
  m_bHatchTooDense = hatchTooDense;
  m_bSolidFill = solidFill;
  m_bGradientFill = gradientFill;
  m_bMPolygon = mPolygon;
  m_bDBRO = dbro;
  m_aLoopsFlags = loopsFlags;
  m_aLoopsMarker = loopsMarker;
  m_style = islandStyle;
  m_aOwnPatternLines = patternLines;
}

void ZaGiFillHatch::copyFrom(const ZaRxObject* other) {
  if (!other || !other->isKindOf(ZaGiFillHatch::desc())) throw ZaError(eNotApplicable);
  const auto& s = *static_cast<const ZaGiFillHatch*>(other);
  // The hatch-pattern part goes first here only because it is the part that
  // can fail; the fields below cannot.
  ZaGiHatchPattern::copyFrom(other);
  set(s.m_dHatchDeviation, s.m_dViewRotation, s.m_dElevation, s.m_nHatchDensity, s.m_nPointLimit,
      s.m_nMaxDrawPoints, s.m_nSmoothHatch, s.m_bHatchTooDense, s.m_bSolidFill, s.m_bGradientFill,
      s.m_bMPolygon, s.m_bDBRO, s.m_aLoopsFlags, s.m_aLoopsMarker, s.m_style, s.m_aOwnPatternLines);
  m_bDrawCache = s.m_bDrawCache;
  m_result = s.m_result;
  m_extents = s.m_extents;
  m_tol = s.m_tol;
  m_aExtra1 = s.m_aExtra1;
  m_aExtra2 = s.m_aExtra2;
  m_aStartPoints = s.m_aStartPoints;
  m_aEndPoints = s.m_aEndPoints;
}

bool ZaGiFillHatch::operator==(const ZaGiFill& other) const { return isA() == other.isA(); }
