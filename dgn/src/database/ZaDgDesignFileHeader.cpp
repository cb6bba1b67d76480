// The design-file header element: its record with the stored field block.
#include "dgn/database/ZaDgDesignFileHeader.h"

#include <algorithm>
#include <cstring>

#include "dgn/elements/ZaDgRecordStream.h"

// Holds the header's stored fields as one raw block of kBlockSize bytes and gives typed
// little-endian access to it by byte offset. The constructor fills in the element header and three
// embedded values, then init lays the default tables over a zeroed block. Reading replaces the
// block with the record's bytes and writing puts it out whole, so bytes without an accessor of
// their own survive a read followed by a write. Offsets count from the start of the block, not of
// the record.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgDesignFileHeader, ZaDgElement, 9, 0,
                             (&zadgNewObjectWithImpl<ZaDgDesignFileHeader, EFileHeader>))

namespace {
// The low `bytes` bytes of value go to block offset `at`, lowest byte first: {5492, 2, 0xFFB5}
// stores B5 at 5492 and FF at 5493.
struct IntDefault {
  std::uint16_t at;
  std::uint8_t bytes;
  std::uint32_t value;
};
struct DoubleDefault {
  std::uint16_t at;
  double value;
};

// The defaults of a new header that are not 0, by block offset. The text
// style block at 312 takes its font number, widths, height, line spacing,
// line length and flags word from here too.
constexpr IntDefault kIntDefaults[] = {
    {0, 4, 8},          {12, 2, 70},        {14, 2, 0x0410},     {16, 4, 0x30200600}, {192, 4, 64},
    {204, 4, 2},        {208, 4, 0xFFFFFFFF}, {212, 2, 0x0800},  {312, 4, 3},         {312 + 92, 2, 255},
    {312 + 156, 4, 0x800}, {508, 2, 1},     {572, 2, 2},         {574, 2, 2},         {582, 2, 5},
    {584, 2, 0x0100},   {586, 2, 1},        {704, 4, 1},         {5080, 4, 5},        {5084, 4, 7},
    {5240, 2, 6},       {5242, 2, 3},       {5244, 2, 4},        {5246, 2, 2},        {5248, 2, 2},
    {5251, 1, 3},       {5252, 1, 1},       {5253, 1, 1},        {5254, 2, 1},        {5480, 2, 0x3955},
    {5484, 2, 512},     {5488, 2, 39},      {5490, 1, 56},       {5492, 2, 0xFFB5},   {5494, 1, 9},
    {5496, 4, 0x66000A01}, {5500, 4, 2001}, {5722, 2, 7},        {5724, 4, 2000},     {5900, 4, 5}};

// Each entry fills eight bytes, so the entry at 24 covers 24 to 31.
constexpr DoubleDefault kDoubleDefaults[] = {
    {24, 1000.0},   {40, 1.0},      {48, 10000.0},   {64, 1.0},       {72, 1.0},       {80, 1.0},
    {88, 1.0},      {96, 1.0},      {152, -1866.0},  {160, -1886.0},  {168, 100000.0}, {176, 100000.0},
    {184, 100000.0}, {320, 5000.0}, {328, 5000.0},   {344, 5000.0},   {2768, 1.0},     {3800, 1.0},
    {3808, 45.0},   {3816, -45.0},  {3824, 1000.0},  {3832, 10000.0}, {5024, 1000.0},  {5032, 2000.0},
    {5088, 90.0},   {5104, 10000.0}, {5112, 10000.0}, {5120, 10.0},   {5128, 10000.0}, {5136, 10000.0},
    {5152, 10000.0}, {5160, 10000.0}, {5176, 30.0},  {5184, 10000.0}, {5192, 10000.0}, {5200, 10000.0},
    {5208, 10000.0}, {5216, 10000.0}, {5224, 90.0},  {5232, 10000.0}, {5280, 1.0},     {5312, 1.0},
    {5344, 1.0},    {5504, -5.0},   {5528, 1.0},     {5552, 1.0},     {5560, 1.0},     {5568, 1.0},
    {5576, 1.0},    {5584, 1.0},    {5592, 1.0},     {5600, 1.0},     {5608, 1.0},     {5616, 0.3},
    {5624, 1.0},    {5632, 1.0},    {5640, 1.0},     {5648, 1.0},     {5664, 0.75},    {5680, 1.0},
    {5688, 1.0},    {5696, 1.0},    {5704, 0.02},    {5712, 0.5}};

// The embedded records that `init` leaves alone: the tool settings, 3D
// tool settings and hidden-line settings (6416 to 9544) and the hidden-line
// symbology (9600 to 9620).
constexpr std::uint32_t kKeptRuns[][2] = {{6416, 9544}, {9600, 9620}};
}  // namespace

