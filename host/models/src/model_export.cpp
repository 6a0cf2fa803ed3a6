// The scene as Assimp sees it: one node and one mesh a part for each visible mesh node, the
// vertices in world space, one material a host material, pictures written as PNG files.
#include "zip_writer.h"

#include <hostmodels/model_exporters.h>

#include <foundation/CreatableType.h>
#include <foundation/Matrix.h>
#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/Images.h>
#include <vorta/Materials.h>
#include <vorta/Mesh.h>
#include <vorta/Scene.h>

#include <assimp/Exporter.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The same relative path goes into the material and decides where the PNG is stored, so the
// exported reference and the written file agree.
struct Picture
{
    QString file; // relative to the exported file
    QImage image;
};

struct ExportedScene
{
    // Owns the whole tree: the aiScene destructor frees the meshes, materials and nodes handed to
    // it.
    std::unique_ptr<aiScene> scene;
    std::vector<Picture> pictures;
};

// Mesh nodes whose own visibility flag is set, as the views draw them, in tree order.
void CollectVisibleMeshNodes(INode* node, std::vector<INode*>& out)
{
    if (!node)
        return;
    if (node->GetType() == NODE_TYPE_MESH && node->IsVisible())
        out.push_back(node);
    // Children are visited even if this node is hidden or is no mesh, because a node's flag does
    // not cover its subtree.
    for (INode* child : node->GetChildren())
        CollectVisibleMeshNodes(child, out);
}

// Names are ids in Collada: each one is made unique with a number.
QString UniqueName(const QString& wanted, QSet<QString>& taken)
{
    // Blank names become "item". Three nodes called "Box" come out as "Box", "Box_2" and "Box_3";
    // a number already in the set is passed over.
    QString base = wanted.trimmed().isEmpty() ? QStringLiteral("item") : wanted.trimmed();
    QString name = base;
    for (int n = 2; taken.contains(name); ++n)
        name = QStringLiteral("%1_%2").arg(base).arg(n);
    taken.insert(name);
    return name;
}

aiString AssimpText(const QString& text)
{
    return aiString(text.toUtf8().toStdString());
}

