// Saving and opening documents, the recent files list, the modified state, and the node
// clipboard, over a project format made for tests.
#include "test_generator.h"

#include <vortatest/memory_serialization.h>
#include <vortatest/mesh_fixtures.h>
#include <vortatest/test_host.h>
#include <vortatest/test_registration.h>

#include <hostcore/document.h>
#include <hostcore/document_undo.h>
#include <hostcore/documents_manager.h>
#include <hostcore/host_scene.h>
#include <hostcore/mesh_node.h>

#include <vorta/Settings.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

// Gives each test its own host, temporary folder and documents manager, so files and recent
// entries of one test do not reach the next.
class DocumentsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The generator class must be known before AddMesh can create a box from its id, and the
        // format before a document can be saved or opened.
        RegisterTestClass<TestBoxGenerator>();
        RegisterMemoryProjectFormat(host.App().Serializers());
        ASSERT_TRUE(dir.isValid());
        manager = host.App().DocumentsList();
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // A project "shop/p.cartana" whose box, background and environment take pictures from
    // "shop/pics"; the project is saved and closed.
    void SaveProjectWithPictures()
    {
        // Creating the inner folder also creates "shop" above it. A failed ASSERT here leaves only
        // this helper, not the test that called it.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("shop/pics")));
        for (const char* name : {"front.png", "back.png", "env.png"}) {
            // The pictures have to be real files, because the tests check that they can be read
            // again after the project is reopened.
            QImage picture(4, 2, QImage::Format_RGB32);
            picture.fill(Qt::red);
            ASSERT_TRUE(picture.save(Path(QStringLiteral("shop/pics/") + name)));
        }
        Document* document = host.NewDocument(true);
        HostScene* scene = document->HostSceneObject();
        MeshNode* mesh = qobject_cast<MeshNode*>(
            scene->GetRoot()->AddMesh(QStringLiteral("Box"), QStringLiteral("generator.test.box")));
        ASSERT_NE(mesh, nullptr);
        ASSERT_FALSE(mesh->GetMaterials().empty());
        // Absolute paths are set on purpose: the tests then show what becomes of them when the
        // project is saved beside the pictures.
        mesh->GetMaterials()[0]->SetDiffuseTexture(Path(QStringLiteral("shop/pics/front.png")));
        scene->SetBackgroundImage(Path(QStringLiteral("shop/pics/back.png")));
        scene->SetEnvironmentImage(Path(QStringLiteral("shop/pics/env.png")));
        manager->SaveDocument(document, Path(QStringLiteral("shop/p.cartana")));
        // The document must be closed, since opening a file that is still open returns the
        // existing document and would not read the file.
        ASSERT_TRUE(manager->CloseDocument(document));
    }

    // Whether the picture of that name was read (the image is released again).
    static bool Read(IImage* image)
    {
        // The getters hand over an image that has to be released, so the check does that itself
        // and returns only whether there was one.
        if (!image)
            return false;
        image->Release();
        return true;
    }

    TestHost host;
    QTemporaryDir dir;
    DocumentsManager* manager = nullptr;
};

