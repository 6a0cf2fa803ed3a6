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

// A material's own look as the file gives it; each value only where the file has it.
struct ModelMaterial
{
    QString name;
    bool hasDiffuse = false;
    float diffuse[3] = {1, 1, 1};
    bool hasOpacity = false;
    float opacity = 1;
    bool hasSpecular = false;
    float specular[3] = {0, 0, 0};
    bool hasShininess = false;
    float shininess = 0; // Phong exponent
    bool hasShininessStrength = false;
    float shininessStrength = 1;
    // The diffuse picture: a file name as the file writes it ("" for none), or an index into
    // ModelData::textures for one the file carries.
    QString texturePath;
    int texture = -1;
};

// A picture carried inside the model file: the bytes of a picture file (height 0), or
// width x height texels, four bytes each in the order b, g, r, a, rows top first.
struct ModelTexture
{
    QByteArray bytes;
    quint32 width = 0;
    quint32 height = 0;

    bool IsCompressed() const { return height == 0; }
};

// What one carried picture may hold, checked on both sides of the pipe.
constexpr qint64 kMaxTextureBytes = qint64(64) << 20;
constexpr quint32 kMaxTextureSide = 16384;

struct ModelPart
{
    QString name;           // the mesh's node
    QString material;       // the mesh's material name
    int materialIndex = -1; // into ModelData::materials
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
    std::vector<ModelMaterial> materials; // the file's materials, in file order
    std::vector<ModelTexture> textures;   // carried pictures that a material uses
    // Whether the importer asked for files beside the model (an OBJ file's ".mtl", a glTF
    // file's buffers): read with the model's folder, the model may hold more.
    bool wantedOtherFiles = false;
};

// Reads a model from bytes through Assimp (format from the content). Returns null and sets
// `error` when the bytes are no readable model, hold no mesh or carry invalid data. The
// importer runs in a child process, so that input it does not survive (it aborts and loops on
// some damaged files) costs the host nothing but the failed load; a child still busy after
// ImportTimeLimitMs is killed, and a child never outlives the host.
// Files the importer asks for beside the model are read from `folder` when one is given (only
// regular files inside it); without a folder they are not read. `wantedOtherFiles`, when given,
// says whether the importer asked for any, read or not, whether the import succeeded or not.
std::shared_ptr<const ModelData> ImportModel(const QByteArray& bytes, QString* error,
                                             const QString& folder = QString(),
                                             bool* wantedOtherFiles = nullptr);

// How long ImportModel waits for the child reading that many bytes: 10 s, a quarter of a
// second more per MiB, at most 30 s.
int ImportTimeLimitMs(qint64 byteCount);
// Replaces that limit for every size (tests of looping input); 0 restores it.
void SetImportTimeLimitForTesting(int milliseconds);

// The same in this process.
std::shared_ptr<const ModelData> ImportModelHere(const QByteArray& bytes, QString* error,
                                                 const QString& folder = QString(),
                                                 bool* wantedOtherFiles = nullptr);

// The model as bytes and back, for handing it from the child process to the host.
QByteArray SerializeModel(const ModelData& model);
// Null when the bytes are not a whole, consistent model.
std::shared_ptr<const ModelData> DeserializeModel(const QByteArray& bytes);
