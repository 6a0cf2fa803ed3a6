#include "gltf_preflight.h"
#include "model_data.h"
#include "tangent_frame.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <QHash>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Geometry and node names the generators look for must survive: no pre-transforming, graph
// optimising or de-boning. Normals are generated only where the file has none.
constexpr unsigned kImportFlags = aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                  aiProcess_LimitBoneWeights | aiProcess_ValidateDataStructure |
                                  aiProcess_GenSmoothNormals;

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

QString Name(const aiString& s)
{
    return QString::fromUtf8(s.C_Str(), static_cast<int>(s.length));
}

aiVector3D UnitOr(const aiVector3D& v, const aiVector3D& fallback)
{
    const float l = v.Length();
    return Finite(v) && l > 1e-20f ? v / l : fallback;
}

class Extractor
{
public:
    explicit Extractor(const aiScene& scene) : scene(scene) {}

    std::shared_ptr<ModelData> Run()
    {
        auto model = std::make_shared<ModelData>();
        CollectNodes(*model);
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
        return model;
    }

private:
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
            for (unsigned c = node->mNumChildren; c-- > 0;)
                stack.emplace_back(node->mChildren[c], index);
        }
    }

    ModelPart ExtractPart(const aiMesh& mesh, int node, const ModelData& model)
    {
        ModelPart part;
        part.node = node;
        part.name = model.nodes[static_cast<size_t>(node)].name;
        if (mesh.mMaterialIndex < scene.mNumMaterials) {
            aiString name;
            if (scene.mMaterials[mesh.mMaterialIndex]->Get(AI_MATKEY_NAME, name) == AI_SUCCESS)
                part.material = Name(name);
        }
        const unsigned count = mesh.mNumVertices;
        part.positions.resize(count);
        part.normals.resize(count);
        part.u.assign(count, 0.0f);
        part.v.assign(count, 0.0f);
        for (unsigned i = 0; i < count; ++i) {
            if (!Finite(mesh.mVertices[i]))
                throw InvalidModel{"a mesh has invalid vertex positions"};
            part.positions[i] = mesh.mVertices[i];
            // Points and lines get no normal from Assimp; any unit vector serves them.
            part.normals[i] =
                mesh.mNormals ? UnitOr(mesh.mNormals[i], aiVector3D(0, 0, 1)) : aiVector3D(0, 0, 1);
            if (mesh.mTextureCoords[0]) {
                // Assimp puts v = 0 at the bottom of a picture; the system at the top.
                const aiVector3D& t = mesh.mTextureCoords[0][i];
                part.u[i] = std::isfinite(t.x) ? t.x : 0.0f;
                part.v[i] = std::isfinite(t.y) ? 1.0f - t.y : 0.0f;
            }
        }
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            if (face.mNumIndices != 3)
                continue; // points and lines
            if (face.mIndices[0] >= count || face.mIndices[1] >= count || face.mIndices[2] >= count)
                continue;
            part.indices.insert(part.indices.end(), {face.mIndices[0], face.mIndices[1], face.mIndices[2]});
        }
        ExtractTangents(mesh, part);
        ExtractBones(mesh, part);
        return part;
    }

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
            part.binormals[i] = UnitOr(-mesh.mBitangents[i], part.binormals[i]);
        }
    }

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
            if (found == byName.constEnd())
                throw InvalidModel{QString("the bone \"%1\" has no node").arg(name)};
            if (!Finite(bone.mOffsetMatrix))
                throw InvalidModel{QString("the bone \"%1\" has an invalid offset").arg(name)};
            const quint32 index = static_cast<quint32>(part.bones.size());
            part.bones.push_back({found.value(), bone.mOffsetMatrix});
            for (unsigned w = 0; w < bone.mNumWeights; ++w) {
                const aiVertexWeight& weight = bone.mWeights[w];
                if (weight.mVertexId < count && std::isfinite(weight.mWeight) && weight.mWeight > 0)
                    perVertex[weight.mVertexId].push_back({index, weight.mWeight});
            }
        }
        part.influenceStart.reserve(count + 1);
        for (const std::vector<ModelInfluence>& list : perVertex) {
            part.influenceStart.push_back(static_cast<quint32>(part.influences.size()));
            part.influences.insert(part.influences.end(), list.begin(), list.end());
        }
        part.influenceStart.push_back(static_cast<quint32>(part.influences.size()));
    }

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
                if (!std::isfinite(k.mTime) || !std::isfinite(q.x) || !std::isfinite(q.y) ||
                    !std::isfinite(q.z) || !std::isfinite(q.w) ||
                    (q.x == 0 && q.y == 0 && q.z == 0 && q.w == 0))
                    throw InvalidModel{"the animation has invalid keys"};
            }
            for (double t : {track.positions.empty() ? 0.0 : track.positions.back().mTime,
                             track.rotations.empty() ? 0.0 : track.rotations.back().mTime,
                             track.scalings.empty() ? 0.0 : track.scalings.back().mTime})
                last = std::max(last, t);
            model.animation.tracks.push_back(std::move(track));
        }
        model.animated = !model.animation.tracks.empty();
        model.animation.duration =
            std::isfinite(animation.mDuration) && animation.mDuration > 0 ? animation.mDuration : last;
    }

    const aiScene& scene;
    std::vector<const aiNode*> treeNodes;
    QHash<QString, int> byName;
};

} // namespace

std::shared_ptr<const ModelData> ImportModelHere(const QByteArray& bytes, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return std::shared_ptr<const ModelData>();
    };
    if (bytes.isEmpty())
        return fail("the model file is empty");
    QString problem;
    ImporterInput input;
    if (!PrepareGltf(bytes, input, &problem))
        return fail(problem);
    try {
        Assimp::Importer importer;
        importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
        importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
        importer.SetPropertyFloat(AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, 80.0f);
        // The importer is chosen from the content (the hint is empty but for binary glTF).
        const aiScene* scene = importer.ReadFileFromMemory(
            input.bytes.constData(), static_cast<size_t>(input.bytes.size()), kImportFlags, input.hint);
        if (!scene)
            return fail(
                QString("the model cannot be read (%1)").arg(QString::fromUtf8(importer.GetErrorString())));
        if (!scene->mRootNode || scene->mNumMeshes == 0)
            return fail("the model holds no mesh");
        return Extractor(*scene).Run();
    } catch (const InvalidModel& e) {
        return fail(e.message);
    } catch (const std::exception& e) {
        return fail(QString("the model cannot be read (%1)").arg(QString::fromUtf8(e.what())));
    }
}