// A full round trip: build a scene, save it, close it, and compare what comes back from the file.
TEST_F(DocumentsTest, SavedDocumentOpensAgainWithItsScene)
{
    Document* document = host.NewDocument(true);
    HostScene* scene = document->HostSceneObject();
    MeshNode* mesh = qobject_cast<MeshNode*>(
        scene->GetRoot()->AddMesh(QStringLiteral("Box"), QStringLiteral("generator.test.box")));
    // The test generator starts with a width of 10, so a width of 17 after reopening can only come
    // from the saved value.
    qobject_cast<TestBoxGenerator*>(mesh->GetGenerator())->SetWidth(17.0f);
    EXPECT_TRUE(document->IsModified());

    manager->SaveDocument(document, Path(QStringLiteral("shelf.cartana")));
    // Saving clears the modified state and gives the document its path and its display name.
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->FilePath(), QFileInfo(Path(QStringLiteral("shelf.cartana"))).absoluteFilePath());
    EXPECT_EQ(document->DisplayName(), QStringLiteral("shelf.cartana"));

    // Without this close, the next call would return the same document and the test would prove
    // nothing about loading.
    ASSERT_TRUE(manager->CloseDocument(document));
    Document* reopened =
        static_cast<Document*>(manager->OpenDocument(Path(QStringLiteral("shelf.cartana")), false));
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(reopened->IsModified());
    ASSERT_EQ(reopened->Scene()->GetRoot()->GetChildren().size(), 1u);
    MeshNode* back = qobject_cast<MeshNode*>(reopened->Scene()->GetRoot()->GetChildren()[0]);
    ASSERT_NE(back, nullptr);
    // Measured on the bounding box, so the mesh must have been rebuilt from the loaded width and
    // not merely have its number restored.
    EXPECT_FLOAT_EQ(back->GetBBox().max.x - back->GetBBox().min.x, 17.0f);
    // Opening the same file again gives the open window.
    EXPECT_EQ(manager->OpenDocument(Path(QStringLiteral("shelf.cartana")), false), reopened);
}

// Covers the three places that name a picture: a material, the background and the environment.
// Each must point into the new folder after the move.
TEST_F(DocumentsTest, PicturesBesideTheProjectMoveWithItsFolder)
{
    SaveProjectWithPictures();
    // Renaming the folder makes every old absolute path invalid, so a project that kept those
    // paths would find no picture.
    ASSERT_TRUE(QDir(dir.path()).rename(QStringLiteral("shop"), QStringLiteral("moved")));

    Document* reopened =
        static_cast<Document*>(manager->OpenDocument(Path(QStringLiteral("moved/p.cartana")), false));
    ASSERT_NE(reopened, nullptr);
    HostScene* scene = reopened->HostSceneObject();
    MeshNode* mesh = qobject_cast<MeshNode*>(scene->GetRoot()->GetChildren()[0]);
    ASSERT_NE(mesh, nullptr);
    IMaterial* material = mesh->GetMaterials()[0];
    // The path and the picture are checked separately, because a correct name alone does not show
    // that the file was read.
    EXPECT_EQ(material->GetDiffuseTexture(), Path(QStringLiteral("moved/pics/front.png")));
    EXPECT_TRUE(Read(material->GetImage(MATERIAL_SLOT_DIFFUSE)));
    EXPECT_EQ(scene->GetBackgroundImage(), Path(QStringLiteral("moved/pics/back.png")));
    EXPECT_TRUE(Read(scene->GetBackgroundImageObject()));
    EXPECT_EQ(scene->GetEnvironmentImage(), Path(QStringLiteral("moved/pics/env.png")));
    EXPECT_TRUE(Read(scene->GetEnvironmentImageObject()));
    // Missing pictures would be reported in a message, so an empty list confirms that all three
    // were found.
    EXPECT_TRUE(host.Windows().messages.isEmpty()) << host.Windows().messages.join('\n').toStdString();
}

