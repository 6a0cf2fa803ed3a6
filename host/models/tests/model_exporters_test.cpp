// The host's exporters: the visible mesh nodes in world space with their materials and
// pictures, read back by Assimp's own importers; the compressed Collada file's zip read entry by
// entry as the zip format lays it out.
#include <hostmodels/model_exporters.h>

#include <vortatest/test_host.h>

#include <hostcore/host_scene.h>
#include <hostcore/mesh_node.h>
#include <hostcore/registries.h>

#include <vorta/Exceptions.h>
#include <vorta/Mesh.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <memory>

namespace {

// Builds a vertex whose texture coordinates are its x and y. Tangent and binormal are the same for
// all normals, as the export checks compare positions and normals alone.
Vertex At(float x, float y, float z, TVec3<float> normal)
{
    Vertex v{};
    v.pos = {x, y, z};
    v.normal = normal;
    v.tangent = {1, 0, 0};
    v.binormal = {0, 1, 0};
    v.u = x;
    v.v = y;
    v.mark = -1;
    return v;
}

// Makes a node with one part of one triangle: the indices are fixed at 0, 1, 2, so exactly three
// vertices are expected. A null parent puts the node directly under the root.
MeshNode* AddStatic(HostScene* scene, const QString& name, const QString& part, std::vector<Vertex> vertices,
                    const QString& material, const QVariantMap& parameters = {})
{
    MeshPartData data{part, std::move(vertices), {0, 1, 2}, material, parameters};
    MeshNode* node = scene->CreateStaticMesh(name, {data});
    scene->AddNode(node, nullptr);
    return node;
}

// Root > Card (a triangle scaled by 2 and moved by (10, 0, 0), with a picture),
//        Ramp (a triangle in the plane x + z = 1 stretched by 2 along x),
//        Hidden (its own flag off).
// World positions worked by hand: Card (10,0,0) (12,0,0) (10,2,0); Ramp (2,0,0) (0,0,1) (0,1,1)
// with the normal of the plane x/2 + z = 1, (1, 0, 2) / sqrt 5.
class ExportScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene = host.NewScene();
        const TVec3<float> up{0, 0, 1};
        const float r = 1.0f / std::sqrt(2.0f);
        MeshNode* card =
            AddStatic(scene, QStringLiteral("Card"), QStringLiteral("Front"),
                      {At(0, 0, 0, up), At(1, 0, 0, up), At(0, 1, 0, up)}, QStringLiteral("Paper"),
                      {{"diffuse-tint", "#ff0000"}, {"diffuse-texture-name", ":/textures/env1 med.hdr"}});
        // The scale applies before the move: corner (1, 0, 0) becomes (2, 0, 0) and then (12, 0,
        // 0).
        card->SetScale({2, 2, 2}, false);
        card->SetTranslation({10, 0, 0}, false);
        MeshNode* ramp = AddStatic(scene, QStringLiteral("Ramp"), QStringLiteral("Slope"),
                                   {At(1, 0, 0, {r, 0, r}), At(0, 0, 1, {r, 0, r}), At(0, 1, 1, {r, 0, r})},
                                   QStringLiteral("Plastic"));
        // An uneven scale sends positions and normals different ways. Positions double in x, while
        // the normal is divided by the scale: (1, 0, 1) becomes (1/2, 0, 1), which is (1, 0, 2)
        // before it is made unit length. Scaled like a position it would be (2, 0, 1), and the
        // checks would fail.
        ramp->SetScale({2, 1, 1}, false);
        // Placed far from the other shapes, so that a vertex at (100, 100, 100) can only be this
        // one.
        MeshNode* hidden = AddStatic(scene, QStringLiteral("Hidden"), QStringLiteral("Ghost"),
                                     {At(100, 100, 100, up), At(101, 100, 100, up), At(100, 101, 100, up)},
                                     QStringLiteral("Ghost"));
        hidden->SetVisible(false);
    }

    // Searches the vertices of all meshes and takes no notice of the nodes' transforms, so world
    // positions must already be in the vertices. When a normal is given, the meshes need normals,
    // and a vertex in the right place with another normal does not end the search, because several
    // may share a position.
    static bool Has(const aiScene* s, float x, float y, float z, const aiVector3D* normal = nullptr)
    {
        for (unsigned m = 0; m < s->mNumMeshes; ++m) {
            const aiMesh* mesh = s->mMeshes[m];
            for (unsigned i = 0; i < mesh->mNumVertices; ++i) {
                const aiVector3D& p = mesh->mVertices[i];
                if (std::fabs(p.x - x) > 1e-4f || std::fabs(p.y - y) > 1e-4f || std::fabs(p.z - z) > 1e-4f)
                    continue;
                if (!normal)
                    return true;
                const aiVector3D& n = mesh->mNormals[i];
                if (std::fabs(n.x - normal->x) < 1e-4f && std::fabs(n.y - normal->y) < 1e-4f &&
                    std::fabs(n.z - normal->z) < 1e-4f)
                    return true;
            }
        }
        return false;
    }

    // The null check returns from this helper only, so a test that goes on using the scene has to
    // check it again itself.
    void ExpectTheVisibleShapesInWorldSpace(const aiScene* s)
    {
        ASSERT_NE(s, nullptr);
        const float k = 1.0f / std::sqrt(5.0f);
        const aiVector3D rampNormal(k, 0.0f, 2.0f * k);
        EXPECT_TRUE(Has(s, 10, 0, 0));
        EXPECT_TRUE(Has(s, 12, 0, 0));
        EXPECT_TRUE(Has(s, 10, 2, 0));
        EXPECT_TRUE(Has(s, 2, 0, 0, &rampNormal));
        EXPECT_TRUE(Has(s, 0, 0, 1, &rampNormal));
        EXPECT_TRUE(Has(s, 0, 1, 1, &rampNormal));
        EXPECT_FALSE(Has(s, 100, 100, 100)) << "a hidden node was exported";
    }

    // Returns the picture's path as the file states it. An empty string means that there is no
    // such material or that it has no diffuse picture; the two are not told apart.
    static QString DiffusePictureOf(const aiScene* s, const char* material)
    {
        for (unsigned m = 0; m < s->mNumMaterials; ++m) {
            aiString name;
            s->mMaterials[m]->Get(AI_MATKEY_NAME, name);
            if (QString::fromUtf8(name.C_Str()) != QLatin1String(material))
                continue;
            aiString path;
            if (s->mMaterials[m]->GetTexture(aiTextureType_DIFFUSE, 0, &path) == AI_SUCCESS)
                return QString::fromUtf8(path.C_Str());
        }
        return QString();
    }

    TestHost host;
    HostScene* scene = nullptr;
};

