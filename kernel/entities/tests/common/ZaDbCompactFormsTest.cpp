// The compact DWG forms of lines, 3D faces, lightweight polylines and text
// through filers that are no DWG bit stream: the undo and copy filers keep
// every field in its plain form and read the entity back as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "entities/text/ZaDbText.h"
#include "database/undo/ZaDbUndoObjFiler.h"
#include "database/filing/ZaFlatFiler.h"

namespace zatest_ZaDbCompactFormsTest {
using Item = ZaDbUndoObjFiler::EDataType;

struct CompactFormsFixture : CurveFixture {
  ScopedRxClass<ZaDbText> text;
};

template <class Impl, class Entity>
Impl* implOf(Entity* entity) {
  return static_cast<Impl*>(static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(entity)));
}

/// The kinds of the items `write` leaves in an undo filer.
template <class Write>
std::vector<Item> itemsOf(ZaDbUndoObjFiler* filer, Write write) {
  write(filer);
  std::vector<Item> kinds;
  for (int i = 0; i < filer->size(); ++i) kinds.push_back(filer->item(i).type);
  filer->rewind();
  return kinds;
}

/// Sample values that the compact form would code against their defaults:
/// the line's second point shares x and y with the first, the face hides
/// no edge and lies at z 0, two polyline vertices coincide, the text
/// holds every default the data flags cover.
struct Samples {
  ZaSmartPtr<ZaDbLine> line = makeEnt<ZaDbLine>();
  ZaSmartPtr<ZaDbFace> face = makeEnt<ZaDbFace>();
  ZaSmartPtr<ZaDbPolyline> polyline = makeEnt<ZaDbPolyline>();
  ZaSmartPtr<ZaDbText> text = makeEnt<ZaDbText>();
  Samples() {
    line->setStartPoint(ZaGePoint3d(1, 2, 3));
    line->setEndPoint(ZaGePoint3d(1, 2, 7));
    for (int i = 0; i < 4; ++i) face->setVertexAt(std::uint16_t(i), ZaGePoint3d(i % 3 ? 1 : 0, i / 2, 0));
    polyline->addVertexAt(0, ZaGePoint2d(0, 0));
    polyline->addVertexAt(1, ZaGePoint2d(0, 0));
    polyline->addVertexAt(2, ZaGePoint2d(5, 0));
    text->setTextString(L"abc");
    text->setPosition(ZaGePoint3d(4, 5, 0));
    text->setHeight(2.5);
  }
};

// Catches a filer that is no DWG bit stream taking the compact form: a
// field left out at its default, or a point split into its reals.
TEST(ZaDbCompactForms, PlainFilersKeepEveryField) {
  CompactFormsFixture f;
  Samples s;
  using T = ZaDbUndoObjFiler;
  ZaSmartPtr<ZaDbUndoObjFiler> filer = ZaDbUndoObjFiler::createObject(f.db);
  const auto line = itemsOf(filer.get(), [&](ZaDbDwgFiler* w) { implOf<ZaDbLineImpl>(s.line.get())->dwgOutLine(w); });
  EXPECT_EQ(line, (std::vector<Item>{T::kPoint3d, T::kPoint3d, T::kDouble, T::kVector3d}));
  filer->reset();
  const auto face = itemsOf(filer.get(), [&](ZaDbDwgFiler* w) { implOf<ZaDbFaceImpl>(s.face.get())->dwgOutFace(w); });
  EXPECT_EQ(face, (std::vector<Item>{T::kPoint3d, T::kPoint3d, T::kPoint3d, T::kPoint3d, T::kInt16}));
  filer->reset();
  const auto text =
      itemsOf(filer.get(), [&](ZaDbDwgFiler* w) { implOf<ZaDbTextImpl>(s.text.get())->dwgOutTextFields(w); });
  EXPECT_EQ(text, (std::vector<Item>{T::kDouble, T::kPoint2d, T::kPoint2d, T::kVector3d, T::kDouble, T::kDouble,
                                     T::kDouble, T::kDouble, T::kDouble, T::kString, T::kInt16, T::kInt16, T::kInt16,
                                     T::kHardPointerId}));
  filer->reset();
  const auto pl = itemsOf(filer.get(), [&](ZaDbDwgFiler* w) {
    implOf<ZaDbPolylineImpl>(s.polyline.get())->dwgOutFields(w, true);
  });
  EXPECT_EQ(std::count(pl.begin(), pl.end(), T::kPoint2d), 3);
  EXPECT_EQ(std::count(pl.begin(), pl.end(), T::kDouble), 0);
}

