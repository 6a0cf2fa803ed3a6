/*
 * Turns the bytes of a model file into a self-contained ModelData by way of Assimp.
 * ImportModelHere has the bytes checked and prepared, gives Assimp a file system confined to the
 * model's folder, and passes the resulting scene to Extractor. Extractor walks the node tree
 * first, because parts, bones and animation tracks refer to nodes by the index given there, then
 * copies out meshes, the first animation and the materials. Data with no usable substitute raises
 * InvalidModel, which ends as an error message and an empty result; lesser flaws are replaced or
 * left out.
 */
#include "gltf_preflight.h"
#include "model_data.h"
#include "tangent_frame.h"

#include <assimp/IOSystem.hpp>
#include <assimp/Importer.hpp>
#include <assimp/MemoryIOWrapper.h>
#include <assimp/config.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

namespace {

// Geometry and node names the generators look for must survive: no pre-transforming, graph
// optimising or de-boning. Normals are generated only where the file has none.
constexpr unsigned kImportFlags = aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                  aiProcess_LimitBoneWeights | aiProcess_ValidateDataStructure |
                                  aiProcess_GenSmoothNormals;

// Thrown by Extractor to give up on the whole model; ImportModelHere catches it and hands the
// message to its caller. It has no base class, so the handler for std::exception does not cover
// it.
struct InvalidModel
{
    QString message;
};

bool Finite(const aiVector3D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const aiMatrix4x4& m)
{
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned j = 0; j < 4; ++j)
            if (!std::isfinite(m[i][j]))
                return false;
    return true;
}

// Node, bone and channel names all pass through here before they are compared, so look-ups in
// byName match like with like.
QString Name(const aiString& s)
{
    return QString::fromUtf8(s.C_Str(), static_cast<int>(s.length));
}

// Scales v to length 1, or gives the fallback as it stands when v is not finite or too short to
// have a direction. The length test also keeps a zero vector from being divided by zero.
aiVector3D UnitOr(const aiVector3D& v, const aiVector3D& fallback)
{
    const float l = v.Length();
    return Finite(v) && l > 1e-20f ? v / l : fallback;
}

// Files beside the model that an importer asks for (an OBJ file's ".mtl", a glTF file's
// buffers). They are read only from the model's folder and below it: a name that is absolute,
// climbs out through "..", or leads out through a link is not found, and so is every name when
// there is no folder. Asking is noted either way.
class SideFiles : public Assimp::IOSystem
{
public:
    // The flag is held by reference and written from const methods, so the caller's variable must
    // outlive this object and the importer that owns it.
    SideFiles(const QString& folder, bool& asked) : folder(folder), asked(asked) {}

    bool Exists(const char* name) const override
    {
        asked = true;
        return !Resolve(name).isEmpty();
    }

    char getOsSeparator() const override { return '/'; }

