// What the host keeps of an imported model: the node tree, the parts in model order with
// their bind-pose geometry and skin, and the first animation. Copied out of Assimp's scene so
// that a model node owns no importer.
#pragma once

#include <assimp/anim.h>
#include <assimp/types.h>

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

struct ModelTreeNode
{
    QString name;
    int parent = -1; // nodes are stored parents first
    aiMatrix4x4 rest;
};

// A bone of a skinned part: its node and the offset from the mesh's bind space to the bone.
struct ModelBone
{
    int node = -1;
    aiMatrix4x4 offset;
};

struct ModelInfluence
{
    quint32 bone = 0; // index into ModelPart::bones
    float weight = 0;
};

struct ModelPart
{
    QString name;     // the mesh's node
    QString material; // the mesh's material name
    int node = -1;
    std::vector<aiVector3D> positions;
    std::vector<aiVector3D> normals;
    std::vector<aiVector3D> tangents;  // direction in which u grows
    std::vector<aiVector3D> binormals; // direction in which v grows (v = 0 at the picture's top)
    std::vector<float> u, v;
    std::vector<quint32> indices;
    std::vector<ModelBone> bones;
    // Influences of vertex i: influences[influenceStart[i] .. influenceStart[i + 1]).
    std::vector<quint32> influenceStart;
    std::vector<ModelInfluence> influences;

    bool IsSkinned() const { return !bones.empty(); }
};

struct ModelTrack
{
    int node = -1;
    std::vector<aiVectorKey> positions;
    std::vector<aiQuatKey> rotations;
    std::vector<aiVectorKey> scalings;
};

struct ModelAnimation
{
    double duration = 0; // ticks
    std::vector<ModelTrack> tracks;
};

struct ModelData
{
    std::vector<ModelTreeNode> nodes;
    std::vector<ModelPart> parts;
    bool animated = false;
    ModelAnimation animation;
};

// Reads a model from bytes through Assimp (format from the content). Returns null and sets
// `error` when the bytes are no readable model, hold no mesh or carry invalid data. The
// importer runs in a child process, so that input it does not survive (it aborts and loops on
// some damaged files) costs the host nothing but the failed load; a child still busy after
// ImportTimeLimitMs is killed, and a child never outlives the host.
std::shared_ptr<const ModelData> ImportModel(const QByteArray& bytes, QString* error);

// How long ImportModel waits for the child reading that many bytes: 10 s, a quarter of a
// second more per MiB, at most 30 s.
int ImportTimeLimitMs(qint64 byteCount);
// Replaces that limit for every size (tests of looping input); 0 restores it.
void SetImportTimeLimitForTesting(int milliseconds);

// The same in this process.
std::shared_ptr<const ModelData> ImportModelHere(const QByteArray& bytes, QString* error);

// The model as bytes and back, for handing it from the child process to the host.
QByteArray SerializeModel(const ModelData& model);
// Null when the bytes are not a whole, consistent model.
std::shared_ptr<const ModelData> DeserializeModel(const QByteArray& bytes);
