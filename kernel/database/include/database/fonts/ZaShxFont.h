// Shape fonts read from ".shx" files (regular, unicode) or from a
// pre-indexed block: the shape table, the metrics and the drawing of one
// character through the shape-program interpreter, with a per-shape cache.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "runtime/gi/ZaFont.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/base/ZaMutex.h"

class ZaByteReader;
class ZaShxVectorizer;
class ZaGiGeometry;

/// An arc from `start` through `middle` (half the sweep) to `end`,
/// counter-clockwise.
struct FontArc {
  ZaGePoint2d start;
  ZaGePoint2d middle;
  ZaGePoint2d end;
};

/// A full circle.
struct FontCircle {
  double x;
  double y;
  double radius;
};

/// Polylines as one vertex array and one vertex count per polyline.
struct ZaPolyPolygon3d {
  std::vector<ZaGePoint3d> vertices;
  std::vector<std::int32_t> counts;
};

/// The drawing of one shape: its geometry, box and advance. Counted; a
/// cached record is shared read-only.
class _TypeShapeInfo {
 public:
  bool valid = false;
  ZaGePoint2d advance;
  ZaGePoint2d boxMin;
  ZaGePoint2d boxMax;
  ZaPolyPolygon3d polylines;
  std::vector<FontArc> arcs;
  std::vector<FontCircle> circles;

  void addRef() { ++m_refs; }
  /// Frees the record when the last reference goes.
  void release() {
    if (--m_refs == 0) delete this;
  }
  /// Appends copies of the geometry of `other`.
  void makeGeomCopy(const _TypeShapeInfo& other);
  /// Empties the geometry and clears valid; keeps the arrays' room.
  void clearGeometry();

 private:
  std::atomic<int> m_refs{1};
};

/// A counted reference to a shape record.
class ZaShapeInfoPtr {
 public:
  ZaShapeInfoPtr() = default;
  /// Takes over a reference the caller holds.
  explicit ZaShapeInfoPtr(_TypeShapeInfo* p) : m_p(p) {}
  ZaShapeInfoPtr(const ZaShapeInfoPtr& o) : m_p(o.m_p) {
    if (m_p) m_p->addRef();
  }
  ZaShapeInfoPtr& operator=(ZaShapeInfoPtr o) {
    std::swap(m_p, o.m_p);
    return *this;
  }
  ~ZaShapeInfoPtr() {
    if (m_p) m_p->release();
  }
  _TypeShapeInfo* get() const { return m_p; }
  _TypeShapeInfo* operator->() const { return m_p; }
  explicit operator bool() const { return m_p != nullptr; }

 private:
  _TypeShapeInfo* m_p = nullptr;
};

/// A shape table entry: where the definition starts in the font's bytes
/// (at the shape's name) and the four cached drawings.
struct _ZaShapeInfo {
  std::uint32_t offset = 0;
  ZaShapeInfoPtr cache[4];
};

/// The scale and position stack that carry over from one character of a
/// text to the next, and the record reused for each character.
struct ZaShxTextState {
  double scaleX = 1.0;
  double scaleY = 1.0;
  std::deque<ZaGePoint2d> positions;
  ZaShapeInfoPtr work;
};

/// The state of one text drawn with a shape font; null without a state.
class ZaShxTextData {
 public:
  /// `withState` allocates a state with scale 1 and an empty stack.
  explicit ZaShxTextData(bool withState);
  ~ZaShxTextData();
  ZaShxTextData(const ZaShxTextData&) = delete;
  ZaShxTextData& operator=(const ZaShxTextData&) = delete;
  /// True when the text has left the shape scale away from 1.
  bool hasScale() const;
  ZaShxTextState* state() const { return m_pState; }

 private:
  ZaShxTextState* m_pState = nullptr;
};

/// A shape font. The whole file stays in memory; each character is a byte
/// program run on demand. A regular file after its header:
///
///   first u16, last u16, count u16, count × {code u16, length s16},
///   then the definitions in index order: name bytes, 0, program bytes, 0.
///
/// so {0x41, 5} followed by "A\0" 0x84 0x80 0 defines 'A' as "up 8, right
/// 8". Every offset, count and length read from a file is checked against
/// the bytes held; reads outside throw ZaError_InvalidIndex.
class ZaShxFont : public ZaFont, public ZaMutex {
 public:
  ZA_DECLARE_MEMBERS(ZaShxFont);
  using ShapeTable = std::map<std::uint16_t, _ZaShapeInfo>;
  using CodeArray = ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>;

  ZaShxFont();
  ~ZaShxFont() override;

  /// The shape-font flags of the stream's header, 0 when it is none; the
  /// stream is left at the start of the body. Throws what the stream's
  /// reads throw (eEndOfFile for a stream shorter than the header).
  static int readFontFlags(ZaStreamBuf* pStream);
  /// A shape font or big font loaded from the stream; null when the
  /// header is no shape-font header or loading fails. Throws
  /// ZaError(eNotInitializedYet) when the class is not registered and
  /// passes read errors of the body (ZaError_InvalidIndex, eEndOfFile).
  static ZaSmartPtr<ZaShxFont> createFont(ZaStreamBuf* pStream);

