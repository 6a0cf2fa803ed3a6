// Projects holding each picture shape, saved and loaded through the project format's plug-in, as
// a user's file goes; and a damaged count in a project record.
#include <vortatest/built_plugin.h>
#include <vortatest/mesh_node_parts.h>

#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <vortatest/test_host.h>

#include <vorta/Exceptions.h>
#include <vorta/Generators.h>
#include <vorta/Scene.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One shape's trip through a project file. The test sets the edits on a new generator, saves its
// document, looks for the id and keys in the saved text, then opens the file and compares the
// loaded generator and its mesh with the originals.
struct ProjectCase
{
    const char* id;
    // Properties set before saving, with the keys the record holds them under.
    QList<std::pair<const char*, QVariant>> edits;
    // Record keys can differ from property names: numberImages is saved as number-of-images and
    // twist as stack-twist.
    QStringList keys;
};

class PictureProjects : public ::testing::Test
{
protected:
    // The two plug-ins are treated differently: an unbuilt project format skips the test, because
    // nothing can be saved without it, while a picture or format plug-in that fails to load is a
    // failure.
    void SetUp() override
    {
        if (BuiltPluginPath("projxml").isEmpty())
            GTEST_SKIP() << "the project format plug-in is not built";
        ASSERT_TRUE(flatprint.plugin && projxml.plugin);
        host.App().InitializePlugins({projxml.plugin, flatprint.plugin});
        ASSERT_TRUE(folder.isValid());
    }

    // Gives null when the new node is not a mesh node, so callers assert the result before using
    // it.
    IGenerator* Add(Document* document, const char* id)
    {
        INode* added = document->Scene()->GetRoot()->AddMesh("Pictures", id);
        IMeshNode* node = qobject_cast<IMeshNode*>(added);
        return node ? node->GetGenerator() : nullptr;
    }

    // Returns the path without checking the write. A failed save shows up afterwards, when the
    // text read from that path lacks the expected keys.
    QString Save(Document* document, const QString& name)
    {
        const QString path = folder.filePath(name + ".cartana");
        host.App().DocumentsList()->SaveDocument(document, path);
        return path;
    }

    // An unreadable file gives an empty string, which makes the callers' searches for keys fail.
    static QString Text(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Members are destroyed in reverse order, so the host goes before the two plug-in holders it
    // was initialized from. Keep the holders declared first.
    BuiltPlugin flatprint{"flatprint"};
    BuiltPlugin projxml{"projxml"};
    TestHost host;
    // Removes itself and the files saved in it when the fixture is destroyed.
    QTemporaryDir folder;
};

TEST_F(PictureProjects, EachShapeSavesAndLoadsWithItsKeys)
{
    const QStringList stackKeys{"width", "height",           "corner",  "thickness",
                                "space", "number-of-images", "disorder"};
    // The fractions are sums of powers of two, such as 0.3125 = 5/16, so they are exact as floats
    // and short as decimals, and writing them as text loses nothing.
    const ProjectCase cases[] = {
        {"generator.Images.Image",
         {{"width", 12.5f},
          {"height", 31.25f},
          {"corner", 0.25f},
          {"border", 0.125f},
          {"bend", -37.5f},
          {"thickness", 0.0625f}},
         {"width", "height", "corner", "border", "bend", "thickness"}},
        {"generator.Images.Stack",
         {{"width", 14.0f},
          {"height", 9.5f},
          {"numberImages", 7},
          {"space", 0.25f},
          {"disorder", 0.75f},
          {"twist", -62.5f}},
         stackKeys + QStringList{"stack-twist"}},
        {"generator.Images.StackPlus1",
         {{"width", 21.0f},
          {"corner", 0.5f},
          {"thickness", 0.125f},
          {"numberImages", 3},
          {"imageDistance", 0.875f}},
         stackKeys + QStringList{"image-distance"}},
        {"generator.Images.Fan",
         {{"height", 22.5f}, {"numberImages", 100}, {"space", 0.5f}, {"spread", 0.3125f}},
         stackKeys + QStringList{"fan-spread"}},
    };
    for (const ProjectCase& c : cases) {
        SCOPED_TRACE(c.id);
        Document* document = host.NewDocument(false);
        IGenerator* generator = Add(document, c.id);
        ASSERT_TRUE(generator);
        // setProperty returns false for an undeclared property, so a misspelt name stops the test
        // here.
        for (const auto& edit : c.edits)
            ASSERT_TRUE(generator->setProperty(edit.first, edit.second)) << edit.first;

        const QString path = Save(document, QString(c.id));
        const QString text = Text(path);
        EXPECT_TRUE(text.contains(QString("\"%1\"").arg(c.id))) << text.toStdString();
        for (const QString& key : c.keys)
            EXPECT_TRUE(text.contains("val:" + key + "=\"")) << key.toStdString();

        Document* loaded = host.App().DocumentsList()->OpenFile(path, false);
        ASSERT_TRUE(loaded);
        // Each case has a document of its own, so the loaded root must hold exactly the one node
        // added above.
        const NodeList children = loaded->Scene()->GetRoot()->GetChildren();
        ASSERT_EQ(children.size(), 1u);
        IMeshNode* node = qobject_cast<IMeshNode*>(children[0]);
        ASSERT_TRUE(node && node->GetGenerator());
        IGenerator* back = node->GetGenerator();
        EXPECT_STREQ(back->metaObject()->className(), generator->metaObject()->className());
        // These four exist on every shape and are compared even where the case leaves them alone:
        // the stack's corner and thickness must come back as their defaults.
        for (const char* name : {"width", "height", "corner", "thickness"})
            EXPECT_EQ(back->property(name), generator->property(name)) << name;
        for (const auto& edit : c.edits)
            EXPECT_EQ(back->property(edit.first), edit.second) << edit.first;
        // The loaded shape builds the same mesh as the saved one.
        const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(node);
        // The first document is still open, so its mesh can be built for comparison with the
        // loaded one.
        IMeshNode* original = qobject_cast<IMeshNode*>(document->Scene()->GetRoot()->GetChildren()[0]);
        const std::vector<RecordingMeshBuilder::Part> saved = PartsOf(original);
        ASSERT_EQ(parts.size(), saved.size());
        const TBBox<float> a = BoundsOf(parts), b = BoundsOf(saved);
        EXPECT_EQ(a.min.x, b.min.x);
        EXPECT_EQ(a.max.y, b.max.y);
        EXPECT_EQ(a.max.z, b.max.z);
    }
}

TEST_F(PictureProjects, AProjectWithACountOutOfRangeIsNotOpened)
{
    Document* document = host.NewDocument(false);
    ASSERT_TRUE(Add(document, "generator.Images.Stack"));
    const QString path = Save(document, "stack");
    QString text = Text(path);
    // The count as the project format writes it, turned into one the shape refuses.
    ASSERT_TRUE(text.contains("val:number-of-images=\"20\""));
    // The assertion above makes sure this replaces something. 250 lies beyond the upper limit of
    // 100.
    text.replace("val:number-of-images=\"20\"", "val:number-of-images=\"250\"");
    const QString damaged = folder.filePath("damaged.cartana");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    // Closing flushes the buffered text, which must be on disk before the file is opened as a
    // project.
    file.close();

    // The shape refuses the record, and with it the project fails to open.
    EXPECT_THROW(host.App().DocumentsList()->OpenFile(damaged, false), Exception);
}

} // namespace
