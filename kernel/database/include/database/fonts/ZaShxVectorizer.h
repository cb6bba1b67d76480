// The interpreter of shape byte programs: pen moves, vectors,
// displacements, scale, the position stack, subshapes and arcs, collected
// as polylines, three-point arcs and circles with a bounding box.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "runtime/io/ZaByteReader.h"
#include "runtime/gi/ZaFont.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"

class ZaShxFont;
class _TypeShapeInfo;

/// Runs the program of one shape over a font's bytes. A program such as
/// 0x84, 0x80, 0 draws "up 8, right 8": one polyline (0,0) (0,8) (8,8).
/// Every read is checked against the bytes; a read outside throws
/// ZaError_InvalidIndex. Nesting is limited to 11 runs and the commands of
/// one run (subshapes included) to a fixed budget, so hostile programs end.
class ZaShxVectorizer {
 public:
  static constexpr int kMaxDepth = 10;
  /// Commands one top-level run may execute before it fails.
  static constexpr std::uint32_t kCommandBudget = 1u << 20;

  ZaShxVectorizer(const std::vector<std::uint8_t>& data, bool includePenUps);

  /// The offset of the next byte read in the font's bytes.
  std::uint32_t readPos() const { return std::uint32_t(m_reader.position()); }
  /// Moves to `offset`; the next read there throws when it lies outside.
  void setReadPos(std::uint32_t offset);

  // Byte reads, little-endian; ZaError_InvalidIndex beyond the data.
  std::uint8_t getChar();
  std::uint16_t getShort();
  std::uint32_t getLong();
  std::int8_t getSChar() { return static_cast<std::int8_t>(getChar()); }

  /// Runs the program of `code`; eKeyNotFound for a missing code or too
  /// deep a nesting, eInvalidInput for a scale that becomes 0 or not finite
  /// or a run past the command budget.
  ZaResult drawAux(ZaShxFont* pFont, std::uint16_t code, ZaGePoint2d& endPosition, bool skipVertical);

  void processVector(std::uint8_t byte);
  bool processShxDisplacement(bool multi);
  void processArc(int startOffset, int endOffset, int radius, std::int8_t octantByte);
  bool processBulgeArc();
  ZaResult processSubShape(ZaShxFont* pFont);
  void skipNextCommand();

  void moveTo(const ZaGePoint2d& p);
  void lineTo(const ZaGePoint2d& p);
  void flushBuffer();
  void drawArc(const ZaGePoint2d& c, double a0, double a1, double r);
  static void arcUpdateBBox(const ZaGePoint2d& c, double a0, double a1, double r, ZaGePoint2d& boxMin,
                            ZaGePoint2d& boxMax);

  // State the callers set before a run and read after it.
  double m_scaleX = 1.0;
  double m_scaleY = 1.0;
  ZaGePoint2d m_position;
  std::deque<ZaGePoint2d>* m_pPositions;
  bool m_penDown = true;
  bool m_bounding = true;
  bool m_output = true;
  bool m_includePenUps;
  bool m_drawn = false;
  bool m_collect = false;
  ZaGePoint2d m_boxMin;
  ZaGePoint2d m_boxMax;
  ZaTextProperties m_props;
  std::uint32_t m_fontFlags = 0;
  _TypeShapeInfo* m_pRecord = nullptr;

 private:
  ZaResult runCommand(ZaShxFont* pFont, std::uint8_t cmd, bool skipVertical, std::size_t& remembered);
  ZaResult changeScale(bool multiply);
  void popPosition(std::size_t& remembered);
  ZaResult processBigSubShape(ZaShxFont* pFont);
  ZaResult runInBaseFont(ZaShxFont* pBig, std::uint16_t number, bool skipVertical);
  void extendBox(const ZaGePoint2d& p);
  void skipPairs(bool withBulge);
  void checkRead() const;

  const std::vector<std::uint8_t>& m_data;
  ZaByteReader m_reader;
  std::deque<ZaGePoint2d> m_ownPositions;
  std::vector<std::uint32_t> m_returnStack;
  std::vector<ZaGePoint3d> m_buffer;
  std::uint8_t m_lastCommand = 0;
  int m_depth = 0;
  std::uint32_t m_commands = 0;
};
