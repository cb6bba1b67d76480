// Owning handles of the TrueType subsetter's C-style records and blocks, so
// that every path releases them without a hand-written call.
#pragma once

#include <cstdlib>
#include <memory>

#include "pdf/truetype/sft.h"
#include "pdf/truetype/ttcr.h"

namespace KV_PDF::TrueType {

/// Releases a block of std::malloc / smalloc / scalloc.
struct MallocFree {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using MallocPtr = std::unique_ptr<T, MallocFree>;

struct ListDisposer {
  void operator()(list* l) const { listDispose(l); }
};
/// A list with its element destructor.
using ListPtr = std::unique_ptr<list, ListDisposer>;

struct TTFontCloser {
  void operator()(TTFont* font) const { CloseTTFont(font); }
};
/// An open font; closing it leaves the font bytes with their owner.
using TTFontPtr = std::unique_ptr<TTFont, TTFontCloser>;

struct TrueTypeCreatorDisposer {
  void operator()(TrueTypeCreator* creator) const { TrueTypeCreatorDispose(creator); }
};
using TrueTypeCreatorPtr = std::unique_ptr<TrueTypeCreator, TrueTypeCreatorDisposer>;

struct TrueTypeTableDisposer {
  void operator()(TrueTypeTable* table) const { TrueTypeTableDispose(table); }
};
/// A table not yet handed to a creator.
using TrueTypeTablePtr = std::unique_ptr<TrueTypeTable, TrueTypeTableDisposer>;

struct GlyphDataFree {
  void operator()(GlyphData* glyph) const { FreeGlyphData(glyph); }
};
using GlyphDataPtr = std::unique_ptr<GlyphData, GlyphDataFree>;

}  // namespace KV_PDF::TrueType
