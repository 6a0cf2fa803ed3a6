// A project holding a lathe, saved and reopened through the project format's plug-in.
#include <vortatest/built_plugin.h>

#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <vortatest/memory_serialization.h>
#include <vortatest/test_host.h>

#include <vorta/Exceptions.h>
#include <vorta/Generators.h>
#include <vorta/Materials.h>
#include <vorta/Mesh.h>
#include <vorta/Scene.h>
#include <vorta/Serialization.h>

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Uses two plug-ins, one for the lathe and one for the file format. The members are destroyed in
// reverse order: the folder with its files first, then the host, then the plug-ins.
class TurnformProjects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the format plug-in there is nothing to save with, so the tests are skipped and
        // not failed.
        if (BuiltPluginPath("projxml").isEmpty())
            GTEST_SKIP() << "the project format plug-in is not built";
        ASSERT_TRUE(turnform.plugin && projxml.plugin);
        // Both must be initialised before the first save or load: one supplies the project format,
        // the other the generator that the project names.
        host.App().InitializePlugins({projxml.plugin, turnform.plugin});
        ASSERT_TRUE(folder.isValid());
    }

    // Lets the generator save itself into memory, key by key. This gives a view of its state that
    // does not depend on the project format.
    static MemorySaver Record(IGenerator* generator)
    {
        MemorySaver saver;
        qobject_cast<ISerializable*>(generator)->Save(&saver);
        return saver;
    }

    BuiltPlugin turnform{"turnform"};
    BuiltPlugin projxml{"projxml"};
    TestHost host;
    QTemporaryDir folder;
};

