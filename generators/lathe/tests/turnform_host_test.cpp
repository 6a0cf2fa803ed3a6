// The built turnform plug-in in the stand-in host: its registration, a lathe created by id in a
// document, and the curve editor's hand-off to the document's undo history.
#include <vortatest/built_plugin.h>

#include <hostcore/document.h>
#include <hostcore/document_undo.h>
#include <vortatest/test_host.h>

#include <vorta/Generators.h>
#include <vorta/Materials.h>
#include <vorta/Mesh.h>
#include <vorta/Scene.h>
#include <vorta/Serialization.h>

#include <QAction>
#include <QDialog>
#include <QJsonObject>
#include <QPushButton>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test gets a fresh plug-in wrapper and host, so documents and undo steps do not carry over
// from one test to the next.
class Turnform : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, and the loader's own text
        // says why the library did not load.
        ASSERT_TRUE(turnform.plugin) << turnform.loader.errorString().toStdString();
        host.App().InitializePlugins({turnform.plugin});
    }

    // A windowless document holding one lathe.
    IMeshNode* AddLathe(Document*& document)
    {
        document = host.NewDocument(false);
        // The node is created by the generator's id, which is known only after SetUp has
        // initialised the plug-in.
        INode* node = document->Scene()->GetRoot()->AddMesh("Lathe", "generator.lathe");
        return qobject_cast<IMeshNode*>(node);
    }

    // Names in mesh order, so tests can check positions as well as count a name.
    static QStringList PartNames(IMeshNode* node)
    {
        QStringList names;
        for (IMesh* mesh : node->GetMeshes())
            names << mesh->GetName();
        return names;
    }

    // Declared before the host, so it is destroyed after it: the host and its documents go while
    // the plug-in wrapper still exists.
    BuiltPlugin turnform{"turnform"};
    TestHost host;
};

TEST_F(Turnform, MetadataAndOneInstance)
{
    // The loader reads the metadata from the library itself, apart from the object it creates.
    EXPECT_EQ(turnform.loader.metaData().value("IID").toString(), "com.quorvex.cartana.IPlugin");
    EXPECT_EQ(turnform.loader.metaData().value("MetaData").toObject().value("deliverable").toString(),
              "turnform");
    // A loader hands out the same root object on each call, so this must be the one the wrapper
    // already holds.
    EXPECT_EQ(turnform.loader.instance(), turnform.object);
    // The cast by name works with the class name and with the interface id; a null result means
    // the type is not known to the object.
    EXPECT_TRUE(turnform.object->qt_metacast("LatheGeneratorPlugin"));
    EXPECT_TRUE(turnform.object->qt_metacast("com.quorvex.cartana.IPlugin"));
}

TEST_F(Turnform, RegistersTheLatheCreatableByItsId)
{
    // The matching rows are collected rather than searched for the first, so a second registration
    // fails as surely as a missing one.
    QList<GeneratorInfo> rows;
    for (const GeneratorInfo& info : host.Context()->Generators()->Generators())
        if (info.id == "generator.lathe")
            rows << info;
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].name, "Lathe");
    EXPECT_EQ(rows[0].icon.size(), QSize(48, 48));
    EXPECT_NE(QMetaType::type("generator.lathe"), int(QMetaType::UnknownType));

    // The object is created without a document or a node, so the pointer here is its owner.
    std::unique_ptr<QObject> object(CreateObjectById("generator.lathe"));
    ASSERT_TRUE(object);
    // The C++ class name and the id used in files are different strings; both are fixed by this
    // test.
    EXPECT_STREQ(object->metaObject()->className(), "GeneratorLathe");
    ISerializable* serializable = qobject_cast<ISerializable*>(object.get());
    ASSERT_TRUE(serializable);
    EXPECT_STREQ(serializable->ClassName(), "generator.lathe");
    EXPECT_TRUE(qobject_cast<IGenerator*>(object.get()));
    EXPECT_TRUE(qobject_cast<IScriptable*>(object.get()));
    EXPECT_TRUE(qobject_cast<IUserInterfaceProperties*>(object.get()));
}

TEST_F(Turnform, AddsNothingToADocument)
{
    // This document has a window, because only then is there a recording interface to look at.
    Document* document = host.NewDocument(true);
    RecordingUserInterface* window = host.WindowOf(document);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->panels.empty());
    EXPECT_TRUE(window->actions.empty());
    EXPECT_TRUE(window->toolbar.empty());
}

