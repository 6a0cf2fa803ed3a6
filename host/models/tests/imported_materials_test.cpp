// A user's model imported through the host keeps the look of its own materials: colours,
// opacity, highlight and the diffuse picture, carried in the file or beside it; a picture that
// is missing or damaged costs the picture, never the import.
#include "gltf_fixture.h"

#include <hostmodels/assimp_model_factory.h>

#include <vortatest/memory_serialization.h>
#include <vortatest/test_host.h>

#include <hostcore/host_scene.h>
#include <hostcore/mesh_node.h>
#include <hostcore/object_factory.h>

#include <vorta/Images.h>
#include <vorta/Materials.h>
#include <vorta/Mesh.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A right triangle with legs of length 1 in the plane z = 0, counter-clockwise seen from +z to
// agree with its normals. Callers move x by 2 for each part: 0 to 1, 2 to 3 and 4 to 5 do not
// overlap. The material is the index the fixture returned for it.
FixturePrimitive Triangle(float x, int material)
{
    FixturePrimitive p;
    p.positions = {x, 0, 0, x + 1, 0, 0, x, 1, 0};
    p.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    p.uvs = {0, 0, 1, 0, 0, 1};
    p.indices = {0, 1, 2};
    p.material = material;
    return p;
}

// A picture file of that size, every pixel the colour.
QByteArray Picture(int width, int height, QColor colour, const char* format = "PNG")
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes into the byte array and must be open before the image is saved into it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Returns void because ASSERT_TRUE leaves the function with a plain return; a failure ends this
// helper, not the test that called it. The file is closed as it goes out of scope, so the bytes
// are on disk before the caller imports them.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Compares the three channels and leaves alpha out, since opacity is checked by itself.
void ExpectColour(const ColorF& c, float r, float g, float b)
{
    EXPECT_NEAR(c.r, r, 1e-5f);
    EXPECT_NEAR(c.g, g, 1e-5f);
    EXPECT_NEAR(c.b, b, 1e-5f);
}

// The diffuse picture's size, (0, 0) without one.
QSize PictureSize(IMaterial* material)
{
    IImage* image = material->GetImage(MATERIAL_SLOT_DIFFUSE);
    if (!image)
        return QSize(0, 0);
    const QSize size(image->GetWidth(), image->GetHeight());
    // GetImage hands out a reference that has to be given back, so the size is copied before the
    // release.
    image->Release();
    return size;
}

// Looks a part up by its exact name and returns the mesh's own material pointer, so two calls can
// be compared to see whether parts share one material. An unknown name records a failure and
// returns null, and the test goes on.
IMaterial* MaterialOfPart(MeshNode* node, const QString& part)
{
    for (IMesh* mesh : node->GetMeshes())
        if (mesh->GetName() == part)
            return mesh->GetMaterial();
    ADD_FAILURE() << "no part " << part.toStdString();
    return nullptr;
}