// One entry of a zip, read through its local header as the format lays it out.
struct ZipEntry
{
    QString name;
    QByteArray data;
    bool crcMatches = false;
};

// Walks the local headers from the start of the file. Each has 30 fixed bytes, then name, extra
// field and packed data, and the walk stops at the first signature that is not a local header. The
// sizes must stand in the local header, as they alone lead to the next entry. The count is -1
// unless the end record fits what was walked.
std::vector<ZipEntry> ReadZip(const QByteArray& zip, int* centralCount)
{
    std::vector<ZipEntry> entries;
    const uchar* p = reinterpret_cast<const uchar*>(zip.constData());
    int offset = 0;
    while (offset + 30 <= zip.size() && qFromLittleEndian<quint32>(p + offset) == 0x04034b50u) {
        const quint16 method = qFromLittleEndian<quint16>(p + offset + 8);
        const quint32 crc = qFromLittleEndian<quint32>(p + offset + 14);
        const quint32 packedSize = qFromLittleEndian<quint32>(p + offset + 18);
        const quint32 size = qFromLittleEndian<quint32>(p + offset + 22);
        const quint16 nameLength = qFromLittleEndian<quint16>(p + offset + 26);
        const quint16 extraLength = qFromLittleEndian<quint16>(p + offset + 28);
        ZipEntry entry;
        entry.name = QString::fromUtf8(zip.mid(offset + 30, nameLength));
        const QByteArray packed = zip.mid(offset + 30 + nameLength + extraLength, int(packedSize));
        // Method 8 is deflate, the one packing the code below can undo.
        EXPECT_EQ(method, 8) << entry.name.toStdString();
        QByteArray data(int(size), '\0');
        z_stream stream{};
        // Negative window bits ask zlib for a raw deflate stream, since zip entries carry no zlib
        // header or checksum around their data.
        inflateInit2(&stream, -MAX_WBITS);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
        stream.avail_in = uInt(packed.size());
        stream.next_out = reinterpret_cast<Bytef*>(data.data());
        stream.avail_out = uInt(data.size());
        // The output has exactly the stated size, so the stream ends properly only if the unpacked
        // data fits in it. If it were shorter, the zeros left at the end would spoil the checksum.
        EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END) << entry.name.toStdString();
        inflateEnd(&stream);
        entry.data = data;
        // Zip takes the checksum over the unpacked bytes, so it is compared after inflating.
        entry.crcMatches =
            crc == quint32(crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), uInt(size)));
        entries.push_back(entry);
        // For a first entry named "manifest.xml" without an extra field the data starts at 30 + 12
        // = 42, and the next header follows right behind the packed bytes.
        offset += 30 + nameLength + extraLength + int(packedSize);
    }
    // The end record: its count and the central directory's place.
    *centralCount = -1;
    // The end record takes 22 bytes when it has no comment, so it is looked for at that one place;
    // an archive with a comment would give -1.
    const int end = zip.size() - 22;
    // The directory must start exactly where the walk over the entries stopped and begin with its
    // own signature, so stray bytes between the two leave the count at -1.
    if (end >= 0 && qFromLittleEndian<quint32>(p + end) == 0x06054b50u &&
        int(qFromLittleEndian<quint32>(p + end + 16)) == offset &&
        qFromLittleEndian<quint32>(p + offset) == 0x02014b50u)
        *centralCount = qFromLittleEndian<quint16>(p + end + 10);
    return entries;
}

} // namespace