// The material's diffuse picture as an 8-bit image, scaled to fit maxSide (0: as it is).
QImage DiffusePicture(const IMaterial* material, int maxSide)
{
    IImage* image = material->GetImage(MATERIAL_SLOT_DIFFUSE);
    if (!image)
        return QImage();
    // The original is released as soon as the conversion is done, also when that failed. The
    // converted image is released further down, once its pixels are copied.
    IImage* bytes = image->Convert(0);
    image->Release();
    if (!bytes)
        return QImage();
    // A QImage built on foreign memory only refers to it. The copy gives the picture its own
    // pixels, without which it would dangle after the Release below.
    QImage picture = QImage(bytes->GetBytes(), bytes->GetWidth(), bytes->GetHeight(), bytes->GetWidth() * 4,
                            QImage::Format_ARGB32)
                         .copy();
    bytes->Release();
    // Only shrinks, never enlarges: with a limit of 512, a 2048 x 1024 picture becomes 512 x 256,
    // and a 300 x 200 one stays as it is.
    if (maxSide > 0 && (picture.width() > maxSide || picture.height() > maxSide))
        picture = picture.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

// The caller owns the returned material. AddProperty copies the values it is given, so the locals
// used here need not outlive the call.
aiMaterial* MakeMaterial(const IMaterial* material, const QString& name, const QString& pictureFile)
{
    auto* out = new aiMaterial;
    const aiString assimpName = AssimpText(name);
    out->AddProperty(&assimpName, AI_MATKEY_NAME);
    const ColorF& tint = material->GetDiffuseTint();
    const aiColor4D diffuse(tint.r, tint.g, tint.b, tint.a);
    out->AddProperty(&diffuse, 1, AI_MATKEY_COLOR_DIFFUSE);
    const ColorF& specularColour = material->GetSpecularColor();
    const float level = material->GetSpecularLevel();
    // The level is multiplied into the colour, so no separate strength is written: a red of 0.5 at
    // level 0.4 is exported as 0.2.
    const aiColor4D specular(specularColour.r * level, specularColour.g * level, specularColour.b * level,
                             1.0f);
    out->AddProperty(&specular, 1, AI_MATKEY_COLOR_SPECULAR);
    const float opacity = material->GetOpacity();
    out->AddProperty(&opacity, 1, AI_MATKEY_OPACITY);
    // Glossiness is clamped to 0..1 and spread linearly over exponents 2 to 128; 0.5 gives 65.
    const float shininess = 2.0f + 126.0f * std::max(0.0f, std::min(1.0f, material->GetGlossiness()));
    out->AddProperty(&shininess, 1, AI_MATKEY_SHININESS);
    if (!pictureFile.isEmpty()) {
        const aiString path = AssimpText(pictureFile);
        out->AddProperty(&path, AI_MATKEY_TEXTURE_DIFFUSE(0));
    }
    return out;
}

// A part in world space: positions through the node's world matrix, normals, tangents and
// binormals through its inverse transpose; texture v turned to Assimp's bottom-up convention.
aiMesh* MakeMesh(const IMesh* part, const Matrix& world, const Matrix& inverse, const QString& name,
                 unsigned materialIndex)
{
    const std::vector<Vertex>& vertices = part->GetVertices();
    const std::vector<quint32>& indices = part->GetIndices();
    auto* mesh = new aiMesh;
    mesh->mName = AssimpText(name);
    mesh->mMaterialIndex = materialIndex;
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mNumVertices = unsigned(vertices.size());
    // The arrays must come from new[], since the aiMesh destructor releases them with delete[].
    mesh->mVertices = new aiVector3D[vertices.size()];
    mesh->mNormals = new aiVector3D[vertices.size()];
    mesh->mTextureCoords[0] = new aiVector3D[vertices.size()];
    mesh->mNumUVComponents[0] = 2;
    // The transposed inverse keeps normals perpendicular to the surface under uneven scaling. With
    // x scaled by 2, the direction (1, 1, 0) becomes (0.5, 1, 0), about (0.45, 0.89, 0) at unit
    // length.
    auto unit = [&inverse](TVec3<float> v) {
        Matrix::RotateVectorTransposedInPlace(v, inverse);
        const float length = Length(v);
        // A zero or non-finite length cannot be divided out, so such a normal is replaced by the z
        // axis and no NaN gets into the file.
        return length > 0.0f && std::isfinite(length) ? v * (1.0f / length) : TVec3<float>{0.0f, 0.0f, 1.0f};
    };
    for (size_t i = 0; i < vertices.size(); ++i) {
        TVec3<float> p = vertices[i].pos;
        Matrix::TransformPoint(p, world);
        const TVec3<float> n = unit(vertices[i].normal);
        mesh->mVertices[i] = aiVector3D(p.x, p.y, p.z);
        mesh->mNormals[i] = aiVector3D(n.x, n.y, n.z);
        // A v of 0.25 from the top becomes 0.75 from the bottom. The third coordinate is unused,
        // as two UV components are declared above.
        mesh->mTextureCoords[0][i] = aiVector3D(vertices[i].u, 1.0f - vertices[i].v, 0.0f);
    }
    // Integer division drops an incomplete last triangle: 8 indices give 2 faces.
    const size_t triangles = indices.size() / 3;
    mesh->mNumFaces = unsigned(triangles);
    mesh->mFaces = new aiFace[triangles];
    for (size_t t = 0; t < triangles; ++t) {
        aiFace& face = mesh->mFaces[t];
        face.mNumIndices = 3;
        // Each face owns its index array, which aiFace frees with delete[].
        face.mIndices = new unsigned[3]{indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]};
    }
    return mesh;
}

