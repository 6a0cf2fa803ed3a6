// Geometry of the preview's overlays: the floor grid and the band boxes that mark selected
// meshes. Vertex buffers hold four floats a vertex (x, y, z, 0), as Embree reads them.
#pragma once

#include <foundation/Matrix.h>

#include <cstdint>
#include <vector>

namespace rayfleet {

struct OverlayGeometry
{
    std::vector<float> vertices;
    std::vector<uint32_t> indices;

    size_t VertexCount() const { return vertices.size() / 4; }
    size_t TriangleCount() const { return indices.size() / 3; }
};

// 78 lines as quads 0.04 wide just below the floor: every 10 units out to 100, every unit
// out to 10.
OverlayGeometry FloorGridGeometry();

// Six rings of bands around the node's local box (min x, y, z then max x, y, z), enlarged by
// 0.01; band widths are band world units along each local axis, at most a third of the box's
// extent. In world space through the node's global matrix.
OverlayGeometry SelectionBoxGeometry(float band, const float box[6], const Matrix& global);

} // namespace rayfleet
