/*
 * Builds a glTF scene in memory and turns it into text. The adding methods append to the
 * document's vectors and hand back indices, and nodes, meshes, materials and skins refer to each
 * other by those indices, so entries must keep their positions once added. Write first runs
 * Validate, which the later steps rely on for non-empty data and valid indices. It then converts
 * each mesh, skin and animation into 32-bit floats or integers, packs them through one
 * BufferBuilder, and links the JSON to the packed bytes by accessor number. The matrix helpers
 * supply the joints' scene transforms and their inverses.
 */
#include "gltf_document.h"

#include "json_writer.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace modelgen {

namespace {

// glTF takes its component types and buffer targets from the OpenGL enum values, so these numbers
// go into the JSON as they are.
constexpr int kFloat = 5126;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

// Element at row r, column c of a column-major matrix. The translation x at row 0, column 3 is
// therefore m[12], not m[3].
double& At(std::array<double, 16>& m, int r, int c)
{
    return m[static_cast<size_t>(c * 4 + r)];
}
double At(const std::array<double, 16>& m, int r, int c)
{
    return m[static_cast<size_t>(c * 4 + r)];
}

std::array<double, 16> Identity()
{
    std::array<double, 16> m{};
    for (int i = 0; i < 4; ++i)
        At(m, i, i) = 1;
    return m;
}

// Packs the binary chunk; every view starts on a 4-byte boundary.
class BufferBuilder
{
public:
    // Appends the raw bytes of the values as a new view and returns the view's index, which
    // AddAccessor takes. The bytes are copied in the host's order, while glTF expects
    // little-endian data. T must be a plain type without padding, since its memory is written
    // unchanged.
    template <typename T> int AddView(const std::vector<T>& values, int target)
    {
        // The padding belongs to no view: after 6 bytes of data, two zeros are added and the next
        // view starts at 8. glTF requires an accessor to start at a multiple of its component
        // size, and 4 covers floats and 32-bit indices.
        while (bytes.size() % 4)
            bytes.push_back(0);
        const size_t offset = bytes.size();
        const size_t length = values.size() * sizeof(T);
        bytes.resize(offset + length);
        if (length)
            std::memcpy(bytes.data() + offset, values.data(), length);
        Json view = Json::Object();
        view.Set("buffer", Json::Int(0));
        view.Set("byteOffset", Json::Int(static_cast<int64_t>(offset)));
        view.Set("byteLength", Json::Int(static_cast<int64_t>(length)));
        // A target of 0 leaves the property out. Inverse bind matrices and animation keys use
        // this, being neither vertex attributes nor indices.
        if (target)
            view.Set("target", Json::Int(target));
        views.Push(std::move(view));
        // The count mirrors the length of the JSON array, so each push must go with exactly one
        // increment or the later indices point at the wrong view.
        return viewCount++;
    }

    // Describes a whole view as count elements of the given type. The count is in elements, not
    // floats: 24 vertices give 24 for VEC3, although the view holds 72 floats. No byte offset is
    // written, so reading starts at the beginning of the view. Bounds are written only when both
    // are passed; glTF demands them for POSITION and for animation input times.
    int AddAccessor(int view, int componentType, size_t count, const char* type,
                    const std::vector<float>* min = nullptr, const std::vector<float>* max = nullptr)
    {
        Json a = Json::Object();
        a.Set("bufferView", Json::Int(view));
        a.Set("componentType", Json::Int(componentType));
        a.Set("count", Json::Int(static_cast<int64_t>(count)));
        a.Set("type", Json::Str(type));
        if (min && max) {
            a.Set("min", Json::FloatArray(*min));
            a.Set("max", Json::FloatArray(*max));
        }
        accessors.Push(std::move(a));
        return accessorCount++;
    }

    std::vector<uint8_t> bytes;
    Json views = Json::Array();
    Json accessors = Json::Array();

private:
    int viewCount = 0;
    int accessorCount = 0;
};

// Lays the vectors out as x, y, z, x, y, z and narrows them to float, the precision stored in the
// file.
std::vector<float> Flatten3(const std::vector<Vec3>& v)
{
    std::vector<float> out;
    out.reserve(v.size() * 3);
    for (const Vec3& p : v)
        out.insert(out.end(), {float(p.x), float(p.y), float(p.z)});
    return out;
}

// The message is built before the call, even when the condition holds, so its expression must be
// valid in both cases.
void Require(bool condition, const std::string& what)
{
    if (!condition)
        throw std::invalid_argument(what);
}

} // namespace

