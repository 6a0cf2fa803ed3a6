// Projects holding each book, saved and loaded through the project format's plug-in, as a user's
// file goes.
#include "built_leafbound.h"

#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <hostmodels/assimp_model_factory.h>
#include <vortatest/test_host.h>

#include <vorta/Generators.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// One book's round trip: what is set on it, and what its saved record must contain.
struct BookCase
{
    const char* id;
    // Properties set before saving, with the keys the record holds them under.
    QList<std::pair<const char*, QVariant>> edits;
    // Record keys are spelled differently from the property names, as solidCoverImage is saved
    // under solid-cover-image, so they are listed apart from the edits.
    QStringList keys;
};

class BookProjects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp also skips the test body, so a build without the format plug-in
        // reports a skip rather than a failure.
        if (BuiltPluginPath("projxml").isEmpty())
            GTEST_SKIP() << "the project format plug-in is not built";
        ASSERT_TRUE(leafbound.plugin && projxml.plugin);
        host.App().InitializePlugins({projxml.plugin, leafbound.plugin});
        ASSERT_TRUE(folder.isValid());
    }

    // The order of these members matters. The host is built with a pointer to models and is given
    // both plug-ins, and members are destroyed in reverse order, so the host goes before
    // everything it uses.
    AssimpModelFactory models;
    BuiltPlugin leafbound{"leafbound"};
    BuiltPlugin projxml{"projxml"};
    TestHost host{TestHost::OptionsWithModels(&models)};
    QTemporaryDir folder;
};

TEST_F(BookProjects, EachBookSavesAndLoadsWithItsKeys)
{
    const QStringList standing{"width", "height", "thickness", "solid-cover-image", "smart-scale"};
    const QStringList spread{"width", "height", "opened-at", "solid-spread-image"};
    // Edits are applied in the order listed, so the spreads that change openedAt set it before
    // their width and height. The float values are multiples of 1/8, which binary floats hold
    // exactly, so they can be compared for equality after passing through text.
    const BookCase cases[] = {
        {"generator.Book.HardCover",
         {{"width", 18.5f},
          {"height", 26.0f},
          {"thickness", 4.25f},
          {"solidCoverImage", true},
          {"smartScaling", false},
          {"showDustJacket", true},
          {"flatSpine", true},
          {"flapsWidth", 6.5f}},
         standing + QStringList{"show-dust-jacket", "flat-spine", "flaps-width"}},
        {"generator.Book.Paperback",
         {{"width", 11.5f}, {"height", 18.0f}, {"thickness", 1.75f}, {"smartScaling", true}, {"type", 2}},
         standing + QStringList{"type"}},
        {"generator.Book.Magazine", {{"width", 20.0f}, {"height", 27.5f}, {"thickness", 0.375f}}, standing},
        {"generator.Book.HardCoverSpread",
         {{"openedAt", 2},
          {"width", 30.5f},
          {"height", 22.0f},
          {"solidSpreadImage", false},
          {"showDustJacket", true}},
         spread + QStringList{"show-dust-jacket"}},
        {"generator.Book.PaperbackSpread", {{"openedAt", 1}, {"width", 24.0f}, {"height", 18.5f}}, spread},
        {"generator.Book.MagazineSpread",
         {{"width", 40.0f}, {"height", 27.0f}, {"solidSpreadImage", false}},
         spread},
        {"generator.Book.Stepback",
         {{"width", 12.5f}, {"height", 19.0f}, {"thickness", 2.125f}, {"stepbackWidth", 6.75f}, {"type", 1}},
         standing + QStringList{"stepback-width", "type"}},
        {"generator.Book.PaperbackRoundCorners",
         {{"width", 14.0f}, {"height", 21.0f}, {"thickness", 3.0f}, {"solidCoverImage", true}},
         standing},
    };
    for (const BookCase& c : cases) {
        SCOPED_TRACE(c.id);
        Document* document = host.NewDocument(false);
        INode* added = document->Scene()->GetRoot()->AddMesh("Book", c.id);
        IMeshNode* node = qobject_cast<IMeshNode*>(added);
        IGenerator* generator = node->GetGenerator();
        ASSERT_TRUE(generator);
        // setProperty returns false for a name the class does not declare, so a misspelt or
        // renamed property stops the test here instead of quietly becoming a dynamic one.
        for (const auto& edit : c.edits)
            ASSERT_TRUE(generator->setProperty(edit.first, edit.second)) << edit.first;
        // What the book kept (a spread's new position refits its size to its pictures).
        QVariantMap kept;
        for (const auto& edit : c.edits)
            kept.insert(edit.first, generator->property(edit.first));
        // Taken before saving, so the loaded mesh is measured against the book as it was edited.
        const TBBox<float> before = BoundsOf(PartsOf(node));

        // The ids differ, so each case writes its own file; the temporary folder removes them all
        // at the end.
        const QString path = folder.filePath(QString(c.id) + ".cartana");
        host.App().DocumentsList()->SaveDocument(document, path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains(QString("\"%1\"").arg(c.id))) << text.toStdString();
        // Looks for the raw attribute, such as val:opened-at=, in the file's text. A key renamed
        // in both Save and Load would still pass the round trip below, but it would break files
        // that users already have.
        for (const QString& key : c.keys)
            EXPECT_TRUE(text.contains("val:" + key + "=")) << key.toStdString();

        Document* loaded = host.App().DocumentsList()->OpenFile(path, false);
        ASSERT_TRUE(loaded);
        const NodeList children = loaded->Scene()->GetRoot()->GetChildren();
        // The document held one mesh under its root, so exactly one must come back. The check is
        // fatal because children[0] is read next.
        ASSERT_EQ(children.size(), 1u);
        IMeshNode* back = qobject_cast<IMeshNode*>(children[0]);
        ASSERT_TRUE(back && back->GetGenerator());
        EXPECT_STREQ(back->GetGenerator()->metaObject()->className(), generator->metaObject()->className());
        // Compared with what the generator reported after all the edits, not with the values asked
        // for, since a setter may adjust another property.
        for (const auto& edit : c.edits)
            EXPECT_EQ(back->GetGenerator()->property(edit.first), kept.value(edit.first)) << edit.first;
        // The loaded book builds the same mesh.
        const TBBox<float> after = BoundsOf(PartsOf(back));
        // Bounds come from float arithmetic on the vertices, so a small difference is allowed on
        // each axis.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(after.min[axis], before.min[axis], 1e-4) << axis;
            EXPECT_NEAR(after.max[axis], before.max[axis], 1e-4) << axis;
        }
        // Equal bounds could still hide a different choice of parts, for example pages in place of
        // a solid spread, so the names are compared too.
        EXPECT_EQ(NamesOf(PartsOf(back)), NamesOf(PartsOf(node)));
    }
}

} // namespace