TEST_F(ExportScene, WavefrontObjHoldsTheVisibleShapesInWorldSpaceWithTheirPictures)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shelf.obj"));
    ObjExporter exporter;
    EXPECT_TRUE(exporter.Export(path, scene, {}));
    Assimp::Importer importer;
    // Read with no post-processing, so the world positions have to stand in the OBJ itself. The
    // importer owns the scene it returns and must outlive the checks.
    const aiScene* s = importer.ReadFile(QFile::encodeName(path).toStdString(), 0);
    ExpectTheVisibleShapesInWorldSpace(s);
    ASSERT_NE(s, nullptr);
    // The path is relative to the OBJ, and the picture's folder takes its name from the file:
    // "shelf.obj" gives "shelf_textures".
    EXPECT_EQ(DiffusePictureOf(s, "Paper"), QStringLiteral("shelf_textures/Paper.png"));
    EXPECT_TRUE(DiffusePictureOf(s, "Plastic").isEmpty());
    // The picture beside the file, at its own size.
    const QImage picture(folder.filePath(QStringLiteral("shelf_textures/Paper.png")));
    // No resolution limit was passed, so the picture keeps its 64 x 32 pixels.
    EXPECT_EQ(picture.size(), QSize(64, 32));
}

TEST_F(ExportScene, ColladaHoldsTheVisibleShapesInWorldSpace)
{
    QTemporaryDir folder;
    // The "nested" folder does not exist yet; the exporter has to create it.
    const QString path = folder.filePath(QStringLiteral("nested/shelf.dae"));
    ColladaExporter exporter;
    // A limit of 16 for a picture of 64 x 32 divides both sides by 4, giving 16 x 8.
    EXPECT_TRUE(exporter.Export(path, scene, {{"MaxTextureResolution", 16}}));
    Assimp::Importer importer;
    // Pre-transforming applies the nodes' transforms to the vertices, which is where the search
    // looks.
    const aiScene* s =
        importer.ReadFile(QFile::encodeName(path).toStdString(), aiProcess_PreTransformVertices);
    ExpectTheVisibleShapesInWorldSpace(s);
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("nested/shelf_textures/Paper.png"))).size(),
              QSize(16, 8));
}

