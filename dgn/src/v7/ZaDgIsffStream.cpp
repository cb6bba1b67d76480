// The value encodings of V7 design files and the bounded reading stream.
#include "dgn/v7/ZaDgIsffStream.h"

#include <cmath>

#include "runtime/io/RxSystemServices.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/rx/ZaError.h"

namespace {
constexpr double kIsffPi = 3.14159265358979323846;

double snapUnit(double v) {
  for (double target : {0.0, 1.0, -1.0})
    if (std::fabs(v - target) < 1e-9) return target;
  return v;
}

char rad50Char(unsigned code) {
  if (code == 0) return ' ';
  if (code <= 26) return char('A' + code - 1);
  if (code == 27) return '$';
  if (code == 28) return '.';
  if (code == 29) return '_';
  return char('0' + code - 30);
}

unsigned rad50Code(wchar_t c) {
  if (c >= L'a' && c <= L'z') c = wchar_t(c - L'a' + L'A');
  if (c >= L'A' && c <= L'Z') return unsigned(c - L'A' + 1);
  if (c >= L'0' && c <= L'9') return unsigned(c - L'0' + 30);
  if (c == L'$') return 27;
  if (c == L'.') return 28;
  return 0;
}
}  // namespace

namespace ZaDgIsff {
double decodeVaxDouble(const std::uint8_t* b) {
  const bool negative = (b[1] & 0x80) != 0;
  const int exponent = ((b[1] & 0x7F) << 1) | (b[0] >> 7);
  if (exponent == 0 && !negative) return 0.0;
  double f = double(0x80 | (b[0] & 0x7F)) / 256.0;
  const int order[6] = {3, 2, 5, 4, 7, 6};
  double weight = 1.0 / 65536.0;
  for (int i : order) {
    f += b[i] * weight;
    weight /= 256.0;
  }
  const double value = std::ldexp(f, exponent - 128);
  return negative ? -value : value;
}

std::int32_t decodeInt(const std::uint8_t* b) {
  const std::uint32_t v = std::uint32_t(b[1]) << 24 | std::uint32_t(b[0]) << 16 | std::uint32_t(b[3]) << 8 | b[2];
  return std::int32_t(v);
}

std::uint32_t decodeUnsigned(const std::uint8_t* b) { return std::uint32_t(decodeInt(b)) + 0x80000000u; }
}  // namespace ZaDgIsff