// Each test gets its own temporary folder, data folder, host and scene. Members are destroyed in
// reverse order, so the factory, which the host knows by pointer, has to stay declared before the
// host, and the folder before both.
class ImportedMaterialsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Carried pictures go to the application's data folder: here one of the test's own.
        savedDataHome = qgetenv("XDG_DATA_HOME");
        // An unset variable and an empty one both read as an empty array; the flag keeps them
        // apart, so that TearDown can put back exactly what was there.
        hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        // Set before the host is built, so that it meets the changed data folder from its start.
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        host = std::make_unique<TestHost>(TestHost::OptionsWithModels(&factory));
        scene = host->NewScene();
    }

    void TearDown() override
    {
        // The host goes first, while the variable still names the test's data folder and that
        // folder still exists. The scene pointer must not be used after this.
        host.reset();
        if (hadDataHome)
            qputenv("XDG_DATA_HOME", savedDataHome);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // Body and Handle share the red, half-transparent material; Label carries a 4 x 2
    // picture (or the given bytes in its place).
    QByteArray TwoMaterialModel(const QByteArray& labelPicture) const
    {
        GltfFixture f;
        // BLEND makes the alpha of the base colour count: 0.5 has to arrive as an opacity of 0.5.
        const int red = f.Material(QJsonObject{
            {"name", "Red"},
            {"alphaMode", "BLEND"},
            {"pbrMetallicRoughness", QJsonObject{{"baseColorFactor", QJsonArray{1.0, 0.0, 0.0, 0.5}}}}});
        // The bytes are declared as PNG whatever they hold, so a damaged picture is noticed when
        // it is decoded, not by its type.
        const int texture = f.CarriedTexture(labelPicture, "image/png");
        // Opaque by default: the colour's alpha is no opacity then.
        const int label = f.Material(QJsonObject{
            {"name", "Label"},
            {"pbrMetallicRoughness", QJsonObject{{"baseColorTexture", QJsonObject{{"index", texture}}},
                                                 {"baseColorFactor", QJsonArray{1.0, 1.0, 1.0, 0.25}}}}});
        // Each mesh has one primitive, so each node gives one part that the tests can find by
        // name.
        const int body = f.Mesh("Body", {Triangle(0, red)});
        const int handle = f.Mesh("Handle", {Triangle(2, red)});
        const int labelMesh = f.Mesh("Label", {Triangle(4, label)});
        // The nodes are added in the order 0, 1, 2, the indices listed as the scene's roots at the
        // end.
        f.Node(QJsonObject{{"name", "Body"}, {"mesh", body}});
        f.Node(QJsonObject{{"name", "Handle"}, {"mesh", handle}});
        f.Node(QJsonObject{{"name", "Label"}, {"mesh", labelMesh}});
        return f.Bytes(QJsonArray{0, 1, 2});
    }

    // Counts the log lines since the host started that contain the text, whatever their level. A
    // test that imports several models takes the count before each import and compares the
    // difference.
    int WarningsNaming(const QString& text) const
    {
        int n = 0;
        for (const QString& line : host->LogLines())
            n += line.contains(text) ? 1 : 0;
        return n;
    }

    QTemporaryDir dir;
    QByteArray savedDataHome;
    bool hadDataHome = false;
    AssimpModelFactory factory;
    std::unique_ptr<TestHost> host;
    HostScene* scene = nullptr;
};

TEST_F(ImportedMaterialsTest, GltfPartsCarryTheirColourOpacityAndCarriedPicture)
{
    // Width and height differ, so a swapped size would show.
    const QByteArray text = TwoMaterialModel(Picture(4, 2, Qt::blue));
    const struct
    {
        const char* file;
        QByteArray bytes;
    } cases[] = {{"bottle.gltf", text}, {"bottle.glb", GltfFixture::ToGlb(text)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(Path(c.file), c.bytes);
        MeshNode* node = scene->ImportModel(Path(c.file));
        ASSERT_NE(node, nullptr);
        IMaterial* body = MaterialOfPart(node, "Body");
        IMaterial* label = MaterialOfPart(node, "Label");
        ASSERT_TRUE(body && label);
        // Compares pointers, not values: two equal copies of the red material would fail.
        EXPECT_EQ(body, MaterialOfPart(node, "Handle")) << "one material of the file, one material";
        EXPECT_NE(body, label);
        ExpectColour(body->GetDiffuseTint(), 1, 0, 0);
        EXPECT_NEAR(body->GetOpacity(), 0.5f, 1e-5f);
        EXPECT_EQ(PictureSize(body), QSize(0, 0));
        // The file's counter-clockwise triangle (normal +z) runs clockwise, as the system's do.
        for (IMesh* mesh : node->GetMeshes()) {
            const std::vector<Vertex>& v = mesh->GetVertices();
            const std::vector<quint32>& i = mesh->GetIndices();
            // Stops here unless there are three indices, as the next line reads exactly three.
            ASSERT_EQ(i.size(), 3u);
            const TVec3<float> a = v[i[0]].pos, b = v[i[1]].pos, c = v[i[2]].pos;
            EXPECT_LT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0f);
        }
        // The file gives Label an alpha of 0.25 without an alpha mode; were it taken as opacity,
        // 0.25 would show up here.
        EXPECT_NEAR(label->GetOpacity(), 1.0f, 1e-5f);
        EXPECT_EQ(PictureSize(label), QSize(4, 2));
        IImage* picture = label->GetImage(MATERIAL_SLOT_DIFFUSE);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->GetBytes(), nullptr);
        EXPECT_EQ(picture->GetBytes()[0], 255); // blue, in B, G, R order
        EXPECT_EQ(picture->GetBytes()[2], 0);
        // Released once the pixels have been compared, because the byte pointer belongs to the
        // picture.
        picture->Release();
        // The carried picture is a file of its own, so that a saved project finds it again.
        EXPECT_TRUE(QFileInfo(label->GetDiffuseTexture()).isFile());
        // The slash at the end keeps a sibling such as "data2" from passing as the data folder.
        EXPECT_TRUE(label->GetDiffuseTexture().startsWith(Path("data") + "/"));
    }
    // Checked after both files, so neither the text nor the binary form may log a line about
    // materials.
    EXPECT_EQ(WarningsNaming("material"), 0);
}