// The same project is opened twice, without and with a window, because the two report missing
// pictures in different places.
TEST_F(DocumentsTest, OpeningAProjectWithMissingPicturesNamesThemAndKeepsTheirNames)
{
    SaveProjectWithPictures();
    // Two pictures are removed and back.png stays, which lets the test check that a picture still
    // present is not reported.
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("shop/pics/front.png"))));
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("shop/pics/env.png"))));
    // The reports use the separators of the platform, so the expected paths are converted before
    // they are searched for.
    const QString front = QDir::toNativeSeparators(Path(QStringLiteral("shop/pics/front.png")));
    const QString env = QDir::toNativeSeparators(Path(QStringLiteral("shop/pics/env.png")));
    const QString back = QDir::toNativeSeparators(Path(QStringLiteral("shop/pics/back.png")));

    // A windowless open (the render command) says it in the log.
    Document* windowless = manager->OpenFile(Path(QStringLiteral("shop/p.cartana")), false);
    ASSERT_NE(windowless, nullptr);
    EXPECT_TRUE(host.Windows().messages.isEmpty());
    EXPECT_TRUE(host.LogContains(front));
    EXPECT_TRUE(host.LogContains(env));
    EXPECT_FALSE(host.LogContains(back));
    // Closed so that the second open reads the file again and makes its own report.
    ASSERT_TRUE(manager->CloseDocument(windowless));

    // A window shows one message naming every missing picture.
    Document* reopened =
        static_cast<Document*>(manager->OpenDocument(Path(QStringLiteral("shop/p.cartana")), false));
    ASSERT_NE(reopened, nullptr);
    // Two pictures are missing but one message is expected: the names are collected, not shown one
    // by one.
    ASSERT_EQ(host.Windows().messages.size(), 1);
    const QString message = host.Windows().messages[0];
    EXPECT_TRUE(message.contains(front)) << message.toStdString();
    EXPECT_TRUE(message.contains(env)) << message.toStdString();
    EXPECT_FALSE(message.contains(back)) << message.toStdString();

    // The names stay, so the pictures come back once the files are there again.
    MeshNode* mesh = qobject_cast<MeshNode*>(reopened->Scene()->GetRoot()->GetChildren()[0]);
    ASSERT_NE(mesh, nullptr);
    // A missing file must not empty the name, or saving the project again would lose the reference
    // for good.
    EXPECT_EQ(mesh->GetMaterials()[0]->GetDiffuseTexture(), Path(QStringLiteral("shop/pics/front.png")));
    EXPECT_EQ(reopened->Scene()->GetEnvironmentImage(), Path(QStringLiteral("shop/pics/env.png")));
}

// Two different pictures share the relative name pics/back.png, one under the working folder and
// one beside the project. Had the name been saved as written, reopening could pick the wrong one.
TEST_F(DocumentsTest, ARelativeBackgroundPictureIsSavedAsThePictureShown)
{
    // A script may name a picture relative to where the application runs; the project must name
    // that picture, wherever it is saved.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("work/pics")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("elsewhere/pics")));
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(Path(QStringLiteral("work/pics/back.png"))));
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(Path(QStringLiteral("elsewhere/pics/back.png"))));
    // The current folder belongs to the whole process, so it is remembered here and put back
    // before the document is closed.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Path(QStringLiteral("work"))));
    Document* document = host.NewDocument(true);
    HostScene* scene = document->HostSceneObject();
    scene->SetBackgroundImage(QStringLiteral("pics/back.png"));
    // The leading "./" is a second spelling of the same file; both settings must come back as one
    // identical absolute path.
    scene->SetEnvironmentImage(QStringLiteral("./pics/back.png"));
    manager->SaveDocument(document, Path(QStringLiteral("elsewhere/p.cartana")));
    QDir::setCurrent(previous);
    ASSERT_TRUE(manager->CloseDocument(document));

    Document* reopened =
        static_cast<Document*>(manager->OpenDocument(Path(QStringLiteral("elsewhere/p.cartana")), false));
    ASSERT_NE(reopened, nullptr);
    // The expected path lies under "work", where the name pointed when it was set, although the
    // project was saved under "elsewhere".
    const QString shown = QFileInfo(Path(QStringLiteral("work/pics/back.png"))).absoluteFilePath();
    EXPECT_EQ(reopened->Scene()->GetBackgroundImage(), shown);
    EXPECT_EQ(reopened->Scene()->GetEnvironmentImage(), shown);
}