TEST_F(Turnform, ALatheInADocumentBuildsTheVase)
{
    Document* document = nullptr;
    IMeshNode* node = AddLathe(document);
    ASSERT_TRUE(node && node->GetGenerator());
    const QStringList names = PartNames(node);
    // Fatal, since the second mesh is indexed further down.
    ASSERT_GT(names.size(), 3);
    EXPECT_EQ(names[0], "curve-00");
    for (IMesh* mesh : node->GetMeshes()) {
        EXPECT_EQ(mesh->GetMaterial()->GetName(), "Vase");
        EXPECT_FALSE(mesh->GetVertices().empty());
    }
    // The host made the material from the sample's parameters.
    EXPECT_LT(node->GetMeshes()[1]->GetMaterial()->GetOpacity(), 1.0f);

    // A parameter change is an undo step of the document and rebuilds the mesh.
    IGenerator* lathe = node->GetGenerator();
    const int steps = document->Undo()->Stack()->count();
    // setProperty returns true only for a declared property that took the value, so a misspelt
    // name fails here and does not quietly become a dynamic property.
    ASSERT_TRUE(lathe->setProperty("segments", 4));
    EXPECT_EQ(document->Undo()->Stack()->count(), steps + 1);
    // Four segments have five borders, the start and end of the sweep both counted, so the vertex
    // count is a multiple of 5.
    EXPECT_EQ(node->GetMeshes()[1]->GetVertices().size() % 5, 0u);
    ASSERT_TRUE(lathe->setProperty("topCap", true));
    ASSERT_TRUE(lathe->setProperty("generateBackfaces", true));
    EXPECT_EQ(PartNames(node).count("curve-01-back"), 1);
    // One undo takes back just the last change, the back faces, so the part with the -back suffix
    // disappears again.
    document->Undo()->Stack()->undo();
    EXPECT_EQ(PartNames(node).count("curve-01-back"), 0);
}

TEST_F(Turnform, TheCurveEditorHandsItsProfileBackAsOneStep)
{
    Document* document = nullptr;
    IMeshNode* node = AddLathe(document);
    IGenerator* lathe = node->GetGenerator();
    QUndoStack* undo = document->Undo()->Stack();
    const int steps = undo->count();

    // Cancelled: nothing happens.
    int shown = 0;
    // The callback stands in for the user while the dialog is open, and its return value serves as
    // the dialog's result. The counter proves that the checks inside it ran.
    host.Windows().dialogCallback = [&shown](QDialog* dialog) {
        ++shown;
        EXPECT_EQ(dialog->windowTitle(), "Curve Editor");
        EXPECT_FALSE(dialog->parent());
        dialog->findChild<QPushButton*>("btnCancel")->click();
        return int(QDialog::Rejected);
    };
    // Invoked by name, as the test has only the generator's interface; the call returns false if
    // there is no such method.
    ASSERT_TRUE(QMetaObject::invokeMethod(lathe, "editCurve"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(undo->count(), steps);

    // A preset chosen and confirmed: one step with the whole new profile.
    host.Windows().dialogCallback = [&shown](QDialog* dialog) {
        ++shown;
        // The preset actions carry their resource path as object name. If none matched, the vase
        // would stay and the material check below would fail.
        for (QAction* action : dialog->findChildren<QAction*>())
            if (action->objectName() == ":/lathe/samples/Can 1.svg")
                action->trigger();
        dialog->findChild<QPushButton*>("btnOk")->click();
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(QMetaObject::invokeMethod(lathe, "editCurve"));
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(undo->count(), steps + 1);
    // Gathers each material name once, in order of first use, so the comparison also fixes the
    // order of the parts.
    QStringList materials;
    for (IMesh* mesh : node->GetMeshes())
        if (!materials.contains(mesh->GetMaterial()->GetName()))
            materials << mesh->GetMaterial()->GetName();
    // The extra parentheses keep the commas of the list from being read as separate macro
    // arguments.
    EXPECT_EQ(materials, (QStringList{"Can Bottom", "Can Label", "Can Top"}));
    EXPECT_EQ(PartNames(node).size(), 8);

    // A single undo brings back the entire earlier profile, and redo puts the chosen one in again.
    undo->undo();
    EXPECT_EQ(node->GetMeshes()[0]->GetMaterial()->GetName(), "Vase");
    undo->redo();
    EXPECT_EQ(node->GetMeshes()[0]->GetMaterial()->GetName(), "Can Bottom");
}

} // namespace