// pictureFolder: where the pictures are named from ("textures", "box_textures").
ExportedScene BuildScene(IScene* scene, const QString& pictureFolder, int maxPictureSide)
{
    if (!scene)
        throw ExporterException(QStringLiteral("There is no scene to export"));
    std::vector<INode*> nodes;
    CollectVisibleMeshNodes(scene->GetRoot(), nodes);

    // Until the aiScene exists these vectors hold the only pointers to the objects, so an
    // exception on the way must go through cleanUp.
    std::vector<aiMesh*> meshes;
    std::vector<aiMaterial*> materials;
    std::vector<aiNode*> children;
    std::vector<Picture> pictures;
    // Maps a host material to its place in materials, so parts that share a material also share
    // one exported material and one picture file. Null is a valid key: the parts without a
    // material share one empty aiMaterial.
    QHash<const IMaterial*, unsigned> materialIndex;
    // Each kind of name has its own set, so a mesh and a material may bear the same name, but two
    // meshes may not.
    QSet<QString> meshNames, materialNames, nodeNames, pictureNames;
    auto cleanUp = [&] {
        for (aiMesh* m : meshes)
            delete m;
        for (aiMaterial* m : materials)
            delete m;
        for (aiNode* n : children)
            delete n;
    };
    try {
        for (INode* node : nodes) {
            const IMeshNode* meshNode = qobject_cast<IMeshNode*>(node);
            if (!meshNode)
                continue;
            Matrix world;
            GetNodeGlobalMatrix(world, node);
            Matrix inverse;
            // Normals need the inverse, so a node whose world matrix has none is left out
            // altogether.
            if (!Matrix::Inverse(inverse, world))
                continue; // a node scaled to nothing shows nothing
            std::vector<unsigned> own;
            for (const IMesh* part : meshNode->GetMeshes()) {
                // Fewer than 3 indices make no triangle, and such a part would become a mesh
                // without faces.
                if (!part || part->GetIndices().size() < 3)
                    continue;
                const IMaterial* material = part->GetMaterial();
                unsigned index = 0;
                if (materialIndex.contains(material)) {
                    index = materialIndex.value(material);
                } else {
                    const QString name =
                        UniqueName(material ? material->GetName() : QString(), materialNames);
                    QString file;
                    if (material) {
                        const QImage picture = DiffusePicture(material, maxPictureSide);
                        if (!picture.isNull()) {
                            // File names are made unique again after sanitizing, since two
                            // different material names may turn into the same file name. The slash
                            // is used on every platform because the path also goes into the
                            // exported file.
                            file = pictureFolder + QLatin1Char('/') +
                                   UniqueName(SanitizeFilename(name, QStringLiteral("_")), pictureNames) +
                                   QStringLiteral(".png");
                            pictures.push_back(Picture{file, picture});
                        }
                    }
                    materials.push_back(material ? MakeMaterial(material, name, file) : new aiMaterial);
                    index = unsigned(materials.size() - 1);
                    materialIndex.insert(material, index);
                }
                const QString name =
                    UniqueName(node->GetName() + QLatin1Char('_') + part->GetName(), meshNames);
                meshes.push_back(MakeMesh(part, world, inverse, name, index));
                // Nodes refer to meshes by position in the scene's array. The order of meshes must
                // therefore stay as it is until it is copied there.
                own.push_back(unsigned(meshes.size() - 1));
            }
            // A node that contributed no mesh gets no exported node and takes no name from
            // nodeNames.
            if (own.empty())
                continue;
            // The node keeps aiNode's default identity transform. The vertices are already in
            // world space, and setting the node's matrix as well would apply it twice.
            auto* child = new aiNode(UniqueName(node->GetName(), nodeNames).toUtf8().toStdString());
            child->mNumMeshes = unsigned(own.size());
            child->mMeshes = new unsigned[own.size()];
            std::copy(own.begin(), own.end(), child->mMeshes);
            children.push_back(child);
        }
    } catch (...) {
        cleanUp();
        throw;
    }
    // Reached when nothing is visible, and also when the visible nodes have no usable triangles or
    // no invertible matrix.
    if (meshes.empty()) {
        cleanUp();
        throw ExporterException(QStringLiteral("The scene has no visible shape to export"));
    }

    ExportedScene out;
    // From here on ownership moves to the aiScene as the pointers are copied into its arrays.
    // cleanUp must not run after that, or the objects would be deleted twice.
    out.scene.reset(new aiScene);
    aiScene& s = *out.scene;
    s.mRootNode = new aiNode("Scene");
    s.mRootNode->mNumChildren = unsigned(children.size());
    s.mRootNode->mChildren = new aiNode*[children.size()];
    for (size_t i = 0; i < children.size(); ++i) {
        // The link to the parent has to be set by hand along with the child array, as filling
        // mChildren directly does not do it.
        children[i]->mParent = s.mRootNode;
        s.mRootNode->mChildren[i] = children[i];
    }
    s.mNumMeshes = unsigned(meshes.size());
    s.mMeshes = new aiMesh*[meshes.size()];
    std::copy(meshes.begin(), meshes.end(), s.mMeshes);
    s.mNumMaterials = unsigned(materials.size());
    s.mMaterials = new aiMaterial*[materials.size()];
    std::copy(materials.begin(), materials.end(), s.mMaterials);
    out.pictures = std::move(pictures);
    return out;
}

// Encodes in memory, so the same bytes can go to a file or into the archive. A failed encoding
// throws and never yields a partial picture.
QByteArray PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw ExporterException(QStringLiteral("A picture of the scene could not be encoded"));
    return bytes;
}

// A missing option, one that is no number, and zero or less all give 0, which DiffusePicture takes
// as no limit.
int MaxPictureSide(const QVariantMap& options)
{
    bool ok = false;
    const int side = options.value(QStringLiteral("MaxTextureResolution")).toInt(&ok);
    return ok && side > 0 ? side : 0;
}