// A picture that cannot be decoded must leave the geometry, the other materials and the import
// itself as they are, and cost one warning that names the material.
TEST_F(ImportedMaterialsTest, DamagedCarriedPictureLeavesTheColourAndOneWarning)
{
    QByteArray damaged = Picture(4, 2, Qt::blue);
    // Half of the file keeps the PNG signature but loses the end of its data, so a look at the
    // first bytes is not enough to refuse it. The second case starts with the signature's first
    // four bytes and goes on as plain text.
    damaged.truncate(damaged.size() / 2);
    const struct
    {
        const char* file;
        QByteArray picture;
    } cases[] = {{"cut.glb", damaged}, {"noise.glb", QByteArray("\x89PNG not a picture at all")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(Path(c.file), GltfFixture::ToGlb(TwoMaterialModel(c.picture)));
        // Both cases share one host and one log, so by the second round the count already holds
        // the first one's warning.
        const int before = WarningsNaming("'Label'");
        // Declared outside the macro, which runs its statement in a block of its own; a variable
        // declared in there would be gone afterwards.
        MeshNode* node = nullptr;
        ASSERT_NO_THROW(node = scene->ImportModel(Path(c.file)));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetMeshes().size(), 3u);
        EXPECT_EQ(PictureSize(MaterialOfPart(node, "Label")), QSize(0, 0));
        // The texture name has to be empty too, so that a saved project does not point at a
        // picture that was never stored.
        EXPECT_TRUE(MaterialOfPart(node, "Label")->GetDiffuseTexture().isEmpty());
        ExpectColour(MaterialOfPart(node, "Body")->GetDiffuseTint(), 1, 0, 0);
        EXPECT_EQ(WarningsNaming("'Label'"), before + 1);
    }
    // Nothing damaged was stored.
    EXPECT_FALSE(QDirIterator(Path("data"), QDir::Files, QDirIterator::Subdirectories).hasNext());
}

