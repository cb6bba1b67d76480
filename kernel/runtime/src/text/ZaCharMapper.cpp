// The character mapper's set-up, single-character conversions and id, name
// and number lookups.
#include "runtime/text/ZaCharMapper.h"

#include <algorithm>
#include <utility>

#include "text/ZaCharMapperInternal.h"
#include "text/ZaCodepageStream.h"
#include "text/ZaCodepageTables.h"

// Converts single characters between Unicode and code pages and translates between code page ids,
// names, numbers and charsets. The mappers live in the object behind theCodePages(); an id is
// resolved to one of them, with aliases replaced where a conversion needs it. initialize stores
// the map file path and reads the file's start, and ensureLoaded opens the file again when a
// mapper's tables are first needed. ASCII is answered without a mapper.
ZaString ZaCharMapper::m_MapFile;

namespace zacm {

// CP_CNT is the end of the valid ids and doubles as the request for the system code page.
ZaCodePageId resolveSystem(ZaCodePageId id) { return id == CP_CNT ? sysCodePage() : id; }

// These ids share the tables of their ANSI counterparts, so lookups through them use one mapper.
ZaCodePageId replaceAlias(ZaCodePageId id) {
  switch (id) {
    case CP_DOS932: return CP_ANSI_932;
    case CP_BIG5: return CP_ANSI_950;
    case CP_KSC5601: return CP_ANSI_949;
    case CP_JOHAB: return CP_ANSI_1361;
    case CP_GB2312: return CP_ANSI_936;
    default: return id;
  }
}

ZaCodepageMapper& converterOf(ZaCodePageId id) {
  // The system id is resolved first, so that it passes through the alias step as well.
  return *theCodePages().findMapperByZevuCp(replaceAlias(resolveSystem(id)));
}

// A mapper may still be unloaded afterwards, for instance without a map file; callers test
// isLoaded or fall back to the single-byte table.
void ensureLoaded(ZaCodepageMapper& mapper) {
  // Without a block there is nothing to read, so the file is not opened.
  if (mapper.isLoaded() || ZaCharMapper::m_MapFile.isEmpty() || mapper.fileOffset == 0) {
    return;
  }
  std::unique_ptr<ZaCodepageStream> stream = openCodepageFile(ZaCharMapper::m_MapFile);
  mapper.verifyLoaded(stream.get());
}

// Codes below 0x80 are ASCII, those up to 0xFF index a table of 128 entries, and larger ones are
// looked up as double-byte pairs. On failure out is left unchanged.
ZaResult toUnicode(ZaCodepageMapper& mapper, unsigned int code, wchar_t& out) {
  if (code < 0x80) {
    out = static_cast<wchar_t>(code);
    return eOk;
  }
  ensureLoaded(mapper);
  if (code <= 0xFF) {
    // An unloaded mapper can still have a single-byte table, so the lookup fails only if that is
    // the empty one.
    if (!mapper.isLoaded() && mapper.singleByteTable == empty_table) {
      return eCodepageNotFound;
    }
    // The table starts at 0x80: code 0xE9 reads entry 105.
    out = static_cast<wchar_t>(mapper.singleByteTable[code - 0x80]);
    return eOk;
  }
  if (!mapper.isLoaded() || code > 0xFFFF) {
    return eCodepageNotFound;
  }
  const auto& pairs = std::as_const(mapper.pairs);
  const ZaCpUnicodePair key{0, static_cast<std::uint16_t>(code)};
  const ZaCpUnicodePair* end = pairs.asArrayPtr() + pairs.length();
  // The binary search needs the pairs sorted by code. It returns the first pair not below the key,
  // so the code must be compared once more.
  const ZaCpUnicodePair* it = std::lower_bound(pairs.asArrayPtr(), end, key, mycomp);
  if (it == end || it->code != code) {
    return eCodepageNotFound;
  }
  out = static_cast<wchar_t>(it->unicode);
  return eOk;
}

ZaResult fromUnicode(ZaCodepageMapper& mapper, wchar_t ch, unsigned int& out) {
  const auto value = static_cast<std::uint32_t>(ch);
  if (value < 0x80) {
    out = value;
    return eOk;
  }
  ensureLoaded(mapper);
  if (!mapper.isLoaded() && mapper.singleByteTable == empty_table) {
    return eCodepageNotFound;
  }
  // The tables are ordered by code, not by character, so the way back is a linear scan. Single
  // bytes come first and the first match wins: entry 105 gives 0x80 + 105 = 0xE9.
  for (unsigned int i = 0; i < 128; ++i) {
    if (mapper.singleByteTable[i] == value) {
      out = 0x80 + i;
      return eOk;
    }
  }
  if (mapper.isLoaded()) {
    for (const ZaCpUnicodePair& pair : std::as_const(mapper.pairs)) {
      if (pair.unicode == value) {
        out = pair.code;
        return eOk;
      }
    }
  }
  return eCodepageNotFound;
}

}  // namespace zacm

namespace {

// Reads the header up to its zero byte and accepts it if the last byte before that is 'H'. The
// zero is consumed too, so init continues right behind it. An empty header fails.
bool checkHeader(ZaCodepageStream& stream) {
  std::uint8_t last = 0;
  for (std::uint8_t b = stream.getByte(); b != 0; b = stream.getByte()) {
    last = b;
  }
  return last == 'H';
}

}  // namespace

