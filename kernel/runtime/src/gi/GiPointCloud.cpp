// The default point-cloud drawing of a geometry sink: a local receiver
// turns each delivered batch into one polypoint call.

#include "runtime/gi/GiGeometry.h"
#include "gi/GiRawTriples.h"

namespace {
// Two bits per component in the receiver's format word.
constexpr std::uint32_t kVertexShift = 0;
constexpr std::uint32_t kColorShift = 2;
constexpr std::uint32_t kNormalShift = 4;
constexpr std::uint32_t kFloatTriples = 2;
constexpr std::uint32_t kRgbaBytes = 0;
// The format word the sink asks the cloud for.
constexpr std::uint32_t kRequestedFormat = 55;

std::uint32_t componentCode(std::uint32_t format, std::uint32_t shift) { return (format >> shift) & 3; }

/// Receives the batches of one pointCloud call and draws them into the sink.
/// Lives on the caller's stack, so it is not counted.
class PcReceiver : public ZaStaticRxObject<ZaGiPointCloudReceiver> {
 public:
  PcReceiver(ZaGiGeometry& geometry, std::int32_t pointSize) : m_geometry(geometry), m_pointSize(pointSize) {}

  bool addPointsImpl(const ZaGiPointCloud::ComponentsRaw* pComponents, std::uint32_t nComponents,
                     std::uint32_t dataFormat, std::uint64_t, const ZaGeBoundBlock3d*) override {
    for (std::uint32_t i = 0; i < nComponents; ++i) drawBatch(pComponents[i], dataFormat);
    return true;
  }

 private:
  void drawBatch(const ZaGiPointCloud::ComponentsRaw& batch, std::uint32_t format) {
    const ZaGeVector3d* normals = normalsOf(batch, format);
    const ZaCmEntityColor* colors = static_cast<const ZaCmEntityColor*>(batch.m_pColors);
    const ZaCmTransparency* transparencies = static_cast<const ZaCmTransparency*>(batch.m_pTransparencies);
    if (componentCode(format, kColorShift) == kRgbaBytes) {
      colors = nullptr;
      if (batch.m_pColors) {
        unpackColors(batch);
        colors = m_colors.asArrayPtr();
        transparencies = m_transparencies.asArrayPtr();
      }
    }
    const ZaGePoint3d* vertices = verticesOf(batch, format);
    m_geometry.polypoint(std::int32_t(batch.m_nPoints), vertices, colors, transparencies, normals, nullptr,
                         m_pointSize);
  }

  const ZaGeVector3d* normalsOf(const ZaGiPointCloud::ComponentsRaw& batch, std::uint32_t format) {
    if (componentCode(format, kNormalShift) != kFloatTriples || !batch.m_pNormals) {
      return static_cast<const ZaGeVector3d*>(batch.m_pNormals);
    }
    return ZaGiRaw::vectors(widen(batch.m_pNormals, batch.m_nPoints, m_normals));
  }

  const ZaGePoint3d* verticesOf(const ZaGiPointCloud::ComponentsRaw& batch, std::uint32_t format) {
    if (componentCode(format, kVertexShift) != kFloatTriples) {
      return static_cast<const ZaGePoint3d*>(batch.m_pVertices);
    }
    return ZaGiRaw::points(widen(batch.m_pVertices, batch.m_nPoints, m_vertices));
  }

  static const ZaGiRawTriple* widen(const void* data, std::uint32_t n, ZaArray<ZaGiRawTriple>& out) {
    out.resize(n);
    const float* f = static_cast<const float*>(data);
    for (std::uint32_t i = 0; i < n; ++i) out[i] = ZaGiRaw::widen(f + 3 * i);
    return out.asArrayPtr();
  }

  // Red, green, blue, alpha bytes per point.
  void unpackColors(const ZaGiPointCloud::ComponentsRaw& batch) {
    const std::uint8_t* rgba = static_cast<const std::uint8_t*>(batch.m_pColors);
    m_colors.resize(batch.m_nPoints);
    m_transparencies.resize(batch.m_nPoints);
    for (std::uint32_t i = 0; i < batch.m_nPoints; ++i, rgba += 4) {
      m_colors[i] = ZaCmEntityColor(rgba[0], rgba[1], rgba[2]);
      m_transparencies[i] = ZaCmTransparency(rgba[3]);
    }
  }

  ZaGiGeometry& m_geometry;
  std::int32_t m_pointSize;
  ZaArray<ZaGiRawTriple> m_vertices;
  ZaArray<ZaGiRawTriple> m_normals;
  ZaArray<ZaCmEntityColor> m_colors;
  ZaArray<ZaCmTransparency> m_transparencies;
};
}  // namespace

void ZaGiGeometry::pointCloud(const ZaGiPointCloud& pCloud) {
  PcReceiver receiver(*this, pCloud.defaultPointSize());
  pCloud.traverseCloud(&receiver, pCloud.componentsMask(), kRequestedFormat, nullptr, nullptr,
                       pCloud.defaultPointSize(), 0);
}