  /// Reads a regular or unicode file; eFileInternalErr for a missing
  /// signature or an inconsistent index.
  ZaResult initialize(ZaStreamBuf* pStream) override;
  /// Builds the table and the metrics from the body at the reader's
  /// position; false for an inconsistent index.
  bool createSmallIndex(ZaShxVectorizer& reader);
  /// Loads `count` pre-indexed shapes {code i16, offset i32} and `dataSize`
  /// bytes of shape data; always eOk (stream errors are thrown).
  ZaResult loadFromInitFile(ZaStreamBuf* pStream, std::int32_t count, std::int32_t dataSize, std::int32_t above,
                            std::int32_t below, std::int32_t modes, std::int32_t flags);

  ShapeTable::const_iterator find(std::uint16_t code) const { return m_table.find(code); }
  ShapeTable::const_iterator tableEnd() const { return m_table.end(); }
  /// False for codes above U+FFFF: they are never a 16-bit shape code.
  bool hasCharacter(wchar_t ch) const override;
  int getAvailableChars(CodeArray& codes) override;
  /// The empty string for an absent code; throws ZaError_InvalidIndex for
  /// a name outside the font's bytes.
  ZaString shapeNameByIndex(std::uint16_t code) const;
  /// The lowest code whose name matches ignoring case; 0 when none does.
  std::uint16_t shapeIndexByName(const ZaString& name) const;

  double getAbove() const override { return m_above; }
  double getBelow() const override { return m_below; }
  bool supportsVerticalMode() override { return (m_modes & 2) != 0; }
  ZaString getFileName() const override;
  void setFileName(const ZaString& name);
  void getDescriptor(ZaTtfDescriptor& descriptor) const override;

  // Drawing and measuring (one character each).
  /// The record of `code`, or null when neither the code nor its fallback
  /// can be drawn. Passes read errors of the program.
  ZaShapeInfoPtr getShapeInfoImp(wchar_t code, const ZaTextProperties& props, bool extentsMode,
                                 ZaShxTextData* pTextData);
  ZaShapeInfoPtr getShapeInfo(wchar_t code, const ZaTextProperties& props, bool extentsMode) {
    return getShapeInfoImp(code, props, extentsMode, nullptr);
  }
  /// eCharacterNotFound with advance (0,0) when there is no record.
  ZaResult drawCharacterImp(wchar_t code, ZaGePoint2d& advance, ZaGiConveyorGeometry* pGeom,
                            ZaTextProperties& props, ZaShxTextData* pTextData);
  ZaResult drawCharacterImp(wchar_t code, ZaGePoint2d& advance, ZaGiCommonDraw* pDraw, ZaTextProperties& props,
                            ZaShxTextData* pTextData);
  ZaResult drawCharacter(wchar_t ch, ZaGePoint2d& advance, ZaGiConveyorGeometry* pGeom,
                         ZaTextProperties& props) override {
    return drawCharacterImp(ch, advance, pGeom, props, nullptr);
  }
  ZaResult drawCharacter(wchar_t ch, ZaGePoint2d& advance, ZaGiCommonDraw* pDraw, ZaTextProperties& props) override {
    return drawCharacterImp(ch, advance, pDraw, props, nullptr);
  }
  void getScore(wchar_t ch, ZaGePoint2d& advance, ZaGePoint3d* pOverline, ZaGePoint3d* pUnderline,
                const ZaTextProperties& props) override;

  // Read by the interpreter and the big font.
  const std::vector<std::uint8_t>& data() const { return m_data; }
  ZaShxFont* baseFont() const { return m_pBaseFont.get(); }
  void setBaseFont(ZaShxFont* pFont) { m_pBaseFont = pFont; }
  std::uint8_t fontHeight() const { return m_height; }
  std::uint8_t fontWidth() const { return m_width; }

 protected:
  /// The bytes of the stream from its position to its end.
  static std::uint64_t streamRemaining(ZaStreamBuf* pStream);
  /// Reads `count` bytes, or fewer when the stream ends first; an index read
  /// from them fails where the stream would have ended.
  static std::vector<std::uint8_t> readUpTo(ZaStreamBuf* pStream, std::uint64_t count);
  /// Throws ZaError(eEndOfFile) when a read of `reader` ran past its bytes.
  static void requireStreamBytes(const ZaByteReader& reader);
  bool readRegularBody(ZaShxVectorizer& reader, std::int64_t& infoOffset);
  bool readUnicodeBody(ZaShxVectorizer& reader, std::int64_t& infoOffset);
  void readMetrics(std::int64_t infoOffset);
  void measureAbove();
  std::uint32_t nameEnd(std::uint32_t offset) const;
  ZaShapeInfoPtr buildRecord(std::uint16_t code, const ZaTextProperties& props, ZaShxTextState* pState,
                             double& scaleX, double& scaleY, std::deque<ZaGePoint2d>& positions);
  void storeInCache(_ZaShapeInfo& entry, int slot, const _TypeShapeInfo& record);
  void drawScore(const ZaTextProperties& props, double advanceX, ZaGiConveyorGeometry* pGeom,
                 ZaGiGeometry* pRaw, bool collapse);

  std::uint16_t m_first = 0;
  std::uint16_t m_last = 0;
  ZaSmartPtr<ZaShxFont> m_pBaseFont;
  std::vector<std::uint8_t> m_data;
  ShapeTable m_table;
  double m_above = 0.0;
  double m_below = 0.0;
  std::uint8_t m_modes = 0;
  std::uint8_t m_height = 0;
  std::uint8_t m_width = 0;
  mutable ZaMutex m_fileNameLock;
  ZaString m_fileName;
};
