// The batch wizard's pages: the shapes and sides listed from the scene tree with the stored
// choices restored, and the picture list with "+", "-", drops and the two fitting options.
#include "batch_first_panel.h"
#include "batch_list_widget.h"
#include "batch_second_panel.h"
#include "rendersteps_fixture.h"

#include <hostcore/host_node.h>
#include <hostcore/mesh_node.h>
#include <vortatest/mesh_fixtures.h>
#include <vortaui/Widgets.h>

#include <QDir>
#include <QDragEnterEvent>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// The row texts from top to bottom, so that one comparison checks the content, the order and the
// number of rows together.
QStringList Rows(const QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// The last value of buttonNextEnabled, or "none" when it was not emitted.
QString LastNextEnabled(const QSignalSpy& spy)
{
    // Telling silence apart from false lets a test see whether the page emitted after the spy was
    // last cleared.
    if (spy.isEmpty())
        return QStringLiteral("none");
    return spy.last().at(0).toBool() ? QStringLiteral("enabled") : QStringLiteral("disabled");
}

// Drives the page through its two lists and watches it through a spy on buttonNextEnabled. A test
// fills the scene and its metadata first and then calls Make and OnEnter. The spy is attached once
// the page exists, so it records what OnEnter emits but nothing from the constructor.
class BatchFirstPanelTest : public RenderStepsTest
{
protected:
    HostScene* Scene() const { return document->HostSceneObject(); }

    // A mesh node with one box part for each material, under parent (the root when null).
    MeshNode* AddMesh(const QString& name, const QStringList& materials, HostNode* parent = nullptr,
                      bool visible = true)
    {
        std::vector<MeshPartData> parts;
        for (const QString& material : materials) {
            // The part takes its material's name as its own name too. With an empty list the loop
            // adds nothing and the mesh has no parts, which gives a shape without sides.
            MeshPartData part;
            part.name = material;
            AppendBox(TBBox<float>{{0, 0, 0}, {1, 1, 1}}, part.vertices, part.indices);
            part.material = material;
            parts.push_back(part);
        }
        MeshNode* node = Scene()->CreateStaticMesh(name, std::move(parts));
        Scene()->AddNode(node, parent);
        if (!visible)
            node->SetVisible(false);
        return node;
    }

    // The tree of the tests, in depth-first pre-order:
    //   group "Hidden group" (hidden) > mesh "Inner"
    //   mesh "Box"
    //   mesh "Hidden lid" (hidden) > mesh "Handle"
    //   mesh "Lid" (Top, Rim)
    //   group "Parts" > mesh "Lid" (Other)
    void BuildTree()
    {
        // The page lists these meshes as row 0 Inner, 1 Box, 2 Handle, 3 Lid and 4 Lid. The tests
        // choose rows by these numbers, so a node added or moved here shifts them.
        GroupNode* hidden = Scene()->CreateGroup(QStringLiteral("Hidden group"));
        Scene()->AddNode(hidden, nullptr);
        AddMesh(QStringLiteral("Inner"), {"Inside"}, hidden);
        hidden->SetVisible(false);
        AddMesh(QStringLiteral("Box"), {"Front", "Back", "Spine"});
        MeshNode* hiddenLid = AddMesh(QStringLiteral("Hidden lid"), {"Shell"}, nullptr, false);
        AddMesh(QStringLiteral("Handle"), {"Grip"}, hiddenLid);
        // The two meshes called Lid have no side in common, so the sides shown tell which of them
        // the page looked up.
        AddMesh(QStringLiteral("Lid"), {"Top", "Rim"});
        GroupNode* parts = Scene()->CreateGroup(QStringLiteral("Parts"));
        Scene()->AddNode(parts, nullptr);
        AddMesh(QStringLiteral("Lid"), {"Other"}, parts);
    }

    void Make()
    {
        // On a second call the old page is destroyed while the old spy still exists. Qt ends the
        // connection with its sender, and the next line replaces that spy by an empty one on the
        // new page.
        panel.reset(new BatchFirstPanel(scene));
        next.reset(new QSignalSpy(panel.get(), SIGNAL(buttonNextEnabled(bool))));
    }
    // Both lists are found by object name, so the page has to keep the names "left" and "right".
    // Otherwise the result is null, and the tests use it unchecked.
    QListWidget* Objects() const { return panel->findChild<QListWidget*>(QStringLiteral("left")); }
    QListWidget* Sides() const { return panel->findChild<QListWidget*>(QStringLiteral("right")); }

    void TearDown() override
    {
        // The page was built on the fixture's scene, so the spy and the page go before the base
        // class has its turn.
        next.reset();
        panel.reset();
        RenderStepsTest::TearDown();
    }

    std::unique_ptr<BatchFirstPanel> panel;
    std::unique_ptr<QSignalSpy> next;
};

// Groups give no row of their own: "Hidden group" and "Parts" are absent while the meshes inside
// them are listed. Equal names are not merged, so Lid stands there twice.
TEST_F(BatchFirstPanelTest, VisibleMeshNodesAreListedInTreeOrder)
{
    BuildTree();
    Make();
    panel->OnEnter();
    // A hidden group does not hide its visible mesh; a hidden mesh is left out, its child is not.
    EXPECT_EQ(Rows(Objects()), (QStringList{"Inner", "Box", "Handle", "Lid", "Lid"}));
    EXPECT_EQ(panel->windowTitle(), "Object Selection");
}

// Shape and side fall back to their first row separately. "Box" with "gone" keeps Box and takes
// its first side Front, while an unknown or empty shape name gives the first shape, Inner, and its
// only side.
TEST_F(BatchFirstPanelTest, StoredChoicesAreFoundWithoutRegardToCase)
{
    BuildTree();
    const struct
    {
        const char* node;
        const char* material;
        const char* object;
        QStringList sides;
        const char* side;
    } cases[] = {
        {"box", "SPINE", "Box", {"Front", "Back", "Spine"}, "Spine"},
        {"Box", "gone", "Box", {"Front", "Back", "Spine"}, "Front"},
        {"gone", "gone", "Inner", {"Inside"}, "Inside"},
        {"", "", "Inner", {"Inside"}, "Inside"},
        {"handle", "grip", "Handle", {"Grip"}, "Grip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        scene->SetMetadata(QStringLiteral("render.batch_node"), QString::fromLatin1(c.node));
        scene->SetMetadata(QStringLiteral("render.batch_material"), QString::fromLatin1(c.material));
        // Each case gets a new page and a new spy, so that no selection or signal from the case
        // before can satisfy the checks.
        Make();
        panel->OnEnter();
        // The getters return the spelling of the scene and not the stored one: "box" comes back as
        // Box and "SPINE" as Spine.
        EXPECT_EQ(panel->SelectedNodeName(), c.object);
        EXPECT_EQ(Rows(Sides()), c.sides);
        EXPECT_EQ(panel->SelectedMaterialName(), c.side);
        EXPECT_EQ(LastNextEnabled(*next), "enabled");
    }
}

TEST_F(BatchFirstPanelTest, TwoShapesOfOneNameShowTheSidesOfTheFirst)
{
    BuildTree();
    Make();
    panel->OnEnter();
    // Row 4 is the Lid under "Parts", whose own side is Other, yet it shows Top and Rim as row 3
    // does. The sides are looked up by the name of the shape, and the first node in tree order
    // wins.
    for (const int row : {3, 4}) {
        SCOPED_TRACE(row);
        Objects()->setCurrentRow(row);
        EXPECT_EQ(Rows(Sides()), (QStringList{"Top", "Rim"}));
    }
}

TEST_F(BatchFirstPanelTest, NextFollowsTheSideChoice)
{
    BuildTree();
    Make();
    panel->OnEnter();
    EXPECT_EQ(panel->SelectedNodeName(), "Inner");
    // A new shape disables Next until one of its sides is current, which the page does itself.
    next->clear();
    Objects()->setCurrentRow(1);
    // One signal must report the change of shape and a later one the side chosen for it. Only the
    // first and the last are checked, so further ones in between do no harm. The assertion stops
    // the test before first() could be called on an empty spy.
    ASSERT_GE(next->size(), 2);
    EXPECT_FALSE(next->first().at(0).toBool());
    EXPECT_EQ(LastNextEnabled(*next), "enabled");
    EXPECT_EQ(panel->SelectedMaterialName(), "Front");
    // Another side keeps it enabled.
    next->clear();
    Sides()->setCurrentRow(2);
    // The spy was cleared just before, so this needs a new emission; a silent page would give
    // "none".
    EXPECT_EQ(LastNextEnabled(*next), "enabled");
    EXPECT_EQ(panel->SelectedMaterialName(), "Spine");
}

TEST_F(BatchFirstPanelTest, WithoutShapesOrSidesThereIsNoWayOn)
{
    // An empty scene.
    Make();
    panel->OnEnter();
    EXPECT_TRUE(Rows(Objects()).isEmpty());
    EXPECT_TRUE(Rows(Sides()).isEmpty());
    // The page has to say so even when it has nothing to select, since "none" would fail here as
    // well.
    EXPECT_EQ(LastNextEnabled(*next), "disabled");
    EXPECT_EQ(panel->SelectedNodeName(), "");
    EXPECT_EQ(panel->SelectedMaterialName(), "");
    // A shape without materials.
    AddMesh(QStringLiteral("Bare"), {});
    Make();
    panel->OnEnter();
    // A shape without sides still gets its row; it is the missing side that keeps Next disabled.
    EXPECT_EQ(Rows(Objects()), QStringList{"Bare"});
    EXPECT_TRUE(Rows(Sides()).isEmpty());
    EXPECT_EQ(LastNextEnabled(*next), "disabled");
}

TEST_F(BatchFirstPanelTest, ComingBackRebuildsTheListsAndKeepsTheChoices)
{
    BuildTree();
    Make();
    panel->OnEnter();
    // This picks the first Lid and then its side Rim. Neither is a first row, so finding them
    // again after the rebuild cannot come from the fallback to the first rows.
    Objects()->setCurrentRow(3);
    Sides()->setCurrentRow(1);
    panel->OnLeave();
    // The scene changed meanwhile: a new shape comes first.
    AddMesh(QStringLiteral("Tray"), {"Bottom"});
    GroupNode* first = Scene()->CreateGroup(QStringLiteral("First"));
    // Index 0 puts the group ahead of all other root nodes. Its mesh Tube becomes row 0 and every
    // older row moves down by one, while Tray, added without an index, ends up last.
    Scene()->AddNode(first, nullptr, 0);
    AddMesh(QStringLiteral("Tube"), {"Wall"}, first);
    panel->OnEnter();
    EXPECT_EQ(Rows(Objects()), (QStringList{"Tube", "Inner", "Box", "Handle", "Lid", "Lid", "Tray"}));
    EXPECT_EQ(panel->SelectedNodeName(), "Lid");
    // Lid has moved from row 3 to row 4. Had the page kept the row number, Handle would be chosen
    // now.
    EXPECT_EQ(Objects()->currentRow(), 4);
    EXPECT_EQ(panel->SelectedMaterialName(), "Rim");
}

// --- The pictures page ----------------------------------------------------------------------

class BatchSecondPanelTest : public RenderStepsTest
{
protected:
    // A fatal failure here makes the test framework skip the test body, so no test goes on to
    // write files without a folder.
    void SetUp() override
    {
        RenderStepsTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        next.reset();
        panel.reset();
        RenderStepsTest::TearDown();
    }

    void Make()
    {
        panel.reset(new BatchSecondPanel(scene, document));
        next.reset(new QSignalSpy(panel.get(), SIGNAL(buttonNextEnabled(bool))));
    }

    // A small picture file (or any text when format is null) at name inside the temp folder.
    QString File(const QString& name, const char* format = "PNG")
    {
        const QString path = folder.filePath(name);
        // The name may contain a folder, as "one/cover.png" does, and neither QImage::save nor
        // QFile creates missing folders.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (format) {
            QImage image(4, 3, QImage::Format_RGB32);
            image.fill(Qt::red);
            EXPECT_TRUE(image.save(path, format)) << path.toStdString();
        } else {
            // The name is free to claim a picture suffix, which is how the tests get a fake.png
            // that holds only text.
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        }
        return path;
    }

    ListWidget* List() const { return panel->findChild<ListWidget*>(QStringLiteral("list")); }
    // The comparison is exact and a missing label gives null, which the tests use unchecked. A
    // label changed in the page has to be changed in the tests too.
    QPushButton* ButtonWithText(const QString& text) const
    {
        for (QPushButton* button : panel->findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }
    CheckBox* Option(const QString& text) const
    {
        for (CheckBox* box : panel->findChildren<CheckBox*>())
            if (box->text() == text)
                return box;
        return nullptr;
    }

    // The caller owns the result. Qt's drag events hold only a plain pointer to it, so it has to
    // outlive every event made from it.
    static QMimeData* UrlsOf(const QStringList& paths)
    {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        return data;
    }

    // Drops the files on the list as a drag from outside would: it enters the list, then drops;
    // returns whether the drop was accepted.
    bool Drop(const QStringList& paths)
    {
        std::unique_ptr<QMimeData> data(UrlsOf(paths));
        return Drop(data.get());
    }
    bool Drop(const QMimeData* data)
    {
        // Qt passes a drop on to the widget that accepted the enter event before it. If the list
        // refuses to let the drag in, the drop does not reach it and the result is false.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        // A scroll area handles drag and drop through its viewport, so the events are sent there
        // and not to the list itself.
        QCoreApplication::sendEvent(List()->viewport(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(List()->viewport(), &drop);
        return drop.isAccepted();
    }

    // Ends a drag that entered the list without dropping.
    void Leave()
    {
        // Qt remembers the widget that accepted an enter event until a leave or a drop. Without
        // this the next case would begin with the earlier drag still under way.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(List()->viewport(), &leave);
    }

    // Presses "+" and answers the question for a picture with path (cancels when empty).
    void AddThroughDialog(const QString& path)
    {
        // Counts the calls, because a click that never reaches the chooser would otherwise look
        // just like a cancelled question.
        int asked = 0;
        BatchSecondPanel::SetImageChooser(
            [&](IImageManager* images, IUserInterface* asking, const QString& start) {
                ++asked;
                EXPECT_EQ(images, host->Context()->ImageManager());
                EXPECT_EQ(asking, ui);
                EXPECT_EQ(start, QString());
                return path;
            });
        ButtonWithText(QStringLiteral("+"))->click();
        // The chooser is shared by the whole class and its lambda refers to locals of this call,
        // so it has to be taken out before they go out of scope.
        BatchSecondPanel::SetImageChooser({});
        EXPECT_EQ(asked, 1);
    }

    // Created with the fixture, hence before SetUp, and removed together with its files when the
    // fixture is destroyed.
    QTemporaryDir folder;
    std::unique_ptr<BatchSecondPanel> panel;
    std::unique_ptr<QSignalSpy> next;
};

// Each pass stores one option as a bool and the other as text, so both forms are read. The text
// "false" has to count as off although it is not empty.
TEST_F(BatchSecondPanelTest, ANewPageHasNoPicturesAndTheStoredOptions)
{
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        scene->SetMetadata(QStringLiteral("render.batch_fit_to_images"), stored);
        // Saved projects hand values back as text.
        scene->SetMetadata(QStringLiteral("render.batch_fit_to_view"), stored ? "true" : "false");
        Make();
        EXPECT_EQ(panel->windowTitle(), "Images Selection");
        EXPECT_TRUE(panel->Images().isEmpty());
        EXPECT_EQ(panel->IsFitToImages(), stored);
        EXPECT_EQ(panel->IsFitToView(), stored);
        EXPECT_EQ(Option(QStringLiteral("Fit the shape to images"))->isChecked(), stored);
        EXPECT_EQ(Option(QStringLiteral("Fit the shape to view"))->isChecked(), stored);
        EXPECT_FALSE(ButtonWithText(QStringLiteral("-"))->isEnabled());
        panel->OnEnter();
        EXPECT_EQ(LastNextEnabled(*next), "disabled");
    }
}

TEST_F(BatchSecondPanelTest, TheOptionsFollowTheirBoxes)
{
    // Nothing is stored, so both options start off. View is clicked twice and ends off again,
    // images is clicked once and stays on: each box changes only its own option.
    Make();
    Option(QStringLiteral("Fit the shape to view"))->click();
    EXPECT_TRUE(panel->IsFitToView());
    EXPECT_FALSE(panel->IsFitToImages());
    Option(QStringLiteral("Fit the shape to images"))->click();
    Option(QStringLiteral("Fit the shape to view"))->click();
    EXPECT_TRUE(panel->IsFitToImages());
    EXPECT_FALSE(panel->IsFitToView());
}

TEST_F(BatchSecondPanelTest, ADropAddsTheLoadablePicturesSortedByName)
{
    Make();
    const QString z = File(QStringLiteral("z.png"));
    panel->AddImage(z);
    const QString b = File(QStringLiteral("b.png"));
    const QString a = File(QStringLiteral("A.jpg"), "JPEG");
    QDir(folder.path()).mkdir(QStringLiteral("folder"));
    const QString text = File(QStringLiteral("notes.png.txt"), nullptr);
    // Drops whatever AddImage emitted, so that "enabled" below has to come from the drop.
    next->clear();
    EXPECT_TRUE(Drop({b, folder.filePath(QStringLiteral("folder")), text, a}));
    EXPECT_EQ(Rows(List()), (QStringList{"z.png", "A.jpg", "b.png"}));
    EXPECT_EQ(panel->Images(), (QStringList{z, a, b}));
    // The row shows only the file name; the full path is in its tooltip, which tells pictures of
    // one name apart.
    EXPECT_EQ(List()->item(1)->data(Qt::ToolTipRole).toString(), a);
    EXPECT_EQ(LastNextEnabled(*next), "enabled");
}

TEST_F(BatchSecondPanelTest, ADropThatAddsNothingIsRefused)
{
    Make();
    const QString listed = File(QStringLiteral("cover.png"));
    panel->AddImage(listed);
    // The suffix does not decide, since fake.png holds text. A listed file is recognised even when
    // "/./" in the path makes the two strings differ.
    const struct
    {
        const char* what;
        QStringList paths;
    } cases[] = {
        {"a text file", {File(QStringLiteral("readme.txt"), nullptr)}},
        {"a text file that claims to be a picture", {File(QStringLiteral("fake.png"), nullptr)}},
        {"a missing file", {folder.filePath(QStringLiteral("gone.png"))}},
        {"a listed file", {listed}},
        {"a listed file under another spelling", {folder.path() + QStringLiteral("/./cover.png")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Drop(c.paths));
        EXPECT_EQ(Rows(List()), QStringList{"cover.png"});
    }
    // No URLs at all.
    QMimeData data;
    // A text naming a listed file is no substitute for a URL.
    data.setText(QStringLiteral("cover.png"));
    EXPECT_FALSE(Drop(&data));
    EXPECT_EQ(Rows(List()), QStringList{"cover.png"});
}

TEST_F(BatchSecondPanelTest, OneFileNameInTwoFoldersIsTwoPictures)
{
    Make();
    const QString first = File(QStringLiteral("one/cover.png"));
    const QString second = File(QStringLiteral("two/Cover.png"));
    EXPECT_TRUE(Drop({first}));
    // The first picture is already listed and is skipped, yet the drop is accepted because the
    // second one is new. Pictures are compared by path, so the like file names do not matter.
    EXPECT_TRUE(Drop({second, first}));
    EXPECT_EQ(panel->Images(), (QStringList{first, second}));
}

TEST_F(BatchSecondPanelTest, PlusAddsTheChosenFileOnce)
{
    Make();
    const QString chosen = File(QStringLiteral("cover.png"));
    AddThroughDialog(chosen);
    EXPECT_EQ(panel->Images(), QStringList{chosen});
    EXPECT_EQ(LastNextEnabled(*next), "enabled");
    // The question is asked again, as the helper checks, but the same answer adds no second row.
    AddThroughDialog(chosen);
    EXPECT_EQ(panel->Images(), QStringList{chosen});
    // The image manager is not asked: a file it cannot read is added all the same.
    const QString unreadable = File(QStringLiteral("broken.png"), nullptr);
    AddThroughDialog(unreadable);
    EXPECT_EQ(panel->Images(), (QStringList{chosen, unreadable}));
    // An empty path stands for a cancelled question and leaves the two pictures as they are.
    AddThroughDialog(QString());
    EXPECT_EQ(panel->Images().size(), 2);
}

TEST_F(BatchSecondPanelTest, MinusRemovesTheCurrentPicture)
{
    Make();
    for (const char* name : {"a.png", "b.png"})
        panel->AddImage(File(QString::fromLatin1(name)));
    QPushButton* minus = ButtonWithText(QStringLiteral("-"));
    // Added rows do not become current.
    EXPECT_EQ(List()->currentRow(), -1);
    EXPECT_FALSE(minus->isEnabled());
    // The button acts on the current row, so it stays disabled until a row has been chosen.
    List()->setCurrentRow(0);
    EXPECT_TRUE(minus->isEnabled());
    minus->click();
    EXPECT_EQ(Rows(List()), QStringList{"b.png"});
    EXPECT_EQ(LastNextEnabled(*next), "enabled");
    // Chosen explicitly, so the test does not depend on which row the list makes current after a
    // removal.
    List()->setCurrentRow(0);
    minus->click();
    EXPECT_TRUE(Rows(List()).isEmpty());
    EXPECT_EQ(LastNextEnabled(*next), "disabled");
    EXPECT_FALSE(minus->isEnabled());
}

TEST_F(BatchSecondPanelTest, ADragIsWelcomeWhenOneOfItsFilesIsAPicture)
{
    Make();
    const QString picture = File(QStringLiteral("p.png"));
    const QString text = File(QStringLiteral("t.txt"), nullptr);
    // In the mixed case the text file comes first, so a check that looked only at the first URL
    // would refuse the drag.
    const struct
    {
        const char* what;
        QStringList paths;
        bool accepted;
    } cases[] = {
        {"a picture", {picture}, true},
        {"a picture among others", {text, picture}, true},
        {"no picture", {text}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QMimeData> data(UrlsOf(c.paths));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(List()->viewport(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted);
        Leave();
    }
}

TEST_F(BatchSecondPanelTest, ADragNearAnEdgeJumpsToAScrollPosition)
{
    Make();
    // These files do not exist. AddImage takes a path without reading it, and all that counts here
    // is having enough rows to scroll.
    for (int i = 0; i < 60; ++i)
        panel->AddImage(folder.filePath(QStringLiteral("shot%1.png").arg(i)));
    panel->resize(500, 400);
    // The scroll range depends on the laid out size, so the page is given a size and shown before
    // the bar is read.
    panel->show();
    QScrollBar* bar = List()->verticalScrollBar();
    // The cases set the bar to values up to 15; a shorter range would clamp them and blur the
    // result.
    ASSERT_GT(bar->maximum(), 20);
    const int h = List()->height();
    std::unique_ptr<QMimeData> data(UrlsOf({File(QStringLiteral("p.png"))}));
    // Enters at half height, away from both edges, so that only the moves below can scroll. They
    // reach the list because it accepted this event.
    QDragEnterEvent enter(QPoint(20, h / 2), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(List()->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    // Up to 5 pixels from the lower edge the bar goes to 10, and up to 5 from the upper edge to 0,
    // wherever it stood: from 15 the lower edge brings it back to 10. One pixel further in nothing
    // moves. With h = 300, y = 295 jumps and y = 294 leaves the bar at 7.
    const struct
    {
        int y;
        int from;
        int to;
    } cases[] = {
        {h - 5, 3, 10}, {h - 1, 15, 10}, {5, 15, 0}, {0, 3, 0}, {h / 2, 7, 7}, {6, 7, 7}, {h - 6, 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " from " << c.from);
        bar->setValue(c.from);
        QDragMoveEvent move(QPoint(20, c.y), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(List()->viewport(), &move);
        EXPECT_EQ(bar->value(), c.to);
        EXPECT_TRUE(move.isAccepted());
    }
    Leave();
}

TEST_F(BatchSecondPanelTest, DraggingInsideTheListMovesNoRow)
{
    Make();
    for (const char* name : {"a.png", "b.png", "c.png"})
        panel->AddImage(folder.filePath(QString::fromLatin1(name)));
    panel->resize(500, 400);
    panel->show();
    QSignalSpy drags(List(), SIGNAL(startDrag()));
    QWidget* viewport = List()->viewport();
    // visualItemRect answers in viewport coordinates, which is what the mouse events sent to the
    // viewport need.
    const QPoint from = List()->visualItemRect(List()->item(2)).center();
    const QPoint to = List()->visualItemRect(List()->item(0)).center();
    QMouseEvent press(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);
    for (int step = 1; step <= 4; ++step) {
        // Multiplying before dividing makes the fourth step land exactly on the target row. The
        // button stays in the list of held buttons, which is what makes the move a drag.
        const QPoint at = from + (to - from) * step / 4;
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &release);
    // One signal for each of the four moves, and none for the press or the release.
    EXPECT_EQ(drags.size(), 4);
    EXPECT_EQ(Rows(List()), (QStringList{"a.png", "b.png", "c.png"}));
    // The press chose the row; moving did not drag the choice along.
    EXPECT_EQ(List()->currentRow(), 2);
}

} // namespace