    Assimp::IOStream* Open(const char* name, const char* mode) override
    {
        asked = true;
        // Reading is the one thing offered: "r" and "rb" pass, while "wb", "a" and "r+" are
        // refused before the disk is touched.
        if (!mode || std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+'))
            return nullptr;
        const QString path = Resolve(name);
        if (path.isEmpty())
            return nullptr;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        const QByteArray bytes = file.readAll();
        // A short read, or a file that changed size meanwhile, counts as not found, so an importer
        // does not get a cut file.
        if (bytes.size() != file.size())
            return nullptr;
        // The stream needs a buffer of its own, since `bytes` goes when this method returns. The
        // `true` passed below makes the stream the owner, which frees it with delete[], hence the
        // array new. The extra byte is not part of the length the stream reports.
        auto* copy = new uint8_t[size_t(bytes.size()) + 1];
        std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
        return new Assimp::MemoryIOStream(copy, size_t(bytes.size()), true);
    }

    // Ends the life of a stream made by Open, and with it the copied bytes that the stream owns.
    void Close(Assimp::IOStream* stream) override { delete stream; }

private:
    // 1 GiB. Open reads a file whole into memory, so Resolve applies this limit before it is
    // opened.
    static constexpr qint64 kMaxSideFileBytes = qint64(1) << 30;

    // Turns a name from the model into the real path of a readable candidate, or an empty string
    // for a refusal. Both Exists and Open go through it, so they apply the same rules.
    QString Resolve(const char* name) const
    {
        if (folder.isEmpty() || !name || !*name)
            return QString();
        // Models written on Windows may use backslashes; they must become slashes before the
        // checks below, which look for "/" alone.
        QString relative = QString::fromUtf8(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (QDir::isAbsolutePath(relative))
            return QString();
        // Cleaning comes before the test for "..", because a climb can hide in the middle:
        // "a/../../b" becomes "../b" and is refused, while "a/../b" becomes "b" and may pass.
        relative = QDir::cleanPath(relative);
        if (relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")))
            return QString();
        // Links are resolved on both sides, so the comparison below is between real places. The
        // slash added to the base matters: without it "/models/carpet/x" would count as lying
        // inside "/models/car". An entry that does not exist has an empty canonical path and is
        // refused as well.
        const QString base = QFileInfo(folder).canonicalFilePath();
        const QFileInfo file(QDir(base).filePath(relative));
        const QString real = file.canonicalFilePath();
        if (base.isEmpty() || real.isEmpty() || !real.startsWith(base + QLatin1Char('/')))
            return QString();
        const QFileInfo target(real);
        if (!target.isFile() || target.size() > kMaxSideFileBytes)
            return QString();
        return real;
    }

    QString folder;
    bool& asked;
};

// Alpha is not tested, because CopyColour takes just the three colour channels.
bool Finite(const aiColor4D& c)
{
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b);
}

// Callers test with Finite first, since std::clamp would let a NaN through. (1.5, 0.5, -0.2) is
// stored as (1, 0.5, 0).
void CopyColour(const aiColor4D& c, float out[3])
{
    out[0] = std::clamp(c.r, 0.0f, 1.0f);
    out[1] = std::clamp(c.g, 0.0f, 1.0f);
    out[2] = std::clamp(c.b, 0.0f, 1.0f);
}

// Copies one Assimp scene into a new ModelData. It borrows the scene, which must stay alive during
// Run, and its look-up tables and picture budget belong to one run, so use a fresh object for each
// scene.
class Extractor
{
public:
    explicit Extractor(const aiScene& scene) : scene(scene) {}

    std::shared_ptr<ModelData> Run()
    {
        auto model = std::make_shared<ModelData>();
        // Has to come first: it fills treeNodes and byName, which the steps below depend on.
        CollectNodes(*model);
        // Parts follow the node tree and not the file's mesh list. A mesh named by two nodes gives
        // two parts, each placed by its own node, and a mesh that no node names is left out.
        for (size_t i = 0; i < treeNodes.size(); ++i) {
            const aiNode* node = treeNodes[i];
            for (unsigned m = 0; m < node->mNumMeshes; ++m) {
                if (node->mMeshes[m] >= scene.mNumMeshes)
                    throw InvalidModel{"a node names a mesh the file does not hold"};
                model->parts.push_back(
                    ExtractPart(*scene.mMeshes[node->mMeshes[m]], static_cast<int>(i), *model));
            }
        }
        if (model->parts.empty())
            throw InvalidModel{"the model holds no mesh"};
        if (scene.mNumAnimations > 0)
            ExtractAnimation(*scene.mAnimations[0], *model);
        // Materials are kept in file order with none skipped, so the materialIndex stored in a
        // part is also the index into model.materials.
        for (unsigned m = 0; m < scene.mNumMaterials; ++m)
            model->materials.push_back(ExtractMaterial(*scene.mMaterials[m], *model));
        return model;
    }

private:
    // Flattens the tree with an explicit stack, so a deep tree cannot exhaust the call stack.
    // treeNodes and model.nodes grow together, and one index serves both. A parent gets a lower
    // index than its children, which GlobalTransforms relies on to finish in one pass.
    void CollectNodes(ModelData& model)
    {
        // Parents first, children in file order; the first node of a name wins look-ups by
        // name, as Assimp's own search does.
        std::vector<std::pair<const aiNode*, int>> stack{{scene.mRootNode, -1}};
        while (!stack.empty()) {
            const auto [node, parent] = stack.back();
            stack.pop_back();
            if (!Finite(node->mTransformation))
                throw InvalidModel{"a node has an invalid transform"};
            const int index = static_cast<int>(model.nodes.size());
            model.nodes.push_back({Name(node->mName), parent, node->mTransformation});
            treeNodes.push_back(node);
            if (!byName.contains(model.nodes.back().name))
                byName.insert(model.nodes.back().name, index);
            // Pushed last to first, so that the first child is popped first. For a root with
            // children A and B, where A has a child C, the indices come out as root 0, A 1, C 2, B
            // 3.
            for (unsigned c = node->mNumChildren; c-- > 0;)
                stack.emplace_back(node->mChildren[c], index);
        }
    }

    // Copies one mesh as placed by one node. Vertex arrays all have `count` entries, whatever the
    // file lacks, so later code can index them alike. Positions stay in the mesh's own space;
    // PosePart applies the node or bone matrices.
    ModelPart ExtractPart(const aiMesh& mesh, int node, const ModelData& model)
    {
        ModelPart part;
        part.node = node;
        part.name = model.nodes[static_cast<size_t>(node)].name;
        if (mesh.mMaterialIndex < scene.mNumMaterials) {
            aiString name;
            if (scene.mMaterials[mesh.mMaterialIndex]->Get(AI_MATKEY_NAME, name) == AI_SUCCESS)
                part.material = Name(name);
            part.materialIndex = static_cast<int>(mesh.mMaterialIndex);
        }
        const unsigned count = mesh.mNumVertices;
        part.positions.resize(count);
        part.normals.resize(count);
        part.u.assign(count, 0.0f);
        part.v.assign(count, 0.0f);
        for (unsigned i = 0; i < count; ++i) {
            // A position has no sensible substitute, so a bad one ends the import, whereas normals
            // and texture coordinates fall back to fixed values.
            if (!Finite(mesh.mVertices[i]))
                throw InvalidModel{"a mesh has invalid vertex positions"};
            part.positions[i] = mesh.mVertices[i];
            // Points and lines get no normal from Assimp; any unit vector serves them.
            part.normals[i] =
                mesh.mNormals ? UnitOr(mesh.mNormals[i], aiVector3D(0, 0, 1)) : aiVector3D(0, 0, 1);
            if (mesh.mTextureCoords[0]) {
                // Assimp puts v = 0 at the bottom of a picture; the system at the top.
                const aiVector3D& t = mesh.mTextureCoords[0][i];
                // Just the first texture coordinate set is kept. A file value of (0.25, 0.25) is
                // stored as u = 0.25, v = 0.75.
                part.u[i] = std::isfinite(t.x) ? t.x : 0.0f;
                part.v[i] = std::isfinite(t.y) ? 1.0f - t.y : 0.0f;
            }
        }
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            if (face.mNumIndices != 3)
                continue; // points and lines
            // A triangle that points past the vertices is dropped whole, so the indices stay in
            // groups of three and within the arrays that ComputeTangentFrame is given next.
            if (face.mIndices[0] >= count || face.mIndices[1] >= count || face.mIndices[2] >= count)
                continue;
            part.indices.insert(part.indices.end(), {face.mIndices[0], face.mIndices[1], face.mIndices[2]});
        }
        // Must follow the face loop, because the computed frame is built from the triangles as
        // well as the vertices.
        ExtractTangents(mesh, part);
        ExtractBones(mesh, part);
        return part;
    }

    // Computes a frame for the whole part first, then overrides it vertex by vertex with the
    // file's. The computed one thus remains wherever the file's vector is zero or not finite.
    static void ExtractTangents(const aiMesh& mesh, ModelPart& part)
    {
        ComputeTangentFrame(part.positions, part.normals, part.u, part.v, part.indices, part.tangents,
                            part.binormals);
        if (!mesh.mTangents || !mesh.mBitangents)
            return;
        // The file's own frame, where usable; its bitangent follows Assimp's v, which runs the
        // other way.
        for (size_t i = 0; i < part.positions.size(); ++i) {
            part.tangents[i] = UnitOr(mesh.mTangents[i], part.tangents[i]);
            // Negated because ExtractPart stored 1 - v: the direction in which v grows is
            // reversed, while the tangent, which follows u, keeps its sign.
            part.binormals[i] = UnitOr(-mesh.mBitangents[i], part.binormals[i]);
        }
    }

    // Turns Assimp's lists of vertices per bone into lists of bones per vertex, the order in which
    // PosePart needs them. A mesh without bones leaves the arrays empty.
    void ExtractBones(const aiMesh& mesh, ModelPart& part)
    {
        if (mesh.mNumBones == 0)
            return;
        const unsigned count = mesh.mNumVertices;
        std::vector<std::vector<ModelInfluence>> perVertex(count);
        for (unsigned b = 0; b < mesh.mNumBones; ++b) {
            const aiBone& bone = *mesh.mBones[b];
            const QString name = Name(bone.mName);
            const auto found = byName.constFind(name);
            // Bones are tied to nodes by name alone. One without a node could not be placed, so
            // the model is refused.
            if (found == byName.constEnd())
                throw InvalidModel{QString("the bone \"%1\" has no node").arg(name)};
            if (!Finite(bone.mOffsetMatrix))
                throw InvalidModel{QString("the bone \"%1\" has an invalid offset").arg(name)};
            // An influence names its bone by position in this part's own list, not by node index;
            // the node is reached through the bone entry.
            const quint32 index = static_cast<quint32>(part.bones.size());
            part.bones.push_back({found.value(), bone.mOffsetMatrix});
            for (unsigned w = 0; w < bone.mNumWeights; ++w) {
                const aiVertexWeight& weight = bone.mWeights[w];
                // Weights that are zero, negative, not finite or aimed past the last vertex are
                // dropped. The rest are stored as given, and PosePart divides them by their sum.
                if (weight.mVertexId < count && std::isfinite(weight.mWeight) && weight.mWeight > 0)
                    perVertex[weight.mVertexId].push_back({index, weight.mWeight});
            }
        }
        // The lists are laid end to end, with one start per vertex and a closing entry. Vertices
        // with 2, 0 and 1 influences give starts 0, 2, 2, 3, so vertex i owns the range from start
        // i up to start i + 1, and the last vertex needs no special case.
        part.influenceStart.reserve(count + 1);
        for (const std::vector<ModelInfluence>& list : perVertex) {
            part.influenceStart.push_back(static_cast<quint32>(part.influences.size()));
            part.influences.insert(part.influences.end(), list.begin(), list.end());
        }
        part.influenceStart.push_back(static_cast<quint32>(part.influences.size()));
    }

    // Properties are optional: the has... flags tell a value the file gave from a default. The
    // texture ends up either as an index into model.textures or as a path, never both.
    ModelMaterial ExtractMaterial(const aiMaterial& material, ModelData& model)
    {
        ModelMaterial out;
        aiString name;
        if (material.Get(AI_MATKEY_NAME, name) == AI_SUCCESS)
            out.name = Name(name);
        aiColor4D colour;
        if (material.Get(AI_MATKEY_COLOR_DIFFUSE, colour) == AI_SUCCESS && Finite(colour)) {
            out.hasDiffuse = true;
            CopyColour(colour, out.diffuse);
        }
        float value = 0;
        if (material.Get(AI_MATKEY_OPACITY, value) == AI_SUCCESS && std::isfinite(value)) {
            out.hasOpacity = true;
            out.opacity = std::clamp(value, 0.0f, 1.0f);
        }
        // glTF takes the colour's alpha for opacity only when the material blends; the importer
        // passes it on in every mode.
        aiString alphaMode;
        // A colour alpha of 0.3 under "OPAQUE" or "MASK" thus ends as opacity 1, and under "BLEND"
        // stays 0.3. Materials without this property fail the Get and keep the opacity read above.
        if (material.Get("$mat.gltf.alphaMode", 0, 0, alphaMode) == AI_SUCCESS &&
            std::strcmp(alphaMode.C_Str(), "BLEND") != 0)
            out.opacity = 1.0f;
        if (material.Get(AI_MATKEY_COLOR_SPECULAR, colour) == AI_SUCCESS && Finite(colour)) {
            out.hasSpecular = true;
            CopyColour(colour, out.specular);
        }
        // No exponent (0, as glTF's roughest surfaces give) means no highlight size to keep.
        if (material.Get(AI_MATKEY_SHININESS, value) == AI_SUCCESS && std::isfinite(value) && value > 0) {
            out.hasShininess = true;
            out.shininess = value;
        }
        if (material.Get(AI_MATKEY_SHININESS_STRENGTH, value) == AI_SUCCESS && std::isfinite(value) &&
            value >= 0) {
            out.hasShininessStrength = true;
            out.shininessStrength = value;
        }
        aiString path;
        // The diffuse picture is preferred and the base colour one is the second choice. Clearing
        // the path after a miss keeps a partial result from passing for a found name.
        for (aiTextureType type : {aiTextureType_DIFFUSE, aiTextureType_BASE_COLOR}) {
            if (material.GetTextureCount(type) > 0 && material.GetTexture(type, 0, &path) == AI_SUCCESS &&
                path.length > 0)
                break;
            path.Clear();
        }
        if (path.length == 0)
            return out;
        if (const aiTexture* texture = scene.GetEmbeddedTexture(path.C_Str()))
            out.texture = CarriedTexture(*texture, model);
        // A file's name, or a carried picture that was refused ("*n"): the host says which.
        if (out.texture < 0)
            out.texturePath = Name(path);
        return out;
    }

    // The index of the carried picture in `model`, copied once however many materials use it;
    // -1 for one too large or whose size does not match its data.
    int CarriedTexture(const aiTexture& texture, ModelData& model)
    {
        // Refusals are stored as -1 too, so a picture is examined and charged to the budget at
        // most once.
        const auto known = textureIndex.constFind(&texture);
        if (known != textureIndex.constEnd())
            return known.value();
        int index = -1;
        ModelTexture copy;
        // In Assimp a height of 0 marks a compressed picture, whose width is then its size in
        // bytes. Those bytes are copied as they are, and the width and height of the copy are not
        // set.
        if (texture.pcData && texture.mHeight == 0) {
            if (texture.mWidth > 0 && qint64(texture.mWidth) <= kMaxTextureBytes)
                copy.bytes = QByteArray(reinterpret_cast<const char*>(texture.pcData), int(texture.mWidth));
        } else if (texture.pcData && texture.mWidth > 0 && texture.mWidth <= kMaxTextureSide &&
                   texture.mHeight <= kMaxTextureSide &&
                   qint64(texture.mWidth) * texture.mHeight * 4 <= kMaxTextureBytes) {
            // Plain texels are written as B, G, R, A, four bytes each: a 2 by 3 picture takes 24
            // bytes. The products are formed in 64 bits, so the size test above cannot be passed
            // by a wrapped value.
            copy.width = texture.mWidth;
            copy.height = texture.mHeight;
            copy.bytes.resize(int(qint64(texture.mWidth) * texture.mHeight * 4));
            char* out = copy.bytes.data();
            for (qint64 i = 0; i < qint64(texture.mWidth) * texture.mHeight; ++i) {
                const aiTexel& t = texture.pcData[i];
                *out++ = char(t.b);
                *out++ = char(t.g);
                *out++ = char(t.r);
                *out++ = char(t.a);
            }
        }
        // Bounded as a whole too: the pipe to the host carries every picture at once.
        if (!copy.bytes.isEmpty() && carriedBytes + copy.bytes.size() <= kMaxCarriedBytes) {
            // Just accepted pictures are charged. With 200 MiB carried, one of 100 MiB is refused,
            // yet a later one of 50 MiB still fits under 256 MiB, if it meets its own limit.
            carriedBytes += copy.bytes.size();
            index = static_cast<int>(model.textures.size());
            model.textures.push_back(std::move(copy));
        }
        textureIndex.insert(&texture, index);
        return index;
    }

    // Copies the keys in order of time, which the binary search in Bracket needs. The sort is
    // stable, so keys with equal times keep their file order.
    template <typename Key> static std::vector<Key> Keys(const Key* keys, unsigned count)
    {
        std::vector<Key> out(keys, keys + count);
        std::stable_sort(out.begin(), out.end(),
                         [](const Key& a, const Key& b) { return a.mTime < b.mTime; });
        return out;
    }

    void ExtractAnimation(const aiAnimation& animation, ModelData& model)
    {
        double last = 0;
        for (unsigned c = 0; c < animation.mNumChannels; ++c) {
            const aiNodeAnim& channel = *animation.mChannels[c];
            const auto found = byName.constFind(Name(channel.mNodeName));
            if (found == byName.constEnd())
                continue; // a track of a node the file does not hold moves nothing
            ModelTrack track;
            track.node = found.value();
            track.positions = Keys(channel.mPositionKeys, channel.mNumPositionKeys);
            track.rotations = Keys(channel.mRotationKeys, channel.mNumRotationKeys);
            track.scalings = Keys(channel.mScalingKeys, channel.mNumScalingKeys);
            for (const aiVectorKey& k : track.positions)
                if (!std::isfinite(k.mTime) || !Finite(k.mValue))
                    throw InvalidModel{"the animation has invalid keys"};
            for (const aiVectorKey& k : track.scalings)
                if (!std::isfinite(k.mTime) || !Finite(k.mValue))
                    throw InvalidModel{"the animation has invalid keys"};
            for (const aiQuatKey& k : track.rotations) {
                const aiQuaternion& q = k.mValue;
                // A quaternion of four zeros is no rotation and cannot be normalised, so it is
                // refused along with values that are not finite.
                if (!std::isfinite(k.mTime) || !std::isfinite(q.x) || !std::isfinite(q.y) ||
                    !std::isfinite(q.z) || !std::isfinite(q.w) ||
                    (q.x == 0 && q.y == 0 && q.z == 0 && q.w == 0))
                    throw InvalidModel{"the animation has invalid keys"};
            }
            // The keys are sorted, so the last of each list is its latest. `last` gathers the
            // maximum over the tracks that are kept and replaces a missing or unusable duration:
            // position keys ending at 40 and rotation keys at 60 give 60.
            for (double t : {track.positions.empty() ? 0.0 : track.positions.back().mTime,
                             track.rotations.empty() ? 0.0 : track.rotations.back().mTime,
                             track.scalings.empty() ? 0.0 : track.scalings.back().mTime})
                last = std::max(last, t);
            model.animation.tracks.push_back(std::move(track));
        }
        // An animation whose channels all name unknown nodes leaves no track, and the model then
        // counts as not animated.
        model.animated = !model.animation.tracks.empty();
        model.animation.duration =
            std::isfinite(animation.mDuration) && animation.mDuration > 0 ? animation.mDuration : last;
    }

    // Borrowed from the importer; the pointers in treeNodes and the keys of textureIndex also
    // point into it.
    const aiScene& scene;
    std::vector<const aiNode*> treeNodes;
    QHash<QString, int> byName;
    QHash<const aiTexture*, int> textureIndex;
    static constexpr qint64 kMaxCarriedBytes = qint64(256) << 20;
    qint64 carriedBytes = 0;
};

} // namespace