// Twelve missing pictures go over the limit of names in one message: gone-0 to gone-9 are named,
// and the other two are only counted.
TEST_F(DocumentsTest, ManyMissingPicturesAreCountedInTheMessageAndListedInTheLog)
{
    Document* document = host.NewDocument(true);
    HostScene* scene = document->HostSceneObject();
    for (int i = 0; i < 12; ++i) {
        MeshNode* mesh = qobject_cast<MeshNode*>(
            scene->GetRoot()->AddMesh(QStringLiteral("Box"), QStringLiteral("generator.test.box")));
        ASSERT_NE(mesh, nullptr);
        // These files never exist, so each of the twelve materials contributes one different
        // missing name.
        mesh->GetMaterials()[0]->SetDiffuseTexture(Path(QStringLiteral("gone-%1.png").arg(i)));
    }
    manager->SaveDocument(document, Path(QStringLiteral("many.cartana")));
    ASSERT_TRUE(manager->CloseDocument(document));

    ASSERT_NE(manager->OpenDocument(Path(QStringLiteral("many.cartana")), false), nullptr);
    ASSERT_EQ(host.Windows().messages.size(), 1);
    const QString message = host.Windows().messages[0];
    // gone-9 is the tenth name and the last one shown; gone-10 is the first that falls under "and
    // 2 more".
    EXPECT_TRUE(message.contains(QStringLiteral("gone-9.png"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("gone-10.png"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("and 2 more"))) << message.toStdString();
    // The log has no such limit, so the very last name must be found there.
    EXPECT_TRUE(host.LogContains(QStringLiteral("gone-11.png")));
}

// After twelve additions the list runs from p11 down to p2, with p0 and p1 dropped. Adding p5
// again moves it from index 6 to the front, which gives p5, p11, p10, p9, p8, p7, p6, p4, p3, p2.
TEST_F(DocumentsTest, RecentFilesAreNewestFirstWithoutDuplicatesAndAtMostTen)
{
    for (int i = 0; i < 12; ++i)
        manager->AddRecentFile(Path(QStringLiteral("p%1.cartana").arg(i)));
    manager->AddRecentFile(Path(QStringLiteral("p5.cartana")));
    const QStringList mru = host.App().Settings()->Value(QStringLiteral("mru")).toStringList();
    ASSERT_EQ(mru.size(), 10);
    EXPECT_EQ(QFileInfo(mru[0]).fileName(), QStringLiteral("p5.cartana"));
    EXPECT_EQ(QFileInfo(mru[1]).fileName(), QStringLiteral("p11.cartana"));
    // p5 left its old place: p4 .. p2 moved up.
    EXPECT_EQ(QFileInfo(mru[7]).fileName(), QStringLiteral("p4.cartana"));
    EXPECT_EQ(QFileInfo(mru[9]).fileName(), QStringLiteral("p2.cartana"));
    // Searches the whole list, so a copy of p5 left at its old place would make this 2.
    EXPECT_EQ(mru.filter(QStringLiteral("p5.cartana")).size(), 1);
}

TEST_F(DocumentsTest, SavingAndOpeningWindowsUpdateTheRecentFiles)
{
    Document* document = host.NewDocument(true);
    manager->SaveDocument(document, Path(QStringLiteral("a.cartana")));
    // A document without a window is saved the same way, but its path must not enter the list.
    Document* windowless = host.NewDocument(false);
    manager->SaveDocument(windowless, Path(QStringLiteral("b.cartana")));
    const QStringList mru = host.App().Settings()->Value(QStringLiteral("mru")).toStringList();
    ASSERT_EQ(mru.size(), 1); // job scenes and other windowless saves do not count
    EXPECT_TRUE(mru[0].endsWith(QStringLiteral("a.cartana")));
}

// The modified state follows a real change of value, not the mere call of the setter.
TEST_F(DocumentsTest, MetadataChangesMarkTheDocumentModified)
{
    Document* document = host.NewDocument(false);
    EXPECT_FALSE(document->IsModified());
    document->Scene()->SetMetadata(QStringLiteral("render.width"), 640);
    EXPECT_TRUE(document->IsModified());
    // The mark is cleared by hand so that the repeated call below is the only thing that could set
    // it again.
    document->SetUnmodified();
    document->Scene()->SetMetadata(QStringLiteral("render.width"), 640); // the same value again
    EXPECT_FALSE(document->IsModified());
}

// The second argument of CloseDocument requests the question. Answering No must keep the document
// open and listed, and answering Yes must close it.
TEST_F(DocumentsTest, ClosingAModifiedDocumentAsksFirst)
{
    Document* document = host.NewDocument(true);
    // Adding a group makes the document modified, which gives the close something to ask about.
    document->Scene()->GetRoot()->AddGroup(QStringLiteral("G"));
    host.Windows().answer = 1; // No
    EXPECT_FALSE(manager->CloseDocument(document, true));
    EXPECT_EQ(host.Windows().questions.size(), 1);
    EXPECT_TRUE(manager->Documents().contains(document));
    host.Windows().answer = 2; // Yes
    EXPECT_TRUE(manager->CloseDocument(document, true));
    EXPECT_FALSE(manager->Documents().contains(document));
    EXPECT_EQ(host.Windows().WindowOf(document), nullptr); // the window went first
    // Objects handed to deleteLater wait for an event loop, which the test does not run, so their
    // deletion is carried out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Copies a group holding a box, pastes it, undoes the paste, then cuts and pastes the original.
TEST_F(DocumentsTest, CopyAndPasteNodesWithUndo)
{
    HostScene* scene = host.NewScene();
    INode* group = scene->GetRoot()->AddGroup(QStringLiteral("Group"));
    MeshNode* box = AddBoxNode(scene, QStringLiteral("Box"), TBBox<float>{{0, 0, 0}, {1, 2, 3}},
                               QStringLiteral("m"), {}, qobject_cast<HostNode*>(group));
    // An opacity other than the default shows later that the material was copied with its values.
    box->GetMaterials()[0]->SetOpacity(0.3f);
    // Nothing is selected yet, so there is nothing to copy.
    EXPECT_FALSE(scene->CanCopy());
    scene->SetSelection(NodeList{group}, SELECTION_REPLACE);
    ASSERT_TRUE(scene->CanCopy());
    scene->Copy();
    EXPECT_TRUE(scene->CanPaste());

    QUndoStack* stack = scene->Undo()->Stack();
    const int steps = stack->index();
    scene->Paste();
    // The group and its child arrive together as a single undo step.
    EXPECT_EQ(stack->index(), steps + 1);
    ASSERT_EQ(scene->GetRoot()->GetChildren().size(), 2u);
    INode* pasted = scene->GetRoot()->GetChildren()[1];
    // The paste must create a new node with the same name in the same scene, and select it in
    // place of the original.
    EXPECT_NE(pasted, group);
    EXPECT_EQ(pasted->GetName(), QStringLiteral("Group"));
    EXPECT_EQ(pasted->GetScene(), scene);
    EXPECT_EQ(scene->GetSelection(), NodeList{pasted});
    ASSERT_EQ(pasted->GetChildren().size(), 1u);
    MeshNode* copy = qobject_cast<MeshNode*>(pasted->GetChildren()[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->GetBBox().max.z, 3.0f);
    EXPECT_FLOAT_EQ(copy->GetMaterials()[0]->GetOpacity(), 0.3f);

    stack->undo();
    EXPECT_EQ(scene->GetRoot()->GetChildren().size(), 1u);

    // Pasting had moved the selection to the copy, which the undo has taken out, so the original
    // is selected again.
    scene->SetSelection(NodeList{group}, SELECTION_REPLACE);
    scene->Cut();
    EXPECT_TRUE(scene->GetRoot()->GetChildren().empty());
    // The clipboard must hold its own content here, because the node it came from has just left
    // the scene.
    scene->Paste();
    EXPECT_EQ(scene->GetRoot()->GetChildren().size(), 1u);
}

} // namespace