// Builds T * R * S: a point is scaled first, then rotated, then moved. The quaternion is used as
// given, so it must have unit length for the 3x3 part to be a pure rotation. For a quarter turn
// about z, q = (0, 0, 0.7071, 0.7071), the first column becomes (0, 1, 0), so the x axis turns
// onto y.
std::array<double, 16> ComposeTrs(Vec3 t, const std::array<double, 4>& q, Vec3 s)
{
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    const double r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                            {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                            {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
    const double sc[3] = {s.x, s.y, s.z};
    std::array<double, 16> m = Identity();
    // Each column is multiplied by its own scale factor, which places the scale before the
    // rotation. Scaling rows instead would stretch along the parent's axes.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            At(m, row, col) = r[row][col] * sc[col];
    At(m, 0, 3) = t.x;
    At(m, 1, 3) = t.y;
    At(m, 2, 3) = t.z;
    return m;
}

// Returns a * b, so applied to a column vector b acts first. The result is a separate matrix,
// which lets GlobalMatrix assign it back to one of the operands.
std::array<double, 16> MultiplyMatrices(const std::array<double, 16>& a, const std::array<double, 16>& b)
{
    std::array<double, 16> m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += At(a, r, k) * At(b, k, c);
            At(m, r, c) = sum;
        }
    return m;
}

std::array<double, 16> InvertMatrix(const std::array<double, 16>& m)
{
    // Gauss-Jordan with partial pivoting on [m | I].
    double a[4][8];
    // The left half holds m and the right half the identity. The row operations that turn the left
    // half into the identity turn the right half into the inverse.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            a[r][c] = c < 4 ? At(m, r, c) : (c - 4 == r ? 1 : 0);
    for (int col = 0; col < 4; ++col) {
        // Taking the row with the largest entry in this column limits rounding error and copes
        // with a zero on the diagonal, as a quarter turn produces. Rows above col are already
        // finished and must not be picked.
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        // A joint whose own or inherited scale is 0 on an axis has no inverse. It ends here with
        // an exception instead of a division by zero.
        Require(std::fabs(a[pivot][col]) > 1e-300, "singular joint transform");
        for (int c = 0; c < 8; ++c)
            std::swap(a[col][c], a[pivot][c]);
        // The divisor is copied first because the loop overwrites a[col][col] with 1 on its way.
        // The factor f below is copied for the same reason.
        const double d = a[col][col];
        for (int c = 0; c < 8; ++c)
            a[col][c] /= d;
        // Rows above the pivot are cleared as well as those below, so no back substitution is
        // needed afterwards.
        for (int r = 0; r < 4; ++r) {
            if (r == col)
                continue;
            const double f = a[r][col];
            for (int c = 0; c < 8; ++c)
                a[r][c] -= f * a[col][c];
        }
    }
    std::array<double, 16> inv{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            At(inv, r, c) = a[r][c + 4];
    return inv;
}

GltfDocument::GltfDocument(std::string name) : sceneName(std::move(name)) {}

// Materials are identified by name alone. A second call with a known name returns the existing
// index and ignores the colour and roughness passed with it.
int GltfDocument::Material(const std::string& name, std::array<float, 4> baseColor, float roughness)
{
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i].name == name)
            return static_cast<int>(i);
    materials.push_back({name, baseColor, roughness});
    return static_cast<int>(materials.size() - 1);
}

// The parent must have been added before its child; an index beyond the list makes at() throw
// std::out_of_range. The link is stored on both sides: GlobalMatrix climbs through parent, while
// Write emits children.
int GltfDocument::AddNode(const std::string& name, int parent, Vec3 translation)
{
    GltfNode node;
    node.name = name;
    node.translation = translation;
    node.parent = parent;
    nodes.push_back(node);
    const int index = static_cast<int>(nodes.size() - 1);
    if (parent < 0)
        roots.push_back(index);
    else
        nodes.at(static_cast<size_t>(parent)).children.push_back(index);
    return index;
}