// Does the import in the calling process, where ImportModel normally runs it in a child. Failures
// give an empty pointer and a message. `error` and `wantedOtherFiles` may be null.
std::shared_ptr<const ModelData> ImportModelHere(const QByteArray& bytes, QString* error,
                                                 const QString& folder, bool* wantedOtherFiles)
{
    bool askedForOtherFiles = false;
    // Its destructor writes the flag on each way out, so failures report it too. Being declared
    // after the flag, it is destroyed first, while the flag still exists.
    struct Report
    {
        bool& asked;
        bool* out;
        ~Report()
        {
            if (out)
                *out = asked;
        }
    } report{askedForOtherFiles, wantedOtherFiles};
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return std::shared_ptr<const ModelData>();
    };
    if (bytes.isEmpty())
        return fail("the model file is empty");
    QString problem;
    ImporterInput input;
    // Runs ahead of Assimp, so a file it refuses is not parsed. From here on the prepared bytes in
    // `input` are used, not the original ones.
    if (!PrepareGltf(bytes, input, &problem))
        return fail(problem);
    try {
        Assimp::Importer importer;
        importer.SetIOHandler(new SideFiles(folder, askedForOtherFiles)); // the importer owns it
        // Keeps Assimp from adding helper nodes for FBX pivots to the tree.
        importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
        // Without this Assimp makes up a mesh for a file that holds just a skeleton, and the test
        // for an empty scene below would not catch it.
        importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
        // Applies where normals are generated: faces that meet at more than 80 degrees keep a hard
        // edge.
        importer.SetPropertyFloat(AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, 80.0f);
        // The importer is chosen from the content (the hint is empty but for binary glTF).
        const aiScene* scene = importer.ReadFileFromMemory(
            input.bytes.constData(), static_cast<size_t>(input.bytes.size()), kImportFlags, input.hint);
        if (!scene)
            return fail(
                QString("the model cannot be read (%1)").arg(QString::fromUtf8(importer.GetErrorString())));
        if (!scene->mRootNode || scene->mNumMeshes == 0)
            return fail("the model holds no mesh");
        // The scene dies with the importer at the end of this block, so Run must have copied
        // whatever the model needs.
        std::shared_ptr<ModelData> model = Extractor(*scene).Run();
        // Stored in the model as well, because that is how the flag gets back from a child process
        // when the import succeeds.
        model->wantedOtherFiles = askedForOtherFiles;
        return model;
    } catch (const InvalidModel& e) {
        return fail(e.message);
    } catch (const std::exception& e) {
        return fail(QString("the model cannot be read (%1)").arg(QString::fromUtf8(e.what())));
    }
}
