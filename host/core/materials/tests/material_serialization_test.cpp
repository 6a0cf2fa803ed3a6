/*
 * Checks that a material survives saving and loading, with special care for the paths of its
 * pictures. Save puts the name and a parameter map into a RecordSaver; a RecordLoader takes a copy
 * of that record and hands it as text to Load on another material. Both carry a context string,
 * the project folder, which decides whether a picture is stored relative and where it is looked
 * for again. Giving saver and loader different contexts plays the part of a moved project.
 */
#include "test_materials.h"

#include <vorta/Exceptions.h>
#include <vorta/Serialization.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kBase = QStringLiteral(":/materialtest");

// Keeps what an object saves; values and map entries come back as strings, as from a file.
class RecordSaver : public ISaver
{
public:
    explicit RecordSaver(const QString& context) : context_(context) {}
    void SaveObject(const QString&, QObject*) override {}
    void SaveObjectList(const QString&, const QObjectList&) override {}
    // Kept by key, so a second save under the same key replaces the first.
    void SaveVariantMap(const QString& key, const QVariantMap& map) override { maps[key] = map; }
    void SaveValue(const QString& key, const QVariant& value) override { values[key] = value; }
    const QString& Context() const override { return context_; }

    QVariantMap values;
    QMap<QString, QVariantMap> maps;

private:
    QString context_;
};

// Plays a saved record back. Its context is passed separately from the saver's, so the same record
// can be loaded as if from another folder.
class RecordLoader : public ILoader
{
public:
    RecordLoader(const RecordSaver& saved, const QString& context) : saved_(saved), context_(context) {}
    QVariant Value(const QString& key, const QVariant& defaultValue) override
    {
        // A key that was not saved gives the caller's default, as distinct from a saved empty
        // string.
        return saved_.values.contains(key) ? QVariant(saved_.values[key].toString()) : defaultValue;
    }
    QObject* Object(const QString&) override { return nullptr; }
    QObjectList ObjectList(const QString&) override { return {}; }
    QVariantMap VariantMap(const QString& key) override
    {
        QVariantMap map;
        // For a key that was not saved, operator[] inserts an empty map, so the caller gets no
        // entries and no error.
        const QVariantMap& stored = saved_.maps[key];
        for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
            map.insert(it.key(), it.value().toString());
        return map;
    }
    const QString& Context() const override { return context_; }
    QString ClassName() const override { return QStringLiteral("material"); }

private:
    RecordSaver saved_;
    QString context_;
};

} // namespace

TEST(MaterialSerialization, ClassIdIsMaterial)
{
    HostMaterial material;
    EXPECT_STREQ(material.ClassName(), "material");
    // Compares the two pointers, not their text, so both functions must return the same string
    // object.
    EXPECT_EQ(material.ClassName(), HostMaterial::staticClassName());
    // qobject_cast finds an interface only if the class declares it with Q_INTERFACES; inheriting
    // from it is not enough.
    EXPECT_NE(qobject_cast<ISerializable*>(&material), nullptr);
    EXPECT_NE(qobject_cast<IUserInterfaceProperties*>(&material), nullptr);
}

TEST(MaterialSerialization, SavedMaterialLoadsBackWithItsPictures)
{
    HostMaterial source("Front", SideMaterialParameters("front.png"), kBase);
    source.SetOpacity(0.75f);
    source.SetDiffuseTint(ColorF{0.3f, 0.6f, 0.9f, 1.0f});
    source.SetCrop(QRectF(0.25, 0, 0.5, 1));
    // This key has no getter, so only the comparison of the whole maps below shows that it was
    // saved.
    source.SetParameters({{"reflection-depth", "6"}}, QString());

    // The braces matter: with round brackets, saver(QString()) would declare a function.
    RecordSaver saver{QString()};
    source.Save(&saver);
    EXPECT_EQ(saver.values.value("name").toString(), "Front");
    ASSERT_TRUE(saver.maps.contains("parameters"));

    HostMaterial loaded;
    RecordLoader loader(saver, QString());
    loaded.Load(&loader);
    EXPECT_EQ(loaded.GetName(), "Front");
    EXPECT_EQ(loaded.GetParameters(), source.GetParameters());
    EXPECT_FLOAT_EQ(loaded.GetOpacity(), 0.75f);
    EXPECT_FLOAT_EQ(loaded.GetDiffuseTint().g, 0.6f);
    EXPECT_EQ(loaded.GetCrop(), QRectF(0.25, 0, 0.5, 1));
    // The context is empty, so the picture must be found through the full path in the record.
    IImage* image = loaded.GetImage(MATERIAL_SLOT_DIFFUSE);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 4);
    image->Release();
}