// A .gltf file whose buffer and picture are files beside it.
TEST_F(ImportedMaterialsTest, GltfBuffersAndPicturesBesideTheModel)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("shop/pics"));
    // The two pictures differ in size, so the size found tells which file was read and not merely
    // that one was.
    WriteFile(Path("shop/pics/label.png"), Picture(5, 3, Qt::yellow));
    WriteFile(Path("shop/pics/my label.png"), Picture(2, 9, Qt::yellow));
    WriteFile(Path("notes.txt"), "not a picture");
    const struct
    {
        QString uri;
        QSize size; // (0, 0): no picture, one warning
    } cases[] = {
        {"pics/label.png", QSize(5, 3)},
        {"pics/other.png", QSize(0, 0)},
        {Path("notes.txt"), QSize(0, 0)}, // absolute, and no picture
        {Path("shop/pics/label.png"), QSize(5, 3)},
        {"pics/my%20label.png", QSize(2, 9)}, // an address, escapes and all
        {QUrl::fromLocalFile(Path("shop/pics/label.png")).toString(), QSize(5, 3)},
    };
    // Gives each case its own model and buffer file names, so no case reads what an earlier one
    // wrote.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri.toStdString());
        GltfFixture f;
        const int texture = f.FileTexture(c.uri);
        const int label = f.Material(QJsonObject{
            {"name", "Label"},
            {"pbrMetallicRoughness", QJsonObject{{"baseColorTexture", QJsonObject{{"index", texture}}}}}});
        f.Node(QJsonObject{{"name", "Label"}, {"mesh", f.Mesh("Label", {Triangle(0, label)})}});
        // The buffer moves out of the document into a file beside it.
        QJsonObject doc = QJsonDocument::fromJson(f.Bytes(QJsonArray{0})).object();
        // Array, object and uri are taken out as copies, so each has to be stored back into its
        // parent before the document is written.
        QJsonArray buffers = doc["buffers"].toArray();
        QJsonObject buffer = buffers[0].toObject();
        const QString data = buffer["uri"].toString();
        const QString bin = QStringLiteral("shop/geometry%1.bin").arg(++n);
        // The fixture carries the buffer as a data address. What follows the first comma is the
        // base64 text, and decoding it gives the raw bytes for the file.
        WriteFile(Path(bin), QByteArray::fromBase64(data.mid(data.indexOf(',') + 1).toLatin1()));
        // The address is relative to the model, which lies in the same folder:
        // "shop/geometry1.bin" is written as "geometry1.bin".
        buffer["uri"] = QFileInfo(bin).fileName();
        buffers[0] = buffer;
        doc["buffers"] = buffers;
        const QString model = QStringLiteral("shop/label%1.gltf").arg(n);
        WriteFile(Path(model), QJsonDocument(doc).toJson());

        const int before = WarningsNaming("'Label'");
        MeshNode* node = nullptr;
        ASSERT_NO_THROW(node = scene->ImportModel(Path(model)));
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(node->GetMeshes().size(), 1u);
        // Three vertices show that the buffer beside the model was found and read.
        EXPECT_EQ(node->GetMeshes()[0]->GetVertices().size(), 3u);
        EXPECT_EQ(PictureSize(node->GetMeshes()[0]->GetMaterial()), c.size);
        // QSize counts as empty when a side is 0 or less, so (0, 0) expects one more warning and a
        // real size expects none.
        EXPECT_EQ(WarningsNaming("'Label'"), before + (c.size.isEmpty() ? 1 : 0));
    }
}

// An OBJ file, its ".mtl" beside it naming a picture with `map_Kd`.
TEST_F(ImportedMaterialsTest, ObjMaterialsComeFromTheMtlFileAndPicturesBesideIt)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("model/maps"));
    WriteFile(Path("model/maps/wood.png"), Picture(3, 5, Qt::green));
    // Lies above the model's folder with a size of its own, so the "../outside.png" case can tell
    // it from wood.png.
    WriteFile(Path("outside.png"), Picture(6, 7, Qt::green));
    WriteFile(Path("notes.txt"), "not a picture");
    const struct
    {
        const char* map;
        QSize size; // (0, 0): no picture, one warning
    } cases[] = {
        {"maps/wood.png", QSize(3, 5)}, {"maps\\wood.png", QSize(3, 5)}, // written on another system
        {"missing.png", QSize(0, 0)},   {"../outside.png", QSize(6, 7)}, // out of the folder, but a picture
        {"../notes.txt", QSize(0, 0)},                                   // out of the folder, and no picture
        {"maps", QSize(0, 0)},                                           // a folder
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        const QString base = QStringLiteral("model/crate%1").arg(++n);
        // OBJ indices count from 1, and each corner names a position and a texture coordinate but
        // no normal. The number ties the file to its own ".mtl".
        WriteFile(Path(base + ".obj"), QStringLiteral("mtllib crate%1.mtl\n"
                                                      "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
                                                      "vt 0 0\nvt 1 0\nvt 0 1\n"
                                                      "usemtl Planks\nf 1/1 2/2 3/3\n")
                                           .arg(n)
                                           .toUtf8());
        // The values come back below as tint, specular colour, glossiness and opacity. Ns 256 is
        // 2^8, so 4 g + 4 = 8 gives a glossiness g of 1; an exponent of 16 would give 0.
        WriteFile(Path(base + ".mtl"), QStringLiteral("newmtl Planks\nKd 0 0.5 1\nKs 0.25 0.25 0.25\n"
                                                      "Ns 256\nd 0.75\nmap_Kd %1\n")
                                           .arg(c.map)
                                           .toUtf8());
        const int before = WarningsNaming("'Planks'");
        MeshNode* node = nullptr;
        ASSERT_NO_THROW(node = scene->ImportModel(Path(base + ".obj")));
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(node->GetMeshes().size(), 1u);
        IMaterial* m = node->GetMeshes()[0]->GetMaterial();
        // The name comes from the ".mtl" file and is also what the warnings quote.
        EXPECT_EQ(m->GetName(), "Planks");
        ExpectColour(m->GetDiffuseTint(), 0, 0.5f, 1);
        EXPECT_NEAR(m->GetOpacity(), 0.75f, 1e-5f);
        ExpectColour(m->GetSpecularColor(), 0.25f, 0.25f, 0.25f);
        // Exponent 256 = 2^(4 g + 4).
        EXPECT_NEAR(m->GetGlossiness(), 1.0f, 1e-5f);
        EXPECT_EQ(PictureSize(m), c.size);
        // A picture that cannot be used costs exactly one warning, while the colours checked above
        // stay the same in each case.
        EXPECT_EQ(WarningsNaming("'Planks'"), before + (c.size.isEmpty() ? 1 : 0));
    }
}