// Writes the scene with Assimp's exporter of that format, the pictures into a folder beside it.
bool ExportToFile(const char* format, const QString& path, IScene* scene, const QVariantMap& options)
{
    const QFileInfo info(path);
    // The folder carries the model's name, so models exported side by side keep their pictures
    // apart: "box.v2.obj" gives "box.v2_textures".
    const QString folder = info.completeBaseName() + QStringLiteral("_textures");
    // The scene is built before anything is written, so an export that fails for lack of visible
    // shapes leaves no files behind.
    ExportedScene exported = BuildScene(scene, folder, MaxPictureSide(options));
    for (const Picture& picture : exported.pictures)
        SaveDataToFile(info.dir().filePath(picture.file), PngBytes(picture.image));
    if (!QDir().mkpath(info.absolutePath()))
        throw ExporterException(QStringLiteral("Cannot create the folder '%1'").arg(info.absolutePath()));
    Assimp::Exporter exporter;
    // Assimp reports failure by its return value, which becomes an exception here. The function
    // therefore returns true or throws, and never returns false.
    if (exporter.Export(exported.scene.get(), format,
                        QFile::encodeName(info.absoluteFilePath()).toStdString()) != aiReturn_SUCCESS)
        throw ExporterException(QStringLiteral("Cannot write '%1': %2")
                                    .arg(QDir::toNativeSeparators(info.absoluteFilePath()),
                                         QString::fromUtf8(exporter.GetErrorString())));
    return true;
}

} // namespace

bool ColladaExporter::Export(const QString& path, IScene* scene, const QVariantMap& options)
{
    return ExportToFile("collada", path, scene, options);
}

bool ObjExporter::Export(const QString& path, IScene* scene, const QVariantMap& options)
{
    return ExportToFile("obj", path, scene, options);
}

// Packs the Collada text and its pictures into one zip archive in memory. An empty result means
// there was nothing to export; failures in Assimp or in PNG encoding are thrown.
QByteArray CompressedColladaExporter::Export(IScene* scene, const QVariantMap& options)
{
    ExportedScene exported;
    try {
        // The pictures lie in a fixed folder inside the archive, so no model name is needed. An
        // entry such as "textures/wood.png" is then found relative to scene.dae at the root.
        exported = BuildScene(scene, QStringLiteral("textures"), MaxPictureSide(options));
    } catch (const ExporterException&) {
        return QByteArray(); // nothing to export
    }
    Assimp::Exporter exporter;
    // The blob belongs to the exporter and is freed with it. The bytes are copied into the archive
    // entry below while the exporter is still alive.
    const aiExportDataBlob* blob = exporter.ExportToBlob(exported.scene.get(), "collada");
    if (!blob)
        throw ExporterException(QStringLiteral("The scene could not be exported: %1")
                                    .arg(QString::fromUtf8(exporter.GetErrorString())));
    ZipWriter zip;
    // The manifest names the document to open, so its dae_root must match the name of the entry
    // added next.
    zip.Add(QStringLiteral("manifest.xml"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<dae_root>./scene.dae</dae_root>\n");
    zip.Add(QStringLiteral("scene.dae"), QByteArray(static_cast<const char*>(blob->data), int(blob->size)));
    for (const Picture& picture : exported.pictures)
        zip.Add(picture.file, PngBytes(picture.image));
    return zip.Finish();
}

void RegisterModelExporters(ISerializersRegistry* registry)
{
    // The types are registered even when there is no registry, so they can still be created
    // without being offered as export formats.
    RegisterCreatableType<ColladaExporter>();
    RegisterCreatableType<ObjExporter>();
    RegisterCreatableType<CompressedColladaExporter>();
    if (!registry)
        return;
    // Each exporter is entered under its class name, the same class registered as creatable above,
    // with its display name, MIME type and file extension.
    registry->RegisterExporter(QString::fromLatin1(ColladaExporter::staticClassName()),
                               SerializerFormat{QStringLiteral("Collada"),
                                                QStringLiteral("model/vnd.collada+xml"),
                                                QStringLiteral("dae")});
    registry->RegisterExporter(QString::fromLatin1(ObjExporter::staticClassName()),
                               SerializerFormat{QStringLiteral("Wavefront OBJ"), QStringLiteral("model/obj"),
                                                QStringLiteral("obj")});
    registry->RegisterExporter(QString::fromLatin1(CompressedColladaExporter::staticClassName()),
                               SerializerFormat{QStringLiteral("Compressed Collada"),
                                                QStringLiteral("model/zae"), QStringLiteral("zae")});
}