// Pictures inside the project's folder are stored relative to it, so a project moved with its
// pictures still finds them.
TEST(MaterialSerialization, PicturesInTheProjectFolderMoveWithIt)
{
    QTemporaryDir first, second;
    QDir(first.path()).mkdir("textures");
    QDir(second.path()).mkdir("textures");
    ASSERT_TRUE(QFile::copy(":/materialtest/back.png", first.filePath("textures/back.png")));
    // The second folder holds front.png under the name back.png. The width then tells which folder
    // was read: 4 for the second, 2 for the first.
    ASSERT_TRUE(QFile::copy(":/materialtest/front.png", second.filePath("textures/back.png")));

    HostMaterial source(
        "Box",
        {{"diffuse-texture-name", "textures/back.png"}, {"bump-texture-name", ":/materialtest/front.png"}},
        first.path());
    // On Windows the context now has backslashes while the picture path has slashes, and the
    // picture must still be recognised as lying inside the folder.
    RecordSaver saver(QDir::toNativeSeparators(first.path()));
    source.Save(&saver);
    EXPECT_EQ(saver.maps["parameters"].value("diffuse-texture-name").toString(), "textures/back.png");
    // A resource path lies outside the project folder and is stored as it is.
    EXPECT_EQ(saver.maps["parameters"].value("bump-texture-name").toString(), ":/materialtest/front.png");

    HostMaterial loaded;
    RecordLoader loader(saver, QDir::toNativeSeparators(second.path()));
    loaded.Load(&loader);
    // The relative name is resolved against the loader's context, not the folder it was saved
    // from.
    EXPECT_EQ(loaded.GetDiffuseTexture(), QDir(second.path()).filePath("textures/back.png"));
    IImage* image = loaded.GetImage(MATERIAL_SLOT_DIFFUSE);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 4); // the second folder's picture
    image->Release();
}

TEST(MaterialSerialization, PicturesElsewhereStayAbsolute)
{
    QTemporaryDir project, pictures;
    ASSERT_TRUE(QFile::copy(":/materialtest/back.png", pictures.filePath("back.png")));
    HostMaterial source("Box", {{"diffuse-texture-name", pictures.filePath("back.png")}}, QString());
    RecordSaver saver(project.path());
    source.Save(&saver);
    // The two temporary folders are separate, and the record must hold the full path, not one that
    // climbs out of the project with "..".
    EXPECT_EQ(saver.maps["parameters"].value("diffuse-texture-name").toString(),
              pictures.filePath("back.png"));
}

TEST(MaterialSerialization, DamagedValueIsALoadingError)
{
    // The record is filled by hand because a material refuses such a value and so could not save
    // it.
    RecordSaver saver{QString()};
    saver.SaveValue("name", "Broken");
    saver.SaveVariantMap("parameters", {{"opacity", "half"}});
    HostMaterial loaded;
    RecordLoader loader(saver, QString());
    // Written as try and catch because the message is checked too: it must name both the material
    // and the key, so that the user can find the damaged entry.
    try {
        loaded.Load(&loader);
        // Reached only if Load accepts the value; FAIL then ends the test.
        FAIL() << "no exception";
    } catch (const LoadingException& e) {
        EXPECT_TRUE(e.GetMessage().contains("Broken"));
        EXPECT_TRUE(e.GetMessage().contains("opacity"));
    }
}

// A record without parameters (an older or hand-made file) gives the default material.
TEST(MaterialSerialization, RecordWithoutParametersGivesDefaults)
{
    RecordSaver saver{QString()};
    saver.SaveValue("name", "Plain");
    HostMaterial loaded;
    RecordLoader loader(saver, QString());
    // The loader returns an empty map for the parameters, which must count as nothing given and
    // not as damage.
    loaded.Load(&loader);
    EXPECT_EQ(loaded.GetName(), "Plain");
    // The names differ on purpose without harm, as the name is saved apart from the parameters.
    EXPECT_EQ(loaded.GetParameters(), HostMaterial("X", QVariantMap(), QString()).GetParameters());
}