// Material files are held to a stricter rule than pictures: the previous test loads a picture from
// above the model's folder, but an ".mtl" up there is left unread and the model still imports.
TEST_F(ImportedMaterialsTest, MtlFilesAreReadOnlyFromTheModelsFolder)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("model"));
    // The red of this colour is 0, so a red above 0.1 at the end shows that the part got another
    // colour than this one.
    WriteFile(Path("shared.mtl"), "newmtl Planks\nKd 0 0.5 1\n");
    WriteFile(Path("model/crate.obj"), "mtllib ../shared.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Planks\n"
                                       "f 1 2 3\n");
    MeshNode* node = scene->ImportModel(Path("model/crate.obj"));
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->GetMeshes().size(), 1u);
    // The file above the model's folder was not read: not its blue.
    EXPECT_GT(node->GetMeshes()[0]->GetMaterial()->GetDiffuseTint().r, 0.1f);
}

// Sends the scene through save and load and looks at the loaded copy, which has to hold the same
// shared materials, values and picture as the import.
TEST_F(ImportedMaterialsTest, SavedAndReopenedProjectKeepsTheImportedMaterials)
{
    WriteFile(Path("bottle.glb"), GltfFixture::ToGlb(TwoMaterialModel(Picture(4, 2, Qt::blue))));
    ASSERT_NE(scene->ImportModel(Path("bottle.glb")), nullptr);

    MemoryArchive archive;
    archive.Save(scene, Path("project"));
    SerializableObjectFactory objects;
    // The smart pointer owns the loaded scene; the pointer cast from it is borrowed. The cast
    // gives null when nothing was loaded or the object is no scene, so one check covers both.
    std::unique_ptr<QObject> loadedObject(archive.Load(&objects, Path("project")));
    HostScene* loaded = qobject_cast<HostScene*>(loadedObject.get());
    ASSERT_NE(loaded, nullptr);
    // One child of the root: the imported model, with its three parts inside a single mesh node.
    ASSERT_EQ(loaded->GetRoot()->GetChildren().size(), 1u);
    MeshNode* node = qobject_cast<MeshNode*>(loaded->GetRoot()->GetChildren()[0]);
    ASSERT_NE(node, nullptr);
    IMaterial* body = MaterialOfPart(node, "Body");
    IMaterial* label = MaterialOfPart(node, "Label");
    ASSERT_TRUE(body && label);
    // Body and Handle still share one material object after loading, not two equal ones.
    EXPECT_EQ(body, MaterialOfPart(node, "Handle"));
    ExpectColour(body->GetDiffuseTint(), 1, 0, 0);
    EXPECT_NEAR(body->GetOpacity(), 0.5f, 1e-5f);
    // The picture is found again after loading although the project was given only a GLB that
    // carried it.
    EXPECT_EQ(PictureSize(label), QSize(4, 2));
}

} // namespace
