// ".mtl" material files: reading, picture names, malformed documents, and the material drag.
#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/Materials.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Returns the full path of the new file, which lives as long as the temporary folder does.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    // The name may contain folders, as in "boxes/plastic.mtl", and opening a file does not create
    // them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in void
    // functions.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    // The QFile is closed when the function returns, so the data is on disk before the caller
    // reads the path.
    return path;
}

// Six parameters, two of them picture names: one beside the file and one reached through its
// parent folder. The tests below count on that number and on these spellings.
const QByteArray kPlastic = R"(<?xml version="1.0"?>
<material version="1" name="Plastic">
  <parameter name="diffuse-tint" value="#FFFFFF"/>
  <parameter name="opacity" value="0.9"/>
  <parameter name="reflection-fresnel" value="true"/>
  <parameter name="diffuse-texture-name" value="front.png"/>
  <parameter name="reflection-mask-name" value="../masks/mask.png"/>
  <parameter name="refraction-index" value="1.48"/>
</material>
)";

} // namespace

TEST(ReadMaterial, NameAndParametersAsWritten)
{
    QString name;
    QVariantMap parameters;
    ReadMaterial(kPlastic, name, parameters);
    EXPECT_EQ(name, "Plastic");
    // Stops here if the count is off, which would also reveal a parameter read twice or left out.
    ASSERT_EQ(parameters.size(), 6);
    // Colours, numbers and flags all arrive as strings; turning "0.9" into a number is left to the
    // user of the map.
    EXPECT_EQ(parameters.value("diffuse-tint"), QVariant("#FFFFFF"));
    EXPECT_EQ(parameters.value("opacity"), QVariant("0.9"));
    EXPECT_EQ(parameters.value("refraction-index"), QVariant("1.48"));
    // Picture names stay as written; the caller resolves them.
    EXPECT_EQ(parameters.value("diffuse-texture-name"), QVariant("front.png"));
    EXPECT_EQ(parameters.value("reflection-mask-name"), QVariant("../masks/mask.png"));
}

namespace {

// Builds a small document whose one value would grow enormously if a reader expanded its entities,
// to check that it is refused.
QByteArray EntityBomb()
{
    QByteArray doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE material [\n<!ENTITY l0 \"lol\">\n";
    // Each entity is ten references to the one before: l1 stands for 10 copies of "lol", l2 for
    // 100, and l9 for a thousand million.
    for (int i = 1; i < 10; ++i) {
        doc += "<!ENTITY l" + QByteArray::number(i) + " \"";
        for (int k = 0; k < 10; ++k)
            doc += "&l" + QByteArray::number(i - 1) + ";";
        doc += "\">\n";
    }
    // Only l9 is used, and using it once is enough to pull in the whole chain.
    doc += "]>\n<material version=\"1\" name=\"x\"><parameter name=\"diffuse-tint\" "
           "value=\"&l9;\"/></material>\n";
    return doc;
}

} // namespace

TEST(ReadMaterial, BadDocumentsAreInvalidParameters)
{
    struct
    {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"not XML", "this is not a material"},
        {"unclosed element", "<material version=\"1\" name=\"x\"><parameter name=\"a\" value=\"1\">"},
        {"empty", ""},
        {"wrong root", "<materials><parameter name=\"a\" value=\"1\"/></materials>"},
        // Ten entities each ten times the one before: a gigabyte of text from a small file.
        {"entity expansion", EntityBomb()},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Start values that no document here contains, so any write to the outputs can be seen
        // after the failure.
        QString name = "kept";
        QVariantMap parameters{{"kept", 1}};
        try {
            ReadMaterial(k.data, name, parameters);
            // Reached only if ReadMaterial returned. It records a failure without throwing, so the
            // remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const InvalidParameterException& e) {
            EXPECT_EQ(e.GetFunction(), "ReadMaterial");
            EXPECT_EQ(e.GetParameter(), "data");
            EXPECT_FALSE(e.GetMessage().isEmpty());
        }
        // A failed read leaves both outputs as they were, even where a parameter came before the
        // error, as in the unclosed element. Results must therefore be handed over only once the
        // whole document is accepted.
        EXPECT_EQ(name, "kept");
        EXPECT_EQ(parameters, QVariantMap({{"kept", 1}}));
    }
}

