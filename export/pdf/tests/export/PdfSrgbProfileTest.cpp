// The built-in sRGB profile that a PDF/A output intent falls back to.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "export/PdfSrgbProfile.h"

namespace zatest_PdfSrgbProfileTest {

std::uint32_t be32(const std::string& b, std::size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint32_t(std::uint8_t(b[at + 3]));
}

std::uint32_t be16(const std::string& b, std::size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) << 8 | std::uint8_t(b[at + 1]);
}

/// The profile's tags by signature, each as its bytes; empty when the tag
/// table points outside the profile.
std::map<std::string, std::string> tags(const std::string& profile) {
  std::map<std::string, std::string> out;
  const std::uint32_t count = be32(profile, 128);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = 132 + 12 * i;
    if (entry + 12 > profile.size()) return {};
    const std::uint32_t offset = be32(profile, entry + 4), size = be32(profile, entry + 8);
    if (offset % 4 != 0 || offset + std::uint64_t(size) > profile.size()) return {};
    out[profile.substr(entry, 4)] = profile.substr(offset, size);
  }
  return out;
}

double xyzAt(const std::string& tag, int k) { return std::int32_t(be32(tag, 8 + 4 * k)) / 65536.0; }

// Catches a profile that PDF/A readers reject: a size field that is not the
// length, wrong class or spaces, tags outside the profile or unaligned, or a
// missing tag a matrix/TRC RGB display profile needs.
TEST(PdfSrgbProfile, IsAWellFormedVersion2DisplayProfile) {
  const std::string profile = KV_PDF_2D_EXPORT::PDFAUX::builtInSrgbProfile();
  ASSERT_GE(profile.size(), 132u);
  EXPECT_EQ(be32(profile, 0), profile.size());
  EXPECT_EQ(be32(profile, 8), 0x02100000u);
  EXPECT_EQ(profile.substr(12, 12), "mntrRGB XYZ ");
  EXPECT_EQ(profile.substr(36, 4), "acsp");
  EXPECT_EQ(profile.size() % 4, 0u);
  const auto all = tags(profile);
  for (const char* name : {"desc", "cprt", "wtpt", "rXYZ", "gXYZ", "bXYZ", "rTRC", "gTRC", "bTRC"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(all.count(name), 1u);
  }
  ASSERT_EQ(all.count("desc"), 1u);
  EXPECT_EQ(all.at("desc").substr(0, 4), "desc");
  EXPECT_EQ(all.at("desc").substr(12, 17), "sRGB IEC61966-2.1");
  EXPECT_EQ(profile, KV_PDF_2D_EXPORT::PDFAUX::builtInSrgbProfile());
}

// Catches wrong colours on the output intent: primaries, white point or
// tone curve that are not sRGB's. The expected numbers are the sRGB
// standard's D50-adapted primaries and its transfer function
// ((v + 0.055) / 1.055)^2.4 evaluated once outside the code.
TEST(PdfSrgbProfile, CarriesTheSrgbPrimariesAndToneCurve) {
  const auto all = tags(KV_PDF_2D_EXPORT::PDFAUX::builtInSrgbProfile());
  const struct {
    const char* tag;
    double xyz[3];
  } rows[] = {{"wtpt", {0.9642, 1.0, 0.8249}},
              {"rXYZ", {0.4361, 0.2225, 0.0139}},
              {"gXYZ", {0.3851, 0.7169, 0.0971}},
              {"bXYZ", {0.1431, 0.0606, 0.7141}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tag);
    ASSERT_EQ(all.count(row.tag), 1u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(xyzAt(all.at(row.tag), k), row.xyz[k], 1e-4);
  }
  ASSERT_EQ(all.count("rTRC"), 1u);
  const std::string& curve = all.at("rTRC");
  ASSERT_EQ(curve.substr(0, 4), "curv");
  const std::uint32_t n = be32(curve, 8);
  ASSERT_EQ(curve.size(), 12 + 2 * std::size_t(n));
  ASSERT_EQ(n % 2, 1u);
  const struct {
    double at, linear;
  } samples[] = {{0.0, 0.0}, {0.5, 0.214041}, {0.75, 0.522522}, {1.0, 1.0}};
  for (const auto& s : samples) {
    SCOPED_TRACE(s.at);
    EXPECT_NEAR(be16(curve, 12 + 2 * std::size_t(std::lround(s.at * (n - 1)))) / 65535.0, s.linear, 2e-5);
  }
  EXPECT_EQ(all.at("gTRC"), curve);
  EXPECT_EQ(all.at("bTRC"), curve);
}

// Catches a built-in profile that disagrees with the sRGB profile a Linux
// system installs (colord's), when there is one to compare with.
TEST(PdfSrgbProfile, AgreesWithTheSystemsSrgbProfile) {
  const std::filesystem::path path = "/usr/share/color/icc/colord/sRGB.icc";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "colord-data missing";
  std::ifstream in(path, std::ios::binary);
  const std::string system((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto theirs = tags(system), ours = tags(KV_PDF_2D_EXPORT::PDFAUX::builtInSrgbProfile());
  for (const char* name : {"wtpt", "rXYZ", "gXYZ", "bXYZ"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(theirs.count(name), 1u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(xyzAt(ours.at(name), k), xyzAt(theirs.at(name), k), 1e-3);
  }
}

}  // namespace zatest_PdfSrgbProfileTest