void CMatrix33::TranslateFromQuat(double a, double b, double c, double d) {
  const double r[3][3] = {{a * a + b * b - c * c - d * d, 2 * (a * d + b * c), 2 * (b * d - a * c)},
                          {2 * (b * c - a * d), a * a - b * b + c * c - d * d, 2 * (a * b + c * d)},
                          {2 * (b * d + a * c), 2 * (c * d - a * b), a * a - b * b - c * c + d * d}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = snapUnit(r[i][j]);
}

void CMatrix33::TranslateToQuat(double& a, double& b, double& c, double& d) const {
  const double A = m[0][0] + m[1][1] + m[2][2] + 1, B = m[0][0] - m[1][1] - m[2][2] + 1;
  const double C = -m[0][0] + m[1][1] - m[2][2] + 1, D = -m[0][0] - m[1][1] + m[2][2] + 1;
  char pick = 'B';
  if (!(B >= A && B >= C && B >= D)) {
    pick = 'C';
    double best = C;
    if (D > best) pick = 'D', best = D;
    if (A > best) pick = 'A';
  }
  const double chosen = pick == 'A' ? A : pick == 'B' ? B : pick == 'C' ? C : D;
  if (std::fabs(chosen) <= 1e-7) {
    a = 1, b = c = d = 0;
    return;
  }
  const double comp = std::sqrt(chosen / 4), k = 4 * comp;
  if (pick == 'B') b = comp, c = (m[0][1] + m[1][0]) / k, d = (m[2][0] + m[0][2]) / k, a = (m[1][2] - m[2][1]) / k;
  if (pick == 'C') c = comp, b = (m[0][1] + m[1][0]) / k, d = (m[1][2] + m[2][1]) / k, a = (m[2][0] - m[0][2]) / k;
  if (pick == 'D') d = comp, b = (m[2][0] + m[0][2]) / k, c = (m[1][2] + m[2][1]) / k, a = (m[0][1] - m[1][0]) / k;
  if (pick == 'A') a = comp, b = (m[1][2] - m[2][1]) / k, c = (m[2][0] - m[0][2]) / k, d = (m[0][1] - m[1][0]) / k;
  if (d < 0) a = -a, b = -b, c = -c, d = -d;
}

ZaString CIsffRad50::GetString() const {
  std::string text;
  for (std::uint32_t half : {value >> 16, value & 0xFFFFu}) {
    const unsigned codes[3] = {half / 1600, (half % 1600) / 40, half % 40};
    for (unsigned code : codes)
      if (code <= 39) text += rad50Char(code);
  }
  return ZaString(text.c_str());
}

void CIsffRad50::SetString(const ZaString& name) {
  const int n = name.getLength();
  if (n > 6) return;
  value = 0;
  const int groups = (n + 2) / 3;
  for (int g = 0; g < groups; ++g) {
    std::uint32_t half = 0;
    const unsigned weights[3] = {1600, 40, 1};
    for (int i = 0; i < 3 && g * 3 + i < n; ++i) half += rad50Code(name.getAt(g * 3 + i)) * weights[i];
    value |= half << (16 * (groups - 1 - g));
  }
}

char symbol40ToChar(unsigned char code) {
  if (code > 39) return 0;
  return code == 27 ? ':' : rad50Char(code);
}

ZaString isffText(const std::string& bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  // Through unsigned char: bytes above 127 stay codes 128 to 255.
  for (char c : bytes) text += wchar_t(static_cast<unsigned char>(c));
  return ZaString(text.c_str());
}

ZaString decompressString(const std::vector<std::uint8_t>& packed) {
  std::string text;
  bool done = false;
  for (std::size_t i = 0; i + 1 < packed.size() && !done; i += 2) {
    const unsigned word = unsigned(packed[i]) | unsigned(packed[i + 1]) << 8;
    if (word == 0) break;
    for (unsigned code : {word / 1600, (word % 1600) / 40, word % 40}) {
      const char c = symbol40ToChar((unsigned char)(code > 255 ? 255 : code));
      if (c == 0) {
        done = true;
        break;
      }
      text += c;
    }
  }
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return ZaString();
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  return ZaString(text.c_str());
}

CIsffStream::CIsffStream(const ZaString& path) {
  ZaRxSystemServices* services = zarxSystemServices();
  if (!services) throw ZaError(eInvalidContext);
  ZaSmartPtr<ZaStreamBuf> file = services->createFile(path, Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting);
  if (file.isNull()) throw ZaError_FileNotFound(path);
  const std::uint64_t size = file->length();
  m_own.resize(size);
  if (size) file->getBytes(m_own.data(), std::uint32_t(size));
  m_data = m_own.data();
  m_size = size;
  m_limit = size;
}

void CIsffStream::need(std::uint64_t count) const {
  if (m_pos > m_limit || count > m_limit - m_pos) throw ZaError(eEndOfFile);
}

void CIsffStream::seek(std::uint64_t pos) {
  if (pos > m_size) throw ZaError(eEndOfFile);
  m_pos = pos;
}

void CIsffStream::skip(std::uint64_t count) {
  need(count);
  m_pos += count;
}

std::uint8_t CIsffStream::readByte() {
  need(1);
  return m_data[m_pos++];
}

std::uint16_t CIsffStream::readWord() {
  need(2);
  const std::uint16_t v = std::uint16_t(m_data[m_pos] | m_data[m_pos + 1] << 8);
  m_pos += 2;
  return v;
}

std::int32_t CIsffStream::readInt() {
  need(4);
  const std::int32_t v = ZaDgIsff::decodeInt(m_data + m_pos);
  m_pos += 4;
  return v;
}

std::uint32_t CIsffStream::readUnsigned() { return std::uint32_t(readInt()) + 0x80000000u; }

std::int32_t CIsffStream::readNativeInt() {
  need(4);
  const std::uint8_t* b = m_data + m_pos;
  m_pos += 4;
  return std::int32_t(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
}

double CIsffStream::readDouble() {
  need(8);
  const double v = ZaDgIsff::decodeVaxDouble(m_data + m_pos);
  m_pos += 8;
  return v;
}

void CIsffStream::readBytes(std::uint8_t* out, std::uint64_t count) {
  need(count);
  for (std::uint64_t i = 0; i < count; ++i) out[i] = m_data[m_pos + i];
  m_pos += count;
}

std::vector<std::uint8_t> CIsffStream::readBytes(std::uint64_t count) {
  need(count);
  std::vector<std::uint8_t> bytes(m_data + m_pos, m_data + m_pos + count);
  m_pos += count;
  return bytes;
}

std::string CIsffStream::readCString() {
  std::string text;
  for (std::uint8_t c = readByte(); c != 0; c = readByte()) text += char(c);
  return text;
}

std::string CIsffStream::readLimitedString(std::uint32_t width) {
  const std::vector<std::uint8_t> bytes = readBytes(width);
  std::string text;
  for (std::uint8_t c : bytes) {
    if (c == 0) break;
    text += char(c);
  }
  return text;
}

VN_VERTEX CIsffStream::readVertex() {
  VN_VERTEX v;
  v.x = readInt() / m_scale;
  v.y = readInt() / m_scale;
  if (m_b3D) v.z = readInt() / m_scale;
  return v;
}

VN_VERTEX CIsffStream::readPoint3D() {
  VN_VERTEX v;
  v.x = readInt() / m_scale;
  v.y = readInt() / m_scale;
  v.z = readInt() / m_scale;
  return v;
}

VN_VERTEX CIsffStream::readL1Point3D() {
  VN_VERTEX v;
  v.x = readNativeInt() / m_scale;
  v.y = readNativeInt() / m_scale;
  v.z = readNativeInt() / m_scale;
  return v;
}

VN_VERTEX CIsffStream::readFPoint() {
  VN_VERTEX v;
  v.x = readDouble() / m_scale;
  v.y = readDouble() / m_scale;
  if (m_b3D) v.z = readDouble() / m_scale;
  return v;
}

VN_VERTEX CIsffStream::readFPoint3D() {
  VN_VERTEX v;
  v.x = readDouble();
  v.y = readDouble();
  v.z = readDouble();
  return v;
}

CMatrix33 CIsffStream::readTransformation() {
  CMatrix33 t;
  const int n = m_b3D ? 3 : 2;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) t.m[i][j] = readInt() / 214748.36475;
  return t;
}

CMatrix33 CIsffStream::readTransformation3D() {
  CMatrix33 t;
  const int n = m_b3D ? 3 : 2;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) t.m[i][j] = readDouble();
  if (!m_b3D) skip(40);
  return t;
}