/// Writes the four samples of `from` into `filer` and reads them into `to`.
void roundTrip(ZaDbDwgFiler* filer, const Samples& from, Samples& to) {
  implOf<ZaDbLineImpl>(from.line.get())->dwgOutLine(filer);
  implOf<ZaDbFaceImpl>(from.face.get())->dwgOutFace(filer);
  implOf<ZaDbPolylineImpl>(from.polyline.get())->dwgOutFields(filer, true);
  implOf<ZaDbTextImpl>(from.text.get())->dwgOutTextFields(filer);
  if (auto* undo = dynamic_cast<ZaDbUndoObjFiler*>(filer)) undo->rewind();
  else filer->seek(0, ZaDb::kSeekFromStart);
  implOf<ZaDbLineImpl>(to.line.get())->dwgInLine(filer, ZaDbObjectId());
  implOf<ZaDbFaceImpl>(to.face.get())->dwgInFace(filer);
  implOf<ZaDbPolylineImpl>(to.polyline.get())->dwgInFields(filer, true, ZaDbObjectId());
  implOf<ZaDbTextImpl>(to.text.get())->dwgInTextFields(filer, ZaDbObjectId());
}

void expectSame(const Samples& a, const Samples& b) {
  EXPECT_EQ(a.line->startPoint(), b.line->startPoint());
  EXPECT_EQ(a.line->endPoint(), b.line->endPoint());
  for (std::uint16_t i = 0; i < 4; ++i) {
    EXPECT_EQ(a.face->getVertexAt(i), b.face->getVertexAt(i));
    EXPECT_EQ(a.face->isEdgeVisibleAt(i), b.face->isEdgeVisibleAt(i));
  }
  ASSERT_EQ(a.polyline->numVerts(), b.polyline->numVerts());
  for (unsigned i = 0; i < a.polyline->numVerts(); ++i) {
    ZaGePoint2d p, q;
    a.polyline->getPointAt(i, p);
    b.polyline->getPointAt(i, q);
    EXPECT_EQ(p, q);
  }
  const ZaDbText &t = *a.text, &u = *b.text;
  EXPECT_EQ(t.textString(), u.textString());
  EXPECT_EQ(t.position(), u.position());
  EXPECT_EQ(t.alignmentPoint(), u.alignmentPoint());
  EXPECT_EQ(t.height(), u.height());
  EXPECT_EQ(t.rotation(), u.rotation());
  EXPECT_EQ(t.oblique(), u.oblique());
  EXPECT_EQ(t.widthFactor(), u.widthFactor());
  EXPECT_EQ(t.horizontalMode(), u.horizontalMode());
  EXPECT_EQ(t.verticalMode(), u.verticalMode());
}

// Catches the plain defaults reading back other values than they wrote,
// for the samples and for values away from every default (read over
// entities holding other values, so a field left out shows).
TEST(ZaDbCompactForms, CopyAndUndoFilersRoundTripThroughThePlainForms) {
  CompactFormsFixture f;
  for (bool defaults : {true, false}) {
    Samples s;
    if (!defaults) {
      s.face->makeEdgeInvisibleAt(2);
      s.face->setVertexAt(3, ZaGePoint3d(0, 1, 2));
      s.text->setHorizontalMode(ZaDb::kTextRight);
      s.text->setVerticalMode(ZaDb::kTextTop);
      s.text->setAlignmentPoint(ZaGePoint3d(7, 8, 0));
      s.text->setRotation(0.5);
      s.text->setOblique(0.25);
      s.text->setWidthFactor(0.75);
    }
    for (int kind = 0; kind < 2; ++kind) {
      SCOPED_TRACE(std::string(defaults ? "defaults, " : "values, ") + (kind ? "undo filer" : "copy filer"));
      ZaSmartPtr<ZaDbDwgFiler> filer;
      if (kind) filer = ZaDbUndoObjFiler::createObject(f.db);
      else filer = zadbCreateCopyFiler(f.db);
      Samples back;
      back.line->setEndPoint(ZaGePoint3d(9, 9, 9));
      back.face->makeEdgeInvisibleAt(0);
      back.text->setWidthFactor(3.0);
      back.text->setOblique(1.0);
      back.text->setVerticalMode(ZaDb::kTextBottom);
      roundTrip(filer.get(), s, back);
      expectSame(s, back);
    }
  }
}
}  // namespace zatest_ZaDbCompactFormsTest