ZaResult ZaCharMapper::initialize(const ZaString& path) {
  // Kept for ensureLoaded, which opens the file again later.
  m_MapFile = path;
  if (path.isEmpty()) {
    return eIncorrectInitFileVersion;
  }
  std::unique_ptr<ZaCodepageStream> stream = openCodepageFile(path);
  if (!stream || !checkHeader(*stream)) {
    return eIncorrectInitFileVersion;
  }
  return theCodePages().init(*stream);
}

int ZaCharMapper::numValidCodepages() { return CP_CNT; }

ZaCodePageId ZaCharMapper::systemCodePage() { return CP_UTF_8; }

bool ZaCharMapper::isConversionSupported(ZaCodePageId id) {
  ZaCodepageMapper& mapper = *theCodePages().findMapperByZevuCp(zacm::replaceAlias(id));
  // The answer comes from trying to load, so a first call may read the map file.
  zacm::ensureLoaded(mapper);
  return mapper.isLoaded();
}

ZaResult ZaCharMapper::codepageToUnicode(unsigned int code, ZaCodePageId id, wchar_t& out) {
  // Returning here spares ASCII the mapper lookup and makes it work for any id.
  if (code < 0x80) {
    out = static_cast<wchar_t>(code);
    return eOk;
  }
  return zacm::toUnicode(zacm::converterOf(id), code, out);
}

ZaResult ZaCharMapper::unicodeToCodepage(wchar_t ch, ZaCodePageId id, unsigned int& out, bool /*flag*/) {
  if (static_cast<std::uint32_t>(ch) < 0x80) {
    out = static_cast<unsigned int>(ch);
    return eOk;
  }
  return zacm::fromUnicode(zacm::converterOf(id), ch, out);
}

ZaResult ZaCharMapper::unicodeToCodepage2(wchar_t ch, ZaCodePageId id, unsigned int& out) {
  return unicodeToCodepage(ch, id, out, false);
}

bool ZaCharMapper::isLeadByte(unsigned char byte, ZaCodePageId id) {
  const ZaCodepageMapper& mapper = *theCodePages().findMapperByZevuCp(zacm::replaceAlias(id));
  for (const ZaLeaderBytes& range : mapper.leadBytes) {
    // Both ends of a range are included.
    if (byte >= range.firstByte && byte <= range.lastByte) {
      return true;
    }
  }
  return false;
}

ZaResult ZaCharMapper::codepageDescToId(const ZaString& name, ZaCodePageId& id) {
  // The lookup is expected to return a mapper even for an unknown name, with the id CP_UNDEFINED;
  // id is therefore written on failure as well.
  id = theCodePages().findMapperByDesc(name)->id;
  return id == CP_UNDEFINED ? eCodepageNotFound : eOk;
}

ZaResult ZaCharMapper::codepageIdToDesc(ZaCodePageId id, ZaString& name) {
  // Aliases are not replaced here, so the lookup uses the id as given.
  const ZaCodepageMapper& mapper = *theCodePages().findMapperByZevuCp(id);
  name = mapper.description;
  return mapper.id == CP_UNDEFINED ? eCodepageNotFound : eOk;
}

ZaCodePageId ZaCharMapper::ansiCpToZevuCp(unsigned int ansiCodePage) {
  // UTF-8 is answered directly, without asking the mappers.
  if (ansiCodePage == 65001) {
    return CP_UTF_8;
  }
  const ZaCodepageMapper* mapper = theCodePages().findMapperByAnsiCp(ansiCodePage);
  return mapper ? mapper->id : CP_UNDEFINED;
}

unsigned int ZaCharMapper::zevuCpToAnsiCp(ZaCodePageId id) {
  // CP_CNT is refused too, so a request for the system code page has to be resolved by the caller.
  if (id < 0 || id >= CP_CNT) {
    return 0;
  }
  return theCodePages().findMapperByZevuCp(zacm::replaceAlias(id))->ansiCodePage;
}

ZaCodePageId ZaCharMapper::getCodepageByCharset(std::uint16_t charset) {
  switch (charset) {
    case 0: case 2: return CP_ANSI_1252;
    case 128: return CP_ANSI_932;
    case 129: return CP_ANSI_949;
    case 134: return CP_ANSI_936;
    case 136: return CP_ANSI_950;
    case 161: return CP_ANSI_1253;
    case 162: return CP_ANSI_1254;
    case 177: return CP_ANSI_1255;
    case 178: return CP_ANSI_1256;
    case 186: return CP_ANSI_1257;
    case 204: return CP_ANSI_1251;
    case 222: return CP_ANSI_874;
    case 238: return CP_ANSI_1250;
    default: return CP_UNDEFINED;
  }
}

// Covers the Hebrew and Arabic Unicode blocks. The results are charsets that getCodepageByCharset
// turns into CP_ANSI_1255 and CP_ANSI_1256; 0 means the character is in neither block.
std::uint16_t ZaCharMapper::getReorderCharsetByChar(wchar_t ch) {
  if (ch >= 0x0590 && ch <= 0x05FF) {
    return 177;
  }
  return (ch >= 0x0600 && ch <= 0x06FF) ? 178 : 0;
}

// Sets up the mappers without a map file; initialize uses the overload that takes a stream.
void zaInitCodepageMapper() { theCodePages().init(); }

void zaCleanupCodepageMapper() { theCodePages().release(); }