TEST_F(ExportScene, CompressedColladaIsAZipOfTheManifestTheSceneAndThePictures)
{
    CompressedColladaExporter exporter;
    const QByteArray zip = exporter.Export(scene, {{"MaxTextureResolution", 16}});
    ASSERT_FALSE(zip.isEmpty());
    int centralCount = 0;
    const std::vector<ZipEntry> entries = ReadZip(zip, &centralCount);
    // Ends the test on another count, as the entries are read by index from here on. Their order
    // is checked as well.
    ASSERT_EQ(entries.size(), 3u);
    // The walk over the headers and the count in the end record have to agree.
    EXPECT_EQ(centralCount, 3);
    EXPECT_EQ(entries[0].name, QStringLiteral("manifest.xml"));
    EXPECT_EQ(entries[1].name, QStringLiteral("scene.dae"));
    EXPECT_EQ(entries[2].name, QStringLiteral("textures/Paper.png"));
    for (const ZipEntry& e : entries)
        EXPECT_TRUE(e.crcMatches) << e.name.toStdString();
    EXPECT_TRUE(entries[0].data.contains("<dae_root>./scene.dae</dae_root>"));

    Assimp::Importer importer;
    // Bytes in memory have no file name, so the "dae" hint tells Assimp which importer to try.
    const aiScene* s = importer.ReadFileFromMemory(
        entries[1].data.constData(), size_t(entries[1].data.size()), aiProcess_PreTransformVertices, "dae");
    ExpectTheVisibleShapesInWorldSpace(s);
    ASSERT_NE(s, nullptr);
    // The scene names its picture by the same path as the zip entry, so the link holds inside the
    // archive.
    EXPECT_EQ(DiffusePictureOf(s, "Paper"), QStringLiteral("textures/Paper.png"));
    // Scaled down to the resolution asked for, the aspect kept.
    EXPECT_EQ(QImage::fromData(entries[2].data, "PNG").size(), QSize(16, 8));
}

// Both kinds of exporter refuse an empty scene, each in its own way: the one that writes a file
// throws and leaves no file behind, the one that returns bytes returns none.
TEST_F(ExportScene, ASceneWithNothingVisibleIsRefused)
{
    // Hiding the children of the root is enough here, since the fixture puts its three nodes
    // directly under it.
    for (INode* node : scene->GetRoot()->GetChildren())
        node->SetVisible(false);
    QTemporaryDir folder;
    ObjExporter obj;
    EXPECT_THROW(obj.Export(folder.filePath(QStringLiteral("empty.obj")), scene, {}), ExporterException);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("empty.obj"))));
    CompressedColladaExporter zae;
    EXPECT_TRUE(zae.Export(scene, {}).isEmpty());
}

TEST(ModelExporters, TheHostRegistersThreeFormats)
{
    SerializersRegistry registry;
    RegisterModelExporters(&registry);
    const QList<SerializerFormat> formats = registry.GetExporterFormats();
    // The formats are compared by position below, so the order of registration is part of what is
    // tested.
    ASSERT_EQ(formats.size(), 3);
    const char* expected[3][3] = {{"Collada", "model/vnd.collada+xml", "dae"},
                                  {"Wavefront OBJ", "model/obj", "obj"},
                                  {"Compressed Collada", "model/zae", "zae"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(formats[i].name, QLatin1String(expected[i][0]));
        EXPECT_EQ(formats[i].mime, QLatin1String(expected[i][1]));
        EXPECT_EQ(formats[i].ext, QLatin1String(expected[i][2]));
    }
    // Asked for in capitals: the lookup by type must not depend on case.
    std::unique_ptr<QObject> zae(registry.CreateExporter(QStringLiteral("MODEL/ZAE")));
    // The compressed format hands its result back as bytes, while plain Collada writes to a path
    // because its pictures lie beside the file. A caller has to cast to the interface that fits.
    EXPECT_NE(qobject_cast<IExporterToData*>(zae.get()), nullptr);
    std::unique_ptr<QObject> dae(registry.CreateExporter(QStringLiteral("model/vnd.collada+xml")));
    EXPECT_NE(qobject_cast<IExporterToFile*>(dae.get()), nullptr);
}