TEST(GetDefaultMaterial, RelativePictureNamesFollowTheFile)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "boxes/plastic.mtl", kPlastic);
    const QVariantMap parameters = GetDefaultMaterial(path);
    // The base is the folder of the material file, not the current folder of the process.
    const QString folder = QFileInfo(path).absolutePath();
    EXPECT_EQ(parameters.value("diffuse-texture-name").toString(), folder + "/front.png");
    // For a file in "boxes", "boxes/../masks/mask.png" is shortened to "masks/mask.png" beside it.
    EXPECT_EQ(parameters.value("reflection-mask-name").toString(),
              QDir::cleanPath(folder + "/../masks/mask.png"));
    // Only picture names are completed; other values pass through as text.
    EXPECT_EQ(parameters.value("opacity"), QVariant("0.9"));
    EXPECT_EQ(parameters.size(), 6);
}

TEST(GetDefaultMaterial, ResourceFileWithBackslashes)
{
    const QVariantMap parameters = GetDefaultMaterial(":/testmaterials/tea.mtl");
    // The result has forward slashes only, as resource paths need them on every platform.
    EXPECT_EQ(parameters.value("diffuse-texture-name").toString(), ":/testmaterials/labels/tea label.png");
    EXPECT_EQ(parameters.value("reflection-texture-name").toString(), ":/textures/env1 high.hdr");
    // An empty picture name means no picture and must stay empty; joined to the folder it would
    // look like a path.
    EXPECT_EQ(parameters.value("bump-texture-name").toString(), "");
    EXPECT_EQ(parameters.value("reflection-fresnel"), QVariant("true"));
}

TEST(GetDefaultMaterial, AbsolutePictureNamesStay)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "abs.mtl",
                                   "<material version=\"1\" name=\"a\">"
                                   "<parameter name=\"diffuse-texture-name\" value=\"/srv/pictures/a.png\"/>"
                                   "</material>");
    // The picture does not have to exist: the name is worked out without opening it.
    EXPECT_EQ(GetDefaultMaterial(path).value("diffuse-texture-name").toString(), "/srv/pictures/a.png");
}

TEST(GetDefaultMaterial, UnreadableOrMalformedFilesAreLoadingErrors)
{
    QTemporaryDir dir;
    const QString broken = WriteFile(dir, "broken.mtl", "<material version=\"1\"><parameter");
    const QString wrongRoot = WriteFile(dir, "root.mtl", "<texture/>");
    // A missing file, broken XML, a wrong root element and a folder fail at different steps, yet
    // the caller gets the one exception type for all of them.
    for (const QString& path : {dir.filePath("missing.mtl"), broken, wrongRoot, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        try {
            GetDefaultMaterial(path);
            ADD_FAILURE() << "no exception";
        } catch (const LoadingException& e) {
            // The path must be in the message, since a parse error alone would not tell which file
            // was meant.
            EXPECT_TRUE(e.GetMessage().contains(path)) << e.GetMessage().toStdString();
        }
    }
}

TEST(MaterialMimeData, CarriesTheMaterialAsDataAndOneFileUrl)
{
    const QVariantMap parameters{{"opacity", "0.5"}, {"diffuse-tint", "#102030"}};
    // Declared outside the blocks, so the file can still be looked for after the object is gone.
    QString tempPath;
    {
        MaterialMimeData data(parameters, "Front");
        EXPECT_EQ(data.GetParameters(), parameters);
        EXPECT_EQ(data.GetBaseFolder(), "Front");
        ASSERT_FALSE(data.formats().isEmpty());
        // The material's own format comes first, so a target that takes the first format it knows
        // gets the data and not the file link.
        EXPECT_EQ(data.formats().first(), "text/cartana-material");
        ASSERT_EQ(data.urls().size(), 1);
        tempPath = data.urls().first().toLocalFile();
        EXPECT_TRUE(tempPath.endsWith(".mtl"));

        // The file reads back as the same material.
        QString name;
        QVariantMap read;
        // The temporary file must be complete while the object still lives, as a drop target may
        // open it at any time.
        ReadMaterial(ReadAllFile(tempPath), name, read);
        EXPECT_EQ(name, "Front");
        EXPECT_EQ(read, parameters);
        // The data in memory holds the same document as the file, so a target may use either.
        ReadMaterial(data.data("text/cartana-material"), name, read);
        EXPECT_EQ(read, parameters);

        data.Cleanup();
        EXPECT_FALSE(QFile::exists(tempPath));
        // A second call must do no harm, because the destructor also cleans up after an explicit
        // Cleanup.
        data.Cleanup();
    }
    {
        // Here Cleanup is not called, so only the destructor at the end of the block can remove
        // the file.
        MaterialMimeData data(parameters, "Back");
        tempPath = data.urls().first().toLocalFile();
        EXPECT_TRUE(QFile::exists(tempPath));
    }
    // A drag that ended without a drop leaves no file behind.
    EXPECT_FALSE(QFile::exists(tempPath));
}
