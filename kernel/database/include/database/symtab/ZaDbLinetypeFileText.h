// The text formats of linetype definition files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/symtab/ZaDbLinetypeFile.h"

/// The format `bytes` are read in: the one given, or the one their mark
/// shows for the default and values of no format.
ZaDb::TextFileEncoding zadbReadFormat(ZaDb::TextFileEncoding encoding, const std::vector<std::uint8_t>& bytes);
/// The format written: UTF-16 little-endian for the default and values of
/// no format.
ZaDb::TextFileEncoding zadbWriteFormat(ZaDb::TextFileEncoding encoding);
/// The text of `bytes` in `format`, the mark's length skipped; sequences
/// that decode to no character give U+FFFD.
std::wstring zadbDecodeText(const std::vector<std::uint8_t>& bytes, ZaDb::TextFileEncoding format);
std::vector<std::uint8_t> zadbByteOrderMark(ZaDb::TextFileEncoding format);
void zadbEncodeText(const ZaString& text, ZaDb::TextFileEncoding format, std::vector<std::uint8_t>& out);