EFileHeader::EFileHeader() {
  Dgn8::SElementHeader& head = m_header.header();
  head.type = 9;
  // The bit is ORed in so that flags already set in the element header stay.
  head.flags = std::uint16_t(head.flags | 0x0400);
  head.level = 8;
  // The hidden-line symbology records start with line weight 1.
  setU32(9488 + 4 + 12, 1);
  // The three weights survive the init call below only because they lie in kept runs: 9488 + 4 +
  // 12 = 9504 and 9488 + 24 + 12 = 9524 fall in 6416 to 9544, and 9600 + 12 = 9612 falls in 9600
  // to 9620. Anything set outside those runs before init is lost.
  setU32(9488 + 24 + 12, 1);
  setU32(9600 + 12, 1);
  init();
}

// Resets the block but not the element header. The old block is saved first because the memset
// also clears the kept runs, which are then copied back from the saved bytes.
void EFileHeader::init() {
  std::uint8_t kept[kBlockSize];
  std::memcpy(kept, m_block, kBlockSize);
  std::memset(m_block, 0, kBlockSize);
  // A run's end is exclusive: the first one copies 9544 - 6416 = 3128 bytes.
  for (const auto& run : kKeptRuns) std::memcpy(m_block + run[0], kept + run[0], run[1] - run[0]);
  for (const IntDefault& d : kIntDefaults) ZaDgHeaderStore::writeLE(m_block + d.at, d.value, d.bytes);
  for (const DoubleDefault& d : kDoubleDefaults) setF64(d.at, d.value);
}

ZaResult EFileHeader::dgnInFields(ZaDgRecordReader& in) {
  // The block ends with the fixed part; the linkages follow it.
  std::uint64_t fixedEnd = 2ull * std::uint32_t(m_header.header().attributeOffset) + 4;
  std::uint32_t available = in.remaining();
  // The reader may hold linkages after the fields, so the count is cut at the fixed end. With an
  // attributeOffset of 100 the fixed part ends at 204, and a reader at 104 may take 100 bytes. A
  // reader already past the end gets 0 instead of a wrapped difference.
  if (fixedEnd < std::uint64_t(in.tell()) + available) available = std::uint32_t(fixedEnd > in.tell() ? fixedEnd - in.tell() : 0);
  // A short record overwrites only the front of the block. The remaining bytes keep their earlier
  // values, and the caller learns of it through eEndOfFile.
  if (available < kBlockSize) {
    in.rdBytes(m_block, available);
    return eEndOfFile;
  }
  in.rdBytes(m_block, kBlockSize);
  return eOk;
}

void EFileHeader::dgnOutFields(ZaDgRecordWriter& out) const { out.wrBytes(m_block, kBlockSize); }

// Serialises the style through a temporary writer and lays the bytes over the embedded text style
// block. The size is capped at kSize so that longer output can't run into the fields behind it;
// shorter output leaves the tail of the block as it was.
void EFileHeader::setTextStyleData(const ZaDgTextStyleData& data) {
  ZaDgRecordWriter out;
  data.dgnOutFields(out);
  const std::uint32_t size = std::min<std::uint32_t>(ZaDgTextStyleData::kSize, std::uint32_t(out.data().length()));
  std::memcpy(m_block + kTextStyleAt, out.data().getPtr(), size);
}

// Offset 192 is the field that init sets to 64. The id is stored without looking it up, and the
// result is 0 for any id.
std::int32_t EFileHeader::SetActiveLevelID(std::uint32_t entryId) {
  setU32(192, entryId);
  return 0;
}

// The offset goes straight into the block pointer, so callers must keep at + 4 within kBlockSize,
// or at + 8 for the double accessors.
std::uint32_t EFileHeader::u32(std::uint32_t at) const { return std::uint32_t(ZaDgHeaderStore::readLE(m_block + at, 4)); }

void EFileHeader::setU32(std::uint32_t at, std::uint32_t value) { ZaDgHeaderStore::writeLE(m_block + at, value, 4); }

double EFileHeader::f64(std::uint32_t at) const { return ZaDgHeaderStore::readDouble(m_block + at); }

void EFileHeader::setF64(std::uint32_t at, double value) { ZaDgHeaderStore::writeDouble(m_block + at, value); }
