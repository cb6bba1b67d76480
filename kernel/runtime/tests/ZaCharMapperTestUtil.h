// Helpers for the character mapper tests: conversions into std strings and a
// fixture that starts each test with a fresh table and no data file.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "runtime/text/ZaCharMapper.h"

inline std::wstring toWide(ZaCodePageId id, const std::string& bytes) {
  ZaArray<wchar_t> out;
  ZaCharMapper::multiByteToWideChar(id, bytes.data(), static_cast<int>(bytes.size()), out);
  EXPECT_GE(out.length(), 1u);
  EXPECT_EQ(out[out.length() - 1], L'\0');
  return std::wstring(out.asArrayPtr(), out.length() - 1);
}

inline std::string toNarrow(ZaCodePageId id, const std::wstring& chars) {
  ZaArray<char> out;
  ZaCharMapper::wideCharToMultiByte(id, chars.data(), static_cast<int>(chars.size()), out);
  EXPECT_GE(out.length(), 1u);
  EXPECT_EQ(out[out.length() - 1], '\0');
  return std::string(out.asArrayPtr(), out.length() - 1);
}

class ZaCharMapperFresh : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    ZaCharMapper::initialize(ZaString(L""));
    zaCleanupCodepageMapper();
    zaInitCodepageMapper();
  }
};
