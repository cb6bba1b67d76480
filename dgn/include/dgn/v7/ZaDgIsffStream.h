// The reading stream of V7 design files (ISFF): 16-bit little-endian words,
// 32-bit integers with the high word first, unsigned integers with the sign
// bit flipped, VAX D_floating doubles, RAD50 and 40-symbol names, and the
// composite values (points, transformations, quaternion-coded matrices) of
// the records. The stream also carries the state of one load: where the
// current record's body and the next record start, and the counts the loader
// numbers the records with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/text/ZaString.h"

class CIsffOutStream;

struct VN_VERTEX {
  double x = 0.0, y = 0.0, z = 0.0;
};

struct VN_VERTEX_ATTR {
  std::uint16_t v[3] = {0, 0, 0};
};

/// A 3x3 matrix of doubles, row-major; identity at construction.
struct CMatrix33 {
  double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  /// Sets the rotation of the quaternion (a, b, c, d); entries within 1e-9
  /// of 0, 1 or -1 become exactly that.
  void TranslateFromQuat(double a, double b, double c, double d);
  /// The quaternion of the rotation, its fourth component not negative.
  void TranslateToQuat(double& a, double& b, double& c, double& d) const;
};

/// A RAD50 name: six characters packed three to 16 bits.
class CIsffRad50 {
 public:
  std::uint32_t value = 0;
  ZaString GetString() const;
  /// Packs a name of up to six characters; a longer name changes nothing.
  void SetString(const ZaString& name);
};

/// One 40-symbol code to its character (0 for codes above 39).
char symbol40ToChar(unsigned char code);
/// A packed 40-symbol name (16-bit words, three codes each) to text, trimmed.
ZaString decompressString(const std::vector<std::uint8_t>& packed);
/// Stored bytes as the characters of the same codes (0 to 255).
ZaString isffText(const std::string& bytes);

/// Decoders of the primitive encodings over eight or four bytes.
namespace ZaDgIsff {
double decodeVaxDouble(const std::uint8_t* b);
std::int32_t decodeInt(const std::uint8_t* b);
std::uint32_t decodeUnsigned(const std::uint8_t* b);
}  // namespace ZaDgIsff

/// Reads a V7 file held in memory; every read checks the bytes left and
/// throws ZaError(eEndOfFile) instead of reading past the end.
class CIsffStream {
 public:
  /// Reads over `size` bytes at `data`, which must outlive the stream.
  CIsffStream(const std::uint8_t* data, std::uint64_t size)
      : m_data(data), m_size(data ? size : 0), m_limit(m_size) {}
  /// Reads the whole file at `path` into the stream's own buffer; the error
  /// of the system services propagates when it cannot be opened.
  explicit CIsffStream(const ZaString& path);

  std::uint64_t length() const { return m_size; }
  std::uint64_t tell() const { return m_pos; }
  std::uint64_t remaining() const { return m_size - m_pos; }
  /// Reads stop at the end of the current record (set with each header):
  /// a record's fields never run into the next record.
  std::uint64_t limit() const { return m_limit; }
  /// A position past the end throws ZaError(eEndOfFile).
  void seek(std::uint64_t pos);
  void skip(std::uint64_t count);

  std::uint8_t readByte();
  std::uint16_t readWord();
  std::int16_t readSignedWord() { return std::int16_t(readWord()); }
  std::int32_t readInt();
  std::uint32_t readUnsigned();
  std::int32_t readNativeInt();
  double readDouble();
  void readBytes(std::uint8_t* out, std::uint64_t count);
  std::vector<std::uint8_t> readBytes(std::uint64_t count);
  /// Bytes up to a zero byte, which is consumed.
  std::string readCString();
  /// Exactly `width` bytes; the text is what comes before the first zero.
  std::string readLimitedString(std::uint32_t width);

  /// 2 ints (3 in a 3D file) divided by the scale; z 0 in 2D.
  VN_VERTEX readVertex();
  /// 3 ints in 2D and 3D files alike.
  VN_VERTEX readPoint3D();
  /// 3 native (little-endian) ints.
  VN_VERTEX readL1Point3D();
  /// 2 doubles (3 in 3D) divided by the scale.
  VN_VERTEX readFPoint();
  /// 3 doubles as stored.
  VN_VERTEX readFPoint3D();
  /// 2x2 (3x3 in 3D) ints, each divided by 214748.36475.
  CMatrix33 readTransformation();
  /// 2x2 doubles and 40 unused bytes in 2D, 3x3 doubles in 3D.
  CMatrix33 readTransformation3D();
  /// 3D: a quaternion of 4 ints / 2147483647; 2D: an angle in 1/360000 degree.
  CMatrix33 readMatrix33();
  VN_VERTEX_ATTR readVertexAttr();

  // The state of one load.
  bool m_b3D = false;
  double m_scale = 1.0;
  std::uint16_t m_headerWord = 1;
  std::uint64_t m_bodyPos = 0;
  std::uint64_t m_nextPos = 0;
  std::int32_t m_recordCounter = 0;
  std::uint32_t m_highestFixedId = 0;
  bool m_colorMapSeen = false;
  bool m_insideSharedCellDef = false;
  std::int32_t m_namedViewCount = 0;
  std::int32_t m_defGraphicsCount = 0;
  std::uint32_t m_firstReserve = 1;
  std::uint32_t m_secondReserve = 1;
  std::int32_t m_reserveCount = 0;
  std::uint32_t m_nextRecordIndex = 1;
  std::uint32_t m_lineStyleAccordances = 0;
  /// The nesting of complex records being read (bounded by the loader).
  std::int32_t m_depth = 0;

  /// Reads the next record header (see the loader); returns its word.
  std::uint16_t GetNextRecHeader(bool stopAtEnd);

 private:
  void need(std::uint64_t count) const;

  std::vector<std::uint8_t> m_own;
  const std::uint8_t* m_data = nullptr;
  std::uint64_t m_size = 0;
  std::uint64_t m_pos = 0;
  std::uint64_t m_limit = 0;
};
