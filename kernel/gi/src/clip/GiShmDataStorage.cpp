/*
 * Keeps the attribute arrays of edges, faces and vertices in vectors and offers them through the
 * Gi data objects that geometry calls take. For a given source, reserveArrays makes room for the
 * attributes it has, the vectors are then filled, and publish hands pointers to them to data.
 * Publish has to come after the filling, because a vector that grows may move its elements. The
 * source passed to publish decides which attributes are shown, and clear makes the storage ready
 * for reuse.
 */
#include "gi/clip/GiShmDataStorage.h"

namespace {
template <class V>
const typename V::value_type* dataOrNull(const V& v) {
  // data() of an empty vector may be non-null, so emptiness is turned into an explicit null, the
  // sign of an absent attribute.
  return v.empty() ? nullptr : v.data();
}
template <class V>
void reserveIf(V& v, bool has, unsigned n) {
  // Reserving leaves the size at zero: elements must be appended, not assigned by index.
  if (has) v.reserve(n);
}
}  // namespace

void ZaGiEdgeDataStorage::reserveArrays(const ZaGiEdgeData* p, unsigned n) {
  reserveIf(colors, p && p->colors(), n);
  reserveIf(trueColors, p && p->trueColors(), n);
  reserveIf(layers, p && p->layerIds(), n);
  reserveIf(linetypes, p && p->linetypeIds(), n);
  reserveIf(markers, p && p->selectionMarkers(), n);
  reserveIf(visibility, p && p->visibility(), n);
}

void ZaGiEdgeDataStorage::publish(const ZaGiEdgeData* p) {
  // Starts from a blank object so that no pointer from an earlier publish survives for an
  // attribute this source lacks.
  data = ZaGiEdgeData();
  if (!p) return;
  if (p->colors()) data.setColors(dataOrNull(colors));
  if (p->trueColors()) data.setTrueColors(dataOrNull(trueColors));
  if (p->layerIds()) data.setLayers(dataOrNull(layers));
  if (p->linetypeIds()) data.setLinetypes(dataOrNull(linetypes));
  if (p->selectionMarkers()) data.setSelectionMarkers(dataOrNull(markers));
  if (p->visibility()) data.setVisibility(dataOrNull(visibility));
}

void ZaGiEdgeDataStorage::clear() {
  colors.clear();
  trueColors.clear();
  layers.clear();
  linetypes.clear();
  markers.clear();
  visibility.clear();
  // The pointers must go together with the elements they led to.
  data = ZaGiEdgeData();
}

void ZaGiFaceDataStorage::reserveArrays(const ZaGiFaceData* p, unsigned n) {
  reserveIf(colors, p && p->colors(), n);
  reserveIf(trueColors, p && p->trueColors(), n);
  reserveIf(layers, p && p->layerIds(), n);
  reserveIf(markers, p && p->selectionMarkers(), n);
  reserveIf(normals, p && p->normals(), n);
  reserveIf(visibility, p && p->visibility(), n);
  reserveIf(materials, p && p->materials(), n);
  reserveIf(mappers, p && p->mappers(), n);
  reserveIf(transparencies, p && p->transparency(), n);
}

void ZaGiFaceDataStorage::publish(const ZaGiFaceData* p) {
  data = ZaGiFaceData();
  if (!p) return;
  if (p->colors()) data.setColors(dataOrNull(colors));
  if (p->trueColors()) data.setTrueColors(dataOrNull(trueColors));
  if (p->layerIds()) data.setLayers(dataOrNull(layers));
  if (p->selectionMarkers()) data.setSelectionMarkers(dataOrNull(markers));
  if (p->normals()) data.setNormals(dataOrNull(normals));
  if (p->visibility()) data.setVisibility(dataOrNull(visibility));
  if (p->materials()) data.setMaterials(dataOrNull(materials));
  if (p->mappers()) data.setMappers(dataOrNull(mappers));
  if (p->transparency()) data.setTransparency(dataOrNull(transparencies));
}

void ZaGiFaceDataStorage::clear() {
  colors.clear();
  trueColors.clear();
  layers.clear();
  markers.clear();
  normals.clear();
  visibility.clear();
  materials.clear();
  mappers.clear();
  transparencies.clear();
  data = ZaGiFaceData();
}

void ZaGiVertexDataStorage::reserveArrays(const ZaGiVertexData* p, unsigned n) {
  reserveIf(normals, p && p->normals(), n);
  reserveIf(trueColors, p && p->trueColors(), n);
  reserveIf(mappingCoords, p && p->mappingCoords(), n);
}

void ZaGiVertexDataStorage::publish(const ZaGiVertexData* p) {
  data = ZaGiVertexData();
  if (!p) return;
  if (p->normals()) data.setNormals(dataOrNull(normals));
  if (p->trueColors()) data.setTrueColors(dataOrNull(trueColors));
  if (p->mappingCoords()) data.setMappingCoords(dataOrNull(mappingCoords));
  // A plain value rather than an array, so it is copied from the source directly.
  data.setOrientationFlag(p->orientationFlag());
}

void ZaGiVertexDataStorage::clear() {
  normals.clear();
  trueColors.clear();
  mappingCoords.clear();
  data = ZaGiVertexData();
}

void ZaGiShmDataStorage::clear() {
  vertices.clear();
  faceList.clear();
  edges.clear();
  faces.clear();
  vertexAttrs.clear();
}
