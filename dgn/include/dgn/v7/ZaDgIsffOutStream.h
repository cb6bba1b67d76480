// The writing stream of V7 design files: the inverse of the reading
// stream's encodings (words, high-word-first ints, sign-flipped unsigned
// ints, VAX D_floating doubles, points, transformations, quaternion-coded
// matrices, strings), the record framing (header word, words to follow and
// attribute index patched when the record is finished) and the attribute
// linkages. The length counter is the same stream that stores nothing and
// only measures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dgn/v7/ZaDgIsffStream.h"

class CRecHeader;
class CElHeader;
class CDispHeader;
class CAttribData;
class CIsffSharedCellDef;
class DPCellNameMap;

class CIsffOutStream {
 public:
  CIsffOutStream() = default;
  virtual ~CIsffOutStream();
  /// Deletes the definitions collected, keeping their components.
  void RemoveSharedCellDefs();
  CIsffOutStream(const CIsffOutStream&) = delete;
  CIsffOutStream& operator=(const CIsffOutStream&) = delete;

  virtual std::uint64_t GetFilePosition() const { return m_pos; }
  /// Moves the position; a position past the end extends nothing until a
  /// byte is written there.
  virtual void SetFilePosition(std::uint64_t pos) { m_pos = pos; }
  virtual bool IsMeasure() const { return false; }
  /// The bytes written (empty for a length counter).
  const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
  /// The largest position reached.
  std::uint64_t length() const { return m_length; }

  void putByte(std::uint8_t value) { putBytes(&value, 1); }
  void putBytes(const std::uint8_t* data, std::size_t count);
  void writeWord(std::uint16_t value);
  void writeInt(std::int32_t value);
  void writeUnsigned(std::uint32_t value);
  void writeNativeInt(std::int32_t value);
  /// VAX D_floating; a magnitude of 1e-7 or less is eight zero bytes.
  void writeDouble(double value);
  void writeZeros(std::size_t count);

  /// 2 ints (3 in a 3D file), each coordinate times the scale, truncated.
  void writeVertex(const VN_VERTEX& v);
  /// 3 ints in 2D and 3D files alike.
  void writePoint3D(const VN_VERTEX& v);
  /// 3 native ints.
  void writeL1Point3D(const VN_VERTEX& v);
  /// 2 doubles (3 in 3D) times the scale.
  void writeFPoint(const VN_VERTEX& v);
  /// 3 doubles times the scale.
  void writeFPoint3D(const VN_VERTEX& v);
  /// 2x2 (3x3 in 3D) ints, each entry times 214748.36475.
  void writeTransformation(const CMatrix33& t);
  /// 2x2 doubles and five zero doubles in 2D, 3x3 doubles in 3D.
  void writeTransformation3D(const CMatrix33& t);
  /// 3D: the quaternion as 4 ints of 1/2147483647; 2D: the angle in
  /// 1/360000 degree.
  void writeMatrix33(const CMatrix33& t);
  void writeVertexAttr(const VN_VERTEX_ATTR& v);
  /// The bytes and a zero byte.
  void writeCString(const std::string& text);
  /// At most `width` bytes of the text, then zero bytes up to `width`.
  void writeLimitedString(const std::string& text, std::uint32_t width);

  /// Starts a record: finishes the one open, sets the complex bit by the
  /// depth (the design-file header keeps its 3D bit) and writes the header
  /// word and a words-to-follow word of 0.
  void WriteRecHeader(const CRecHeader& header);
  /// Finishes the open record: pads it to whole words and patches its words
  /// to follow and a pending attribute index.
  void UpdateRecHeader();
  /// The range, each value an unsigned-encoded int.
  void writeElementHeader(const CElHeader& header);
  /// The range, graphic group, an attribute index to patch, properties and
  /// symbology.
  void writeDisplayHeader(const CDispHeader& header);
  /// After a record's own fields: pads to a word, patches the attribute
  /// index to the current position and writes the linkages when the
  /// properties say there are some, from the linkage `first` on.
  void WriteAttributes(const CDispHeader& header, std::size_t first = 0);
  /// Patches the attribute index to `words` as a record read it, for
  /// records whose bytes after the display header are kept whole.
  void KeepAttributeIndex(std::uint16_t words);
  /// Each linkage with its header and its body, padded to whole groups of
  /// four words.
  void writeAttribData(const CAttribData& data, std::size_t first = 0);
  /// The word 0xFFFF after the last record, then zero words up to the next
  /// multiple of 512 bytes.
  void writeTermination();

  /// Shared cell definitions to write after the records. The stream owns
  /// them, not their components (the records of another list): they are
  /// detached before a definition is deleted.
  void AddSharedCellDef(std::unique_ptr<CIsffSharedCellDef> definition);
  std::size_t GetSharedCellDefCount() const { return m_sharedCellDefs.size(); }
  /// Null past the count.
  CIsffSharedCellDef* GetSharedCellDefByIndex(std::size_t index) const;

  bool m_b3D = false;
  /// Coordinates are multiplied by it; the design-file header's writer
  /// leaves it at 1.0, the scale the reader reads with.
  double m_scale = 1.0;
  std::uint16_t m_headerWord = 0;
  std::uint64_t m_dataPos = 0;
  bool m_attrPending = false;
  std::uint64_t m_attrPos = 0;
  std::int32_t m_recordsWritten = 0;
  std::int16_t m_depth = 0;
  /// The cell names of the file being saved, null outside a save.
  DPCellNameMap* m_cellNames = nullptr;

 protected:
  virtual void store(const std::uint8_t* data, std::size_t count);
  std::uint64_t m_pos = 0;
  std::uint64_t m_length = 0;

 private:
  std::vector<std::uint8_t> m_bytes;
  std::vector<std::unique_ptr<CIsffSharedCellDef>> m_sharedCellDefs;
};

/// Measures what writing would produce and stores nothing.
class CIsffOutStreamLengthCounter : public CIsffOutStream {
 public:
  bool IsMeasure() const override { return true; }

 protected:
  void store(const std::uint8_t* data, std::size_t count) override;
};

namespace ZaDgIsff {
/// The VAX D_floating bytes of a value.
void encodeVaxDouble(double value, std::uint8_t* out);
}  // namespace ZaDgIsff
