/*
 * Builds a scene tree in memory from hand-written numbers, so that expected positions and boxes
 * can be worked out on paper. The scene owns the root node, each node owns its children and mesh
 * parts, and the raw pointers handed out stay valid until their owner is destroyed. Matrices keep
 * four elements per row with the translation in the last row, and the camera writes its eye there
 * too. Set-up goes from the scene's root through AddChild to AddTriangles or AddPart.
 */
#include "fake_scene.h"

#include <algorithm>

namespace {

Matrix IdentityMatrix()
{
    Matrix m;
    // Indices 0, 5, 10 and 15 are the diagonal, and they are the multiples of 5 below 16.
    for (int i = 0; i < 16; ++i)
        m.m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    return m;
}

} // namespace

// Elements 12 to 14 are the first three of the fourth row, so a point is multiplied as a row
// vector from the left.
Matrix TranslationMatrix(float x, float y, float z)
{
    Matrix m = IdentityMatrix();
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

Matrix ScaleMatrix(float x, float y, float z)
{
    Matrix m = IdentityMatrix();
    m.m[0] = x;
    m.m[5] = y;
    m.m[10] = z;
    return m;
}

FakeMesh::FakeMesh(IMaterial* material, std::vector<Vertex> vertices, std::vector<quint32> indices)
    : m_material(material), m_vertices(std::move(vertices)), m_indices(std::move(indices))
{
}

// A mesh without vertices returns the box just as Empty() made it, so callers must be ready for
// that.
TBBox<float> FakeMesh::GetBBox() const
{
    TBBox<float> box = TBBox<float>::Empty();
    for (const Vertex& v : m_vertices)
        box.Grow(v.pos);
    return box;
}

FakeNode::FakeNode(FakeScene* scene, int type, const QString& name)
    : m_scene(scene), m_type(type), m_name(name), m_matrix(IdentityMatrix())
{
}

FakeNode::~FakeNode() = default;

// The child is allocated on its own, so the returned pointer survives later growth of the vector.
// The parent link is set here, not in the constructor.
FakeNode* FakeNode::AddChild(int type, const QString& name)
{
    m_children.push_back(std::make_unique<FakeNode>(m_scene, type, name));
    m_children.back()->m_parent = this;
    return m_children.back().get();
}

// Corners are not shared: six corners give six vertices with indices 0 to 5, even where two
// positions are equal.
FakeMesh* FakeNode::AddTriangles(const std::vector<TVec3<float>>& corners)
{
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    for (const TVec3<float>& p : corners) {
        // The braces zero the normal, tangent, binormal and texture coordinates, which the caller
        // does not give.
        Vertex v{};
        v.pos = p;
        v.mark = -1;
        // The size is read before the push, so it is the index of the vertex about to be added.
        indices.push_back(quint32(vertices.size()));
        vertices.push_back(v);
    }
    return AddPart(vertices, indices);
}

// Parts made here have no material, so GetMaterial returns null for them.
FakeMesh* FakeNode::AddPart(std::vector<Vertex> vertices, std::vector<quint32> indices)
{
    m_meshes.push_back(std::make_unique<FakeMesh>(nullptr, std::move(vertices), std::move(indices)));
    return m_meshes.back().get();
}

NodeList FakeNode::GetChildren() const
{
    NodeList list;
    for (const auto& child : m_children)
        list.push_back(child.get());
    return list;
}

IScene* FakeNode::GetScene() const
{
    return m_scene;
}

INode* FakeNode::AddMesh(const QString& name, const QString& id)
{
    // The check comes before AddChild, so a refused id leaves the tree unchanged.
    if (!id.startsWith("generator.test."))
        throw Exception(QString("Unknown generator id: %1").arg(id));
    FakeNode* node = AddChild(NODE_TYPE_MESH, name);
    node->generatorId = id;
    return node;
}

std::vector<IMesh*> FakeNode::GetMeshes() const
{
    std::vector<IMesh*> list;
    for (const auto& mesh : m_meshes)
        list.push_back(mesh.get());
    return list;
}

// Joins the boxes of this node's own parts in local coordinates; neither the node's matrix nor its
// children count.
TBBox<float> FakeNode::GetBBox() const
{
    TBBox<float> box = TBBox<float>::Empty();
    for (const auto& mesh : m_meshes)
        box.Grow(mesh->GetBBox());
    return box;
}

FakeCamera::FakeCamera() : m_matrix(IdentityMatrix()) {}

void FakeCamera::SetRows(const TVec3<float>& forward, const TVec3<float>& left, const TVec3<float>& up,
                         const TVec3<float>& eye)
{
    const TVec3<float> rows[4] = {forward, left, up, eye};
    // Row r starts at element 4r, so the eye lands in 12 to 14. Only that row ends in 1, because
    // it is a position and the others are directions.
    for (int r = 0; r < 4; ++r) {
        m_matrix.m[4 * r] = rows[r].x;
        m_matrix.m[4 * r + 1] = rows[r].y;
        m_matrix.m[4 * r + 2] = rows[r].z;
        m_matrix.m[4 * r + 3] = r == 3 ? 1.0f : 0.0f;
    }
}

// The root receives a scene that is still being built, which works because the node only stores
// the pointer.
FakeScene::FakeScene() : m_root(std::make_unique<FakeNode>(this, NODE_TYPE_GROUP, "Root")) {}

FakeScene::~FakeScene() = default;

void FakeScene::SetSelection(const NodeList& nodes, int mode)
{
    // Counted before the mode is looked at, so calls that leave the selection alone are counted
    // too.
    ++selectionCalls;
    if (mode == SELECTION_REPLACE)
        m_selection = nodes;
}