// Each call adds a mesh of its own, so nodes made here share no geometry. The material index is
// not checked until Validate.
int GltfDocument::AddMeshNode(const std::string& nodeName, int parent, const std::string& meshName,
                              Mesh geometry, int material)
{
    meshes.push_back({meshName, std::move(geometry), material});
    const int node = AddNode(nodeName, parent);
    // The node is reached by index because AddNode may have moved the vector's storage.
    nodes[static_cast<size_t>(node)].mesh = static_cast<int>(meshes.size() - 1);
    return node;
}

// The order of the joints matters: the joint numbers in a mesh's skin weights are positions in
// this list, not node indices. A negative skeleton leaves that property out of the output.
int GltfDocument::AddSkin(const std::string& name, std::vector<int> joints, int skeleton)
{
    skins.push_back({name, std::move(joints), skeleton});
    return static_cast<int>(skins.size() - 1);
}

// The reference points into the vector, so it holds only until the next AddAnimation. Fill in the
// channels before adding another animation.
GltfAnimation& GltfDocument::AddAnimation(const std::string& name)
{
    animations.push_back({name, {}});
    return animations.back();
}

std::array<double, 16> GltfDocument::GlobalMatrix(int node) const
{
    // Climbs from the node to its root, putting each parent's matrix on the left: for root A,
    // child B and node C the result is A * B * C. Animation keys play no part.
    std::array<double, 16> m = Identity();
    for (int n = node; n >= 0; n = nodes.at(static_cast<size_t>(n)).parent) {
        const GltfNode& g = nodes[static_cast<size_t>(n)];
        m = MultiplyMatrices(ComposeTrs(g.translation, g.rotation, g.scale), m);
    }
    return m;
}

// Later checks lean on earlier ones: an index is compared with its list before it is used as a
// subscript. For a node's mesh and skin a negative index means none and passes.
void GltfDocument::Validate() const
{
    const int nodeCount = static_cast<int>(nodes.size());
    for (const GltfNode& n : nodes) {
        Require(!n.name.empty(), "a node has no name");
        Require(n.mesh < static_cast<int>(meshes.size()), "node " + n.name + " names a missing mesh");
        Require(n.skin < static_cast<int>(skins.size()), "node " + n.name + " names a missing skin");
        if (n.mesh >= 0) {
            const GltfMesh& m = meshes[static_cast<size_t>(n.mesh)];
            // Works in both directions: a skin needs weights in the mesh, and a mesh with weights
            // needs a skin on the node that holds it.
            Require(m.geometry.IsSkinned() == (n.skin >= 0),
                    "node " + n.name + ": skin and skinned mesh must go together");
            if (n.skin >= 0) {
                const size_t joints = skins[static_cast<size_t>(n.skin)].joints.size();
                for (const SkinWeights& w : m.geometry.skin) {
                    double sum = 0;
                    for (int k = 0; k < 4; ++k) {
                        Require(w.weights[k] >= 0, "mesh " + m.name + " has a negative weight");
                        // An influence with weight 0 may carry any joint number, so vertices with
                        // fewer than four joints need no valid filler in the unused slots.
                        Require(w.weights[k] == 0 || w.joints[k] < joints,
                                "mesh " + m.name + " names a missing joint");
                        sum += w.weights[k];
                    }
                    Require(std::fabs(sum - 1) < 1e-6,
                            "mesh " + m.name + " has weights that do not sum to 1");
                }
            }
        }
    }
    for (const GltfMesh& m : meshes) {
        Require(!m.name.empty(), "a mesh has no name");
        // Every mesh needs a material, so the default of -1 in GltfMesh does not pass.
        Require(m.material >= 0 && m.material < static_cast<int>(materials.size()),
                "mesh " + m.name + " has no material");
        const Mesh& g = m.geometry;
        Require(!g.positions.empty(), "mesh " + m.name + " is empty");
        // Write gives all attributes of a mesh the same vertex count, so the arrays must match in
        // length or an accessor would claim elements its view does not hold.
        Require(g.normals.size() == g.positions.size() && g.uvs.size() == g.positions.size(),
                "mesh " + m.name + " lacks normals or texture coordinates");
        Require(g.skin.empty() || g.skin.size() == g.positions.size(),
                "mesh " + m.name + " has partial skin weights");
        Require(g.indices.size() % 3 == 0 && !g.indices.empty(),
                "mesh " + m.name + " has no whole triangles");
        for (uint32_t i : g.indices)
            Require(i < g.positions.size(), "mesh " + m.name + " has an index out of range");
    }
    for (const GltfMaterial& m : materials)
        Require(!m.name.empty(), "a material has no name");
    for (const GltfSkin& s : skins) {
        Require(!s.name.empty() && !s.joints.empty(), "a skin has no name or no joints");
        for (int j : s.joints)
            Require(j >= 0 && j < nodeCount, "skin " + s.name + " names a missing joint");
    }
    for (const GltfAnimation& a : animations) {
        Require(!a.name.empty(), "an animation has no name");
        for (const GltfChannel& c : a.channels) {
            Require(c.node >= 0 && c.node < nodeCount, "animation " + a.name + " targets a missing node");
            Require(!c.times.empty() && c.times.size() == c.values.size(),
                    "animation " + a.name + " has mismatched keys");
            // Times must strictly increase; two keys at the same time are rejected. Write relies
            // on this when it takes the first and last keys as the time range.
            for (size_t k = 1; k < c.times.size(); ++k)
                Require(c.times[k] > c.times[k - 1], "animation " + a.name + " has key times out of order");
        }
    }
}

