// The sRGB colour profile built into the export: the PDF/A output intent
// falls back to it when the system has no sRGB profile of its own, so a
// PDF/A export never depends on what colour packages are installed.
//
// The profile is a small ICC version 2.1 display profile: the header, a
// tag table and the tags a matrix/TRC RGB profile needs. Its primaries are
// the sRGB ones adapted to the D50 connection space; its tone curve samples
// the sRGB transfer function. For example the header starts
//   00 00 09 e0  00 00 00 00  02 10 00 00  "mntr"  "RGB "  "XYZ " ...
// (the profile's size, no preferred CMM, version 2.1, its class and spaces).
#include "export/PdfSrgbProfile.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace KV_PDF_2D_EXPORT {
namespace PDFAUX {

namespace pdf_srgb_profile_detail {
/// Size of the fixed ICC header.
constexpr std::size_t kHeaderSize = 128;
/// Samples of the tone curve: an odd count puts one on the middle grey.
constexpr std::uint32_t kCurveSamples = 1025;
/// The D50 illuminant of the connection space as the ICC standard encodes it.
constexpr std::uint32_t kD50[3] = {0x0000F6D6, 0x00010000, 0x0000D32D};

void be32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
}

void be16(std::string& out, std::uint32_t v) {
  out += char((v >> 8) & 0xFF);
  out += char(v & 0xFF);
}

/// A signed 15.16 fixed-point number.
std::uint32_t fixed(double v) { return std::uint32_t(std::int32_t(std::lround(v * 65536.0))); }

std::string xyzTag(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  std::string tag("XYZ \0\0\0\0", 8);
  be32(tag, x), be32(tag, y), be32(tag, z);
  return tag;
}

std::string xyzTag(double x, double y, double z) { return xyzTag(fixed(x), fixed(y), fixed(z)); }

std::string textTag(const char* text) {
  std::string tag("text\0\0\0\0", 8);
  tag.append(text, std::strlen(text) + 1);
  return tag;
}

/// A version 2 description: ASCII text, no Unicode and no ScriptCode text.
std::string descriptionTag(const char* text) {
  std::string tag("desc\0\0\0\0", 8);
  be32(tag, std::uint32_t(std::strlen(text) + 1));
  tag.append(text, std::strlen(text) + 1);
  be32(tag, 0), be32(tag, 0);  // Unicode language and count
  be16(tag, 0);                // ScriptCode code
  tag.append(68, '\0');        // ScriptCode count and its 67-byte field
  return tag;
}

/// The sRGB transfer function from encoded value to linear light.
double srgbToLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

std::string curveTag() {
  std::string tag("curv\0\0\0\0", 8);
  be32(tag, kCurveSamples);
  for (std::uint32_t i = 0; i < kCurveSamples; ++i)
    be16(tag, std::uint32_t(std::lround(srgbToLinear(double(i) / (kCurveSamples - 1)) * 65535.0)));
  return tag;
}

std::string header(std::uint32_t size) {
  std::string out;
  be32(out, size);
  out.append("\0\0\0\0\x02\x10\0\0mntrRGB XYZ ", 20);
  for (std::uint32_t field : {2026u, 1u, 1u, 0u, 0u, 0u}) be16(out, field);  // creation date
  out.append("acsp", 4);
  out.append(64 - out.size(), '\0');  // platform, flags, device and attributes
  be32(out, 0);                       // perceptual rendering intent
  for (std::uint32_t v : kD50) be32(out, v);
  out.append(kHeaderSize - out.size(), '\0');
  return out;
}

struct Tag {
  const char* signature;
  std::size_t element;
};
}  // namespace pdf_srgb_profile_detail

std::string builtInSrgbProfile() {
  using namespace pdf_srgb_profile_detail;
  // Primaries adapted to D50 by the Bradford transform, as the sRGB
  // standard's own ICC profile gives them; the three curves share one tag.
  const std::vector<std::string> elements = {
      descriptionTag("sRGB IEC61966-2.1"), textTag("No copyright, use freely"), xyzTag(kD50[0], kD50[1], kD50[2]),
      xyzTag(0.436066, 0.222488, 0.013916), xyzTag(0.385147, 0.716873, 0.097076),
      xyzTag(0.143066, 0.060608, 0.714096), curveTag()};
  const Tag tags[] = {{"desc", 0}, {"cprt", 1}, {"wtpt", 2}, {"rXYZ", 3}, {"gXYZ", 4},
                      {"bXYZ", 5}, {"rTRC", 6}, {"gTRC", 6}, {"bTRC", 6}};
  std::string data;
  std::vector<std::uint32_t> offsets;
  const std::size_t dataStart = kHeaderSize + 4 + 12 * std::size(tags);
  for (const std::string& element : elements) {
    offsets.push_back(std::uint32_t(dataStart + data.size()));
    data += element;
    data.append((4 - data.size() % 4) % 4, '\0');  // every tag starts on a four-byte boundary
  }
  std::string table;
  be32(table, std::uint32_t(std::size(tags)));
  for (const Tag& tag : tags) {
    table.append(tag.signature, 4);
    be32(table, offsets[tag.element]);
    be32(table, std::uint32_t(elements[tag.element].size()));
  }
  return header(std::uint32_t(dataStart + data.size())) + table + data;
}

}  // namespace PDFAUX
}  // namespace KV_PDF_2D_EXPORT
