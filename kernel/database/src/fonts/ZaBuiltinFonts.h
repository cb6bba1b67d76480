// The embedded shape blocks of the built-in fonts (generated data).
#pragma once

/// One pre-indexed shape block: `count` entries {code i16, offset i32},
/// then `dataSize` bytes of shapes.
struct ZaBuiltinFontBlock {
  const unsigned char* block;
  unsigned int blockSize;
  int count;
  int dataSize;
};

extern const unsigned char simplexData[];
extern const unsigned char gdtData[];
extern const unsigned char shapeData[];
extern const ZaBuiltinFontBlock kSimplexFont;
extern const ZaBuiltinFontBlock kGdtFont;
extern const ZaBuiltinFontBlock kShapeFont;