CMatrix33 CIsffStream::readMatrix33() {
  CMatrix33 t;
  if (m_b3D) {
    double q[4];
    for (double& c : q) c = readInt() / 2147483647.0;
    t.TranslateFromQuat(q[0], q[1], q[2], q[3]);
    return t;
  }
  const double angle = readInt() / 360000.0 * kIsffPi / 180.0;
  const double c = std::cos(angle), s = std::sin(angle);
  t.m[0][0] = c, t.m[0][1] = -s, t.m[1][0] = s, t.m[1][1] = c;
  return t;
}

VN_VERTEX_ATTR CIsffStream::readVertexAttr() {
  VN_VERTEX_ATTR a;
  a.v[0] = readWord();
  a.v[1] = readWord();
  if (m_b3D) a.v[2] = readWord();
  return a;
}

std::uint16_t CIsffStream::GetNextRecHeader(bool stopAtEnd) {
  if ((m_headerWord >> 8 & 0x7F) == 127 && stopAtEnd) return m_headerWord;
  // A type-127 word with a non-zero count after it is skipped with its
  // words; a run of them is walked in a loop, not by recursion.
  for (;;) {
    seek(m_nextPos < m_size ? m_nextPos : m_size);
    m_limit = m_size;
    m_headerWord = readWord();
    if ((m_headerWord >> 8 & 0x7F) != 127) {
      const std::uint16_t words = readWord();
      m_bodyPos = m_pos;
      m_nextPos = m_bodyPos + 2ull * words;
      m_limit = m_nextPos < m_size ? m_nextPos : m_size;
      if (!(m_headerWord & 0x8000)) ++m_recordCounter;
      return m_headerWord;
    }
    if (remaining() <= 2) return m_headerWord;
    const std::uint16_t words = readWord();
    if (words == 0) return m_headerWord;
    m_bodyPos = m_pos;
    m_nextPos = m_bodyPos + 2ull * words;
  }
}