TEST_F(TurnformProjects, ALatheComesBackWithItsParametersAndProfile)
{
    Document* document = host.NewDocument(false);
    IMeshNode* node =
        qobject_cast<IMeshNode*>(document->Scene()->GetRoot()->AddMesh("Lathe", "generator.lathe"));
    ASSERT_TRUE(node);
    IGenerator* lathe = node->GetGenerator();
    // The fractions 0.75, -45.5 and 200.25 are exact in binary, so they can be compared for
    // equality after passing through text.
    const QList<std::pair<const char*, QVariant>> edits{
        {"segments", 24},       {"smoothness", 0.75f},        {"hardVerticalEdges", true},
        {"bottomCap", true},    {"automaticAlignment", true}, {"flipTextureMapping", true},
        {"startAngle", -45.5f}, {"endAngle", 200.25f},        {"caps", true},
    };
    // The property name is streamed into the failure, because the loop would not otherwise tell
    // which edit was refused.
    for (const auto& edit : edits)
        ASSERT_TRUE(lathe->setProperty(edit.first, edit.second)) << edit.first;
    // A profile of several paths, one of them double-sided, from the editor.
    host.Windows().dialogCallback = [](QDialog* dialog) {
        // Picks the preset by its resource path and confirms the dialog, as a user would.
        for (QAction* action : dialog->findChildren<QAction*>())
            if (action->objectName() == ":/lathe/samples/Beer Closed.svg")
                action->trigger();
        dialog->findChild<QPushButton*>("btnOk")->click();
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(QMetaObject::invokeMethod(lathe, "editCurve"));
    // Taken after the last edit and before the file is written, so it is the reference for both
    // the file and the reopened lathe.
    const MemorySaver saved = Record(lathe);
    // Shows that the preset really replaced the profile; otherwise the comparison below would
    // prove little.
    ASSERT_GT(saved.values["curves-count"].toInt(), 5);

    const QString path = folder.filePath("lathe.cartana");
    host.App().DocumentsList()->SaveDocument(document, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("\"generator.lathe\""));
    // The list also names keys whose properties were not edited above, so values left alone must
    // be written too.
    for (const char* key :
         {"segments", "smoothness", "hard-vertical-edges", "hard-horizontal-edges", "top-cap", "bottom-cap",
          "automatic-alignment", "generate-backfaces", "flip-normals", "flip-texture-mapping", "start-angle",
          "end-angle", "caps", "curves-count", "curves-data-version", "curves-data"})
        EXPECT_TRUE(text.contains(key)) << key;
    // The profile's data must stand in the file exactly as the generator saved it.
    EXPECT_TRUE(text.contains(saved.values["curves-data"].toString()));

    Document* loaded = host.App().DocumentsList()->OpenFile(path, false);
    ASSERT_TRUE(loaded);
    const NodeList children = loaded->Scene()->GetRoot()->GetChildren();
    ASSERT_EQ(children.size(), 1u);
    IMeshNode* back = qobject_cast<IMeshNode*>(children[0]);
    ASSERT_TRUE(back && back->GetGenerator());
    IGenerator* reopened = back->GetGenerator();
    // Properties are read back by the same names they were set with.
    for (const auto& edit : edits)
        EXPECT_EQ(reopened->property(edit.first), edit.second) << edit.first;
    const MemorySaver again = Record(reopened);
    // The profile is compared through its saved form, which covers the curves without reading them
    // one by one.
    EXPECT_EQ(again.values["curves-data"], saved.values["curves-data"]);
    EXPECT_EQ(again.values["curves-count"], saved.values["curves-count"]);

    // The reopened lathe builds the same mesh.
    ASSERT_EQ(back->GetMeshes().size(), node->GetMeshes().size());
    // The sizes were checked by a fatal assertion, so one index is valid for both lists.
    for (size_t i = 0; i < node->GetMeshes().size(); ++i) {
        SCOPED_TRACE(i);
        IMesh* a = node->GetMeshes()[i];
        IMesh* b = back->GetMeshes()[i];
        EXPECT_EQ(b->GetName(), a->GetName());
        EXPECT_EQ(b->GetMaterial()->GetName(), a->GetMaterial()->GetName());
        ASSERT_EQ(b->GetVertices().size(), a->GetVertices().size());
        EXPECT_EQ(b->GetIndices(), a->GetIndices());
        // Takes every seventh vertex, 0, 7, 14 and so on, as a sample. Exact equality is intended:
        // equal parameters and an equal profile must give equal positions.
        for (size_t v = 0; v < a->GetVertices().size(); v += 7) {
            EXPECT_EQ(b->GetVertices()[v].pos.x, a->GetVertices()[v].pos.x);
            EXPECT_EQ(b->GetVertices()[v].pos.z, a->GetVertices()[v].pos.z);
        }
    }
    EXPECT_TRUE(back->GetMeshes().size() > 8);
}

TEST_F(TurnformProjects, ADamagedProfileFailsTheProjectWithItsMessage)
{
    Document* document = host.NewDocument(false);
    // The default profile is enough here, since only its version number is changed.
    document->Scene()->GetRoot()->AddMesh("Lathe", "generator.lathe");
    const QString path = folder.filePath("damaged.cartana");
    host.App().DocumentsList()->SaveDocument(document, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QString text = QString::fromUtf8(file.readAll());
    // The version of the profile's record stream, made one the lathe cannot read.
    const int at = text.indexOf("curves-data-version");
    ASSERT_GE(at, 0);
    // The key is 19 characters long, so the search starts right behind it and the first 2 found is
    // the version's value.
    const int two = text.indexOf("2", at + 19);
    ASSERT_GT(two, at);
    // One digit replaces another, so the file keeps its structure and the project reader still
    // gets as far as the lathe.
    text[two] = '7';
    // Reading left the position at the end. Cutting the file to zero length also moves the
    // position back, so the new text starts at the beginning.
    file.resize(0);
    file.write(text.toUtf8());
    // Closing flushes the text to disk before the project is opened from the same path.
    file.close();

    // The lathe's failure is the project's, with the lathe's message.
    try {
        host.App().DocumentsList()->OpenFile(path, false);
        ADD_FAILURE() << "the damaged project opened";
    } catch (const LoadingException& e) {
        // The 7 in the message is the digit written above, which shows that the refusal comes from
        // the version check.
        EXPECT_EQ(e.GetMessage(), "Can't read lathe curve. Unsupported version 7");
    }
}

} // namespace