std::string GltfDocument::Write() const
{
    Validate();
    BufferBuilder buffer;

    Json meshArray = Json::Array();
    for (const GltfMesh& m : meshes) {
        const Mesh& g = m.geometry;
        Json attributes = Json::Object();
        const std::vector<float> pos = Flatten3(g.positions);
        // The bounds start from the first vertex, not from zero, which would pull the origin into
        // the box. Validate has made sure there is one. For (1, 2, 3) and (-1, 5, 0) they end as
        // (-1, 2, 0) and (1, 5, 3). Working on the narrowed floats keeps them equal to the stored
        // extremes.
        std::vector<float> lo(pos.begin(), pos.begin() + 3), hi = lo;
        for (size_t i = 0; i < pos.size(); ++i) {
            lo[i % 3] = std::min(lo[i % 3], pos[i]);
            hi[i % 3] = std::max(hi[i % 3], pos[i]);
        }
        attributes.Set("POSITION", Json::Int(buffer.AddAccessor(buffer.AddView(pos, kArrayBuffer), kFloat,
                                                                g.VertexCount(), "VEC3", &lo, &hi)));
        std::vector<float> normals;
        for (const Vec3& n : g.normals) {
            // Normals are brought to unit length here, as glTF requires, so generators may supply
            // them at other lengths.
            const Vec3 u = Normalized(n);
            normals.insert(normals.end(), {float(u.x), float(u.y), float(u.z)});
        }
        attributes.Set("NORMAL", Json::Int(buffer.AddAccessor(buffer.AddView(normals, kArrayBuffer), kFloat,
                                                              g.VertexCount(), "VEC3")));
        std::vector<float> uvs;
        for (const Vec2& t : g.uvs)
            uvs.insert(uvs.end(), {float(t.x), float(t.y)});
        attributes.Set("TEXCOORD_0", Json::Int(buffer.AddAccessor(buffer.AddView(uvs, kArrayBuffer), kFloat,
                                                                  g.VertexCount(), "VEC2")));
        if (g.IsSkinned()) {
            std::vector<uint16_t> joints;
            std::vector<float> weights;
            for (const SkinWeights& w : g.skin) {
                joints.insert(joints.end(), w.joints.begin(), w.joints.end());
                weights.insert(weights.end(), w.weights.begin(), w.weights.end());
            }
            attributes.Set("JOINTS_0",
                           Json::Int(buffer.AddAccessor(buffer.AddView(joints, kArrayBuffer), kUnsignedShort,
                                                        g.VertexCount(), "VEC4")));
            attributes.Set("WEIGHTS_0", Json::Int(buffer.AddAccessor(buffer.AddView(weights, kArrayBuffer),
                                                                     kFloat, g.VertexCount(), "VEC4")));
        }
        Json primitive = Json::Object();
        primitive.Set("attributes", std::move(attributes));
        primitive.Set("indices", Json::Int(buffer.AddAccessor(buffer.AddView(g.indices, kElementArrayBuffer),
                                                              kUnsignedInt, g.indices.size(), "SCALAR")));
        primitive.Set("material", Json::Int(m.material));
        // Mode 4 is a plain triangle list, which is why Validate wants the index count to be a
        // multiple of three.
        primitive.Set("mode", Json::Int(4));
        Json primitives = Json::Array();
        primitives.Push(std::move(primitive));
        Json mesh = Json::Object();
        mesh.Set("name", Json::Str(m.name));
        mesh.Set("primitives", std::move(primitives));
        meshArray.Push(std::move(mesh));
    }

    Json skinArray = Json::Array();
    for (const GltfSkin& s : skins) {
        // One inverse per joint, in the order of the joint list, since glTF pairs the two by
        // position. It takes a vertex from scene space into the joint's rest space. The values are
        // already column-major, so they are copied straight through.
        std::vector<float> matrices;
        for (int j : s.joints) {
            const std::array<double, 16> inv = InvertMatrix(GlobalMatrix(j));
            for (double v : inv)
                matrices.push_back(std::fabs(v) < 1e-12 ? 0.0f : float(v));
        }
        Json skin = Json::Object();
        skin.Set("name", Json::Str(s.name));
        skin.Set("inverseBindMatrices",
                 Json::Int(buffer.AddAccessor(buffer.AddView(matrices, 0), kFloat, s.joints.size(), "MAT4")));
        if (s.skeleton >= 0)
            skin.Set("skeleton", Json::Int(s.skeleton));
        std::vector<int64_t> joints(s.joints.begin(), s.joints.end());
        skin.Set("joints", Json::IntArray(joints));
        skinArray.Push(std::move(skin));
    }

    Json animationArray = Json::Array();
    for (const GltfAnimation& a : animations) {
        Json channels = Json::Array();
        Json samplers = Json::Array();
        // Each channel gets a sampler of its own, so channel and sampler numbers run in step. The
        // count restarts for each animation because sampler indices are local to it.
        int sampler = 0;
        for (const GltfChannel& c : a.channels) {
            std::vector<float> times;
            for (double t : c.times)
                times.push_back(float(t));
            const std::vector<float> tmin{times.front()}, tmax{times.back()};
            const int input =
                buffer.AddAccessor(buffer.AddView(times, 0), kFloat, times.size(), "SCALAR", &tmin, &tmax);
            const bool rotation = c.path == AnimationPath::Rotation;
            std::vector<float> values;
            // Keys are stored with four numbers whatever the property; the fourth is dropped for
            // translation and scale to match the VEC3 accessor.
            for (const std::array<double, 4>& v : c.values)
                for (int k = 0; k < (rotation ? 4 : 3); ++k)
                    values.push_back(float(v[static_cast<size_t>(k)]));
            const int output = buffer.AddAccessor(buffer.AddView(values, 0), kFloat, c.values.size(),
                                                  rotation ? "VEC4" : "VEC3");
            Json s = Json::Object();
            s.Set("input", Json::Int(input));
            s.Set("output", Json::Int(output));
            s.Set("interpolation", Json::Str("LINEAR"));
            samplers.Push(std::move(s));
            Json target = Json::Object();
            target.Set("node", Json::Int(c.node));
            target.Set("path", Json::Str(c.path == AnimationPath::Translation ? "translation"
                                         : rotation                           ? "rotation"
                                                                              : "scale"));
            Json channel = Json::Object();
            channel.Set("sampler", Json::Int(sampler++));
            channel.Set("target", std::move(target));
            channels.Push(std::move(channel));
        }
        Json animation = Json::Object();
        animation.Set("name", Json::Str(a.name));
        animation.Set("channels", std::move(channels));
        animation.Set("samplers", std::move(samplers));
        animationArray.Push(std::move(animation));
    }

    Json nodeArray = Json::Array();
    for (const GltfNode& n : nodes) {
        Json node = Json::Object();
        node.Set("name", Json::Str(n.name));
        // glTF does not allow an empty children array, so leaf nodes omit it.
        if (!n.children.empty())
            node.Set("children", Json::IntArray(std::vector<int64_t>(n.children.begin(), n.children.end())));
        if (n.mesh >= 0)
            node.Set("mesh", Json::Int(n.mesh));
        if (n.skin >= 0)
            node.Set("skin", Json::Int(n.skin));
        // Translation, rotation and scale are written only when they differ from glTF's defaults,
        // which readers fill in themselves.
        if (n.translation.x != 0 || n.translation.y != 0 || n.translation.z != 0)
            node.Set("translation", Json::FloatArray({float(n.translation.x), float(n.translation.y),
                                                      float(n.translation.z)}));
        if (n.rotation != std::array<double, 4>{0, 0, 0, 1})
            node.Set("rotation", Json::FloatArray({float(n.rotation[0]), float(n.rotation[1]),
                                                   float(n.rotation[2]), float(n.rotation[3])}));
        if (n.scale.x != 1 || n.scale.y != 1 || n.scale.z != 1)
            node.Set("scale", Json::FloatArray({float(n.scale.x), float(n.scale.y), float(n.scale.z)}));
        nodeArray.Push(std::move(node));
    }

    Json materialArray = Json::Array();
    for (const GltfMaterial& m : materials) {
        Json pbr = Json::Object();
        pbr.Set("baseColorFactor",
                Json::FloatArray({m.baseColor[0], m.baseColor[1], m.baseColor[2], m.baseColor[3]}));
        // Written even though it is zero, because glTF's default is 1 and would make every surface
        // metallic.
        pbr.Set("metallicFactor", Json::Float(0));
        pbr.Set("roughnessFactor", Json::Float(m.roughness));
        Json material = Json::Object();
        material.Set("name", Json::Str(m.name));
        material.Set("pbrMetallicRoughness", std::move(pbr));
        // Without this the mode defaults to OPAQUE and readers ignore the alpha, so a glass colour
        // with alpha 0.2 would look solid.
        if (m.baseColor[3] < 1)
            material.Set("alphaMode", Json::Str("BLEND"));
        materialArray.Push(std::move(material));
    }

    Json doc = Json::Object();
    Json asset = Json::Object();
    asset.Set("version", Json::Str("2.0"));
    asset.Set("generator", Json::Str("cartana-modelgen"));
    doc.Set("asset", std::move(asset));
    doc.Set("scene", Json::Int(0));
    Json scene = Json::Object();
    scene.Set("name", Json::Str(sceneName));
    scene.Set("nodes", Json::IntArray(std::vector<int64_t>(roots.begin(), roots.end())));
    Json scenes = Json::Array();
    scenes.Push(std::move(scene));
    doc.Set("scenes", std::move(scenes));
    doc.Set("nodes", std::move(nodeArray));
    doc.Set("meshes", std::move(meshArray));
    doc.Set("materials", std::move(materialArray));
    if (!skins.empty())
        doc.Set("skins", std::move(skinArray));
    if (!animations.empty())
        doc.Set("animations", std::move(animationArray));
    // The builder's JSON arrays are moved out here, so every view and accessor must have been
    // added by this point. Its bytes stay in place for the buffer entry below.
    doc.Set("accessors", std::move(buffer.accessors));
    doc.Set("bufferViews", std::move(buffer.views));
    Json buf = Json::Object();
    // This is the length of the decoded data, not of the longer base64 text.
    buf.Set("byteLength", Json::Int(static_cast<int64_t>(buffer.bytes.size())));
    buf.Set("uri", Json::Str("data:application/octet-stream;base64," + Base64Encode(buffer.bytes)));
    Json buffers = Json::Array();
    buffers.Push(std::move(buf));
    doc.Set("buffers", std::move(buffers));
    return doc.Write();
}

} // namespace modelgen
