// The materials pane on a shape of the stand-in host: the list, the remembered material, drags
// onto the list and drops of materials and material files, and the crop command.
#include "scene_browser_fixture.h"

#include "crop_image_label.h"
#include "crop_window.h"
#include "materials_list_widget.h"
#include "materials_panel.h"

#include <hostcore/mesh_node.h>

#include <vorta/Materials.h>
#include <vortaui/PropertiesList.h>
#include <vortaui/Widgets.h>

#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every test starts with a shape selected and its materials pane shown. Drags and drops are handed
// to the pane's list as events made here, and their effect is read from the shape's materials, the
// list's current row and the properties kept on the window's interface.
class MaterialsPanelTest : public SceneBrowserTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        shape = AddShape("Carton");
        Select({shape});
        panel = qobject_cast<MaterialsPanel*>(Pane("material"));
        ASSERT_TRUE(panel);
        panel->resize(300, 500);
        // The list is created when the pane is first shown, so it can be asked for only after this
        // line.
        panel->show();
        ASSERT_TRUE(panel->List());
        // The list lays its rows out on the next turn of the event loop.
        QCoreApplication::processEvents();
        panel->List()->doItemsLayout();
    }

    QString Write(const QString& name, const QByteArray& content)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }
    // A minimal material file that sets nothing but the opacity, so one number tells whether the
    // file was applied and which one it was.
    static QByteArray Material(float opacity)
    {
        return QString("<material name=\"Dropped\"><parameter name=\"opacity\" value=\"%1\"/></material>")
            .arg(opacity)
            .toUtf8();
    }
    // Searches the shape's present materials on each call, with letter case counting, and gives
    // the first match or null.
    IMaterial* MaterialNamed(const QString& name) const
    {
        for (IMaterial* material : qobject_cast<IMeshNode*>(shape)->GetMaterials())
            if (material->GetName() == name)
                return material;
        return nullptr;
    }
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < panel->List()->count(); ++i)
            rows << panel->List()->item(i)->text();
        return rows;
    }
    // In viewport coordinates, as the drop position has to be. It depends on the rows being laid
    // out, which SetUp forces.
    QPoint RowCentre(int row) const
    {
        return panel->List()->visualItemRect(panel->List()->item(row)).center();
    }
    bool DragEnter(QMimeData* data)
    {
        QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                              Qt::NoModifier);
        // Item views receive their drags on the viewport, not on the list widget itself.
        QCoreApplication::sendEvent(panel->List()->viewport(), &event);
        return event.isAccepted();
    }
    bool Drop(QMimeData* data, const QPoint& pos)
    {
        // Qt delivers drops only to the target of a running drag; the list hands every drop
        // to its pane as this signal.
        QDropEvent event(pos, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        emit panel->List()->startDrop(&event);
        return event.isAccepted();
    }
    // The caller owns the result; the drop tests put it in a unique_ptr.
    static QMimeData* UriList(const QStringList& paths)
    {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        return data;
    }

    QTemporaryDir folder;
    INode* shape = nullptr;
    // The pane of the first selection. A new selection brings new panes, so the tests fetch the
    // later ones with Pane and no longer use this pointer.
    MaterialsPanel* panel = nullptr;
};

} // namespace

TEST_F(MaterialsPanelTest, ListsTheMaterialsAndRemembersThePickedOneForTheWindow)
{
    EXPECT_EQ(panel->windowTitle(), "Materials");
    EXPECT_EQ(Rows(), QStringList({"Lid", "Body"}));
    EXPECT_EQ(panel->List()->currentRow(), 0);
    EXPECT_EQ(panel->CurrentMaterial(), MaterialNamed("Lid"));
    ASSERT_TRUE(panel->Properties());
    EXPECT_EQ(panel->Properties()->object(), MaterialNamed("Lid"));

    // No row matches this spelling, so the current row stays where it was.
    panel->SelectMaterial("body"); // letter case counts
    EXPECT_EQ(panel->List()->currentRow(), 0);
    panel->SelectMaterial("Body");
    EXPECT_EQ(panel->CurrentMaterial(), MaterialNamed("Body"));
    EXPECT_EQ(panel->Properties()->object(), MaterialNamed("Body"));
    // The name is kept on the window's interface rather than in the pane, so it outlives the pane
    // and reaches the next one.
    EXPECT_EQ(ui->property("last-selected-material").toString(), "Body");

    // The next pane of the window starts on the remembered material.
    INode* other = AddShape("Tray");
    Select({other});
    auto* next = qobject_cast<MaterialsPanel*>(Pane("material"));
    ASSERT_TRUE(next);
    next->show();
    EXPECT_EQ(next->List()->currentItem()->text(), "Body");

    // A model without that material starts on its first row, and keeps the remembered name.
    INode* model = AddModel("Bottle");
    Select({model});
    auto* third = qobject_cast<MaterialsPanel*>(Pane("material"));
    third->show();
    EXPECT_EQ(third->List()->currentRow(), 0);
    // The model has no material called Body. Falling back to the first row is not a pick by the
    // user, so it must not replace the remembered name.
    EXPECT_EQ(third->List()->currentItem()->text(), "Carton");
}

TEST_F(MaterialsPanelTest, TheSameMaterialsReportedAgainKeepTheList)
{
    panel->SelectMaterial("Body");
    // The address of the row serves as its identity: a list filled anew would hold other items,
    // even with the same texts, and could lose the current row.
    QListWidgetItem* row = panel->List()->item(1);
    scene->EmitNodeChanged(shape, NODE_CHANGED_MESHES);
    EXPECT_EQ(panel->List()->item(1), row);
    EXPECT_EQ(panel->List()->currentRow(), 1);
}

TEST_F(MaterialsPanelTest, ADragIsTakenOnlyWithOneUrlThatIsNoPicture)
{
    const QString mtl = Write("paper.mtl", Material(0.5f));
    const QString text = Write("notes.txt", "hello");
    const QString picture = folder.filePath("picture.png");
    // A real picture is written, so the refusal holds whether the file is judged by its name or by
    // its content.
    QImage(8, 8, QImage::Format_ARGB32).save(picture);

    struct Case
    {
        const char* name;
        QStringList paths;
        bool textFirst;
        bool accepted;
    };
    // The number of URLs is decisive first, then the kind of file. If another format precedes the
    // URL, only the material file still gets in. Entering is wider than dropping: the text file is
    // taken here, but the next test sees its drop refused.
    const Case cases[] = {
        {"no url", {}, false, false},
        {"two files", {mtl, text}, false, false},
        {"a picture", {picture}, false, false},
        {"a material file", {mtl}, false, true},
        {"any other file", {text}, false, true},
        {"a material file under another format", {mtl}, true, true},
        {"another file under another format", {text}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData* data = new QMimeData;
        // The order of the two calls matters: the format set first is listed first in the mime
        // data.
        if (c.textFirst)
            data->setText("dragged");
        QList<QUrl> urls;
        for (const QString& path : c.paths)
            urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        EXPECT_EQ(DragEnter(data), c.accepted);
        delete data;
    }

    // The host's material drag carries one URL: the list takes it.
    MaterialMimeData material(QVariantMap(), "Lid");
    EXPECT_TRUE(DragEnter(&material));
    material.Cleanup();
}

TEST_F(MaterialsPanelTest, DropsApplyMaterialsAndMaterialFilesToTheRowUnderThePointer)
{
    const QString lower = Write("paper.mtl", Material(0.25f));
    const QString upper = Write("GLASS.MTL", Material(0.75f));
    const QString text = Write("notes.txt", "<material/>");
    IMaterial* body = MaterialNamed("Body");
    // Read before any drop, because the refused file must leave exactly this value behind.
    const float before = qvariant_cast<float>(body->GetParameters().value("opacity", 1.0f));

    struct Case
    {
        const char* name;
        QString path;
        bool accepted;
        float opacity;
    };
    // The cases share one material, so the refused file comes first, while the opacity is still
    // the starting one. The two accepted files carry different values, so the second cannot pass
    // on the result of the first.
    const Case cases[] = {
        {"another file", text, false, before},
        {"a material file", lower, true, 0.25f},
        {"upper-case suffix", upper, true, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the first row, so that a current row of 1 afterwards can only come from the drop
        // on the second row.
        panel->List()->setCurrentRow(0);
        std::unique_ptr<QMimeData> data(UriList({c.path}));
        EXPECT_EQ(Drop(data.get(), RowCentre(1)), c.accepted);
        EXPECT_FLOAT_EQ(body->GetParameters().value("opacity").toFloat(), c.opacity);
        EXPECT_EQ(panel->List()->currentRow(), c.accepted ? 1 : 0);
    }

    // Below the rows nothing is hit.
    std::unique_ptr<QMimeData> data(UriList({lower}));
    // The last pixel line of the viewport: the pane is 500 high and has two rows, so this position
    // lies below both.
    EXPECT_FALSE(Drop(data.get(), QPoint(5, panel->List()->viewport()->height() - 1)));

    // The host's material drag.
    QVariantMap parameters;
    parameters.insert("opacity", 0.5f);
    MaterialMimeData material(parameters, "Body");
    // The dragged material is called Body but is dropped on the Lid's row. The row under the
    // pointer decides who receives the parameters, not the name in the drag.
    EXPECT_TRUE(Drop(&material, RowCentre(0)));
    EXPECT_FLOAT_EQ(MaterialNamed("Lid")->GetParameters().value("opacity").toFloat(), 0.5f);
    EXPECT_EQ(panel->List()->currentRow(), 0);

    // Each applied drop is one undo step.
    Undo()->undo();
    EXPECT_NE(MaterialNamed("Lid")->GetParameters().value("opacity").toFloat(), 0.5f);
}

TEST_F(MaterialsPanelTest, ABrokenMaterialFileIsLoggedAndShown)
{
    // The element is never closed, so the file has the right suffix but cannot be parsed.
    const QString broken = Write("broken.mtl", "<material");
    std::unique_ptr<QMimeData> data(UriList({broken}));
    // Earlier messages are dropped so that the comparison below demands exactly one message from
    // this drop.
    ui->messages.clear();
    EXPECT_FALSE(Drop(data.get(), RowCentre(1)));
    EXPECT_EQ(ui->messages, QStringList({"Unable to load material: invalid format"}));
    EXPECT_TRUE(host.LogContains(QString("Can't load material '%1', the reason is:").arg(broken)));
}

TEST_F(MaterialsPanelTest, TheCropCommandOpensTheWindowAndCommitsTheFrame)
{
    IMaterial* lid = MaterialNamed("Lid");
    // Without pictures nothing opens.
    emit lid->startCropUI();
    EXPECT_EQ(ui->execCount, 0);

    const QString picture = folder.filePath("label.png");
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    lid->SetDiffuseTexture(picture);
    lid->SetCrop(QRectF(0.25, 0.5, 0.5, 0.25));

    QString title;
    int zoom = 0;
    crop::Edges edges{};
    // The callback receives the dialog and plays the user. What it sees is copied to the outer
    // variables, because the window need not exist any more when the checks run.
    ui->execCallback = [&](QDialog* dialog) {
        auto* window = qobject_cast<CropWindow*>(dialog);
        if (!window)
            return 0;
        title = window->windowTitle();
        zoom = window->ZoomValue();
        edges = window->SpinEdges();
        // The box already holds 150, so committing has to give back the crop that was set: 50 /
        // 200, 50 / 100, 100 / 200 and 25 / 100.
        window->RightBox()->setValue(150);
        window->commitCrop();
        return 1;
    };
    emit lid->startCropUI();
    EXPECT_EQ(ui->execCount, 1);
    EXPECT_EQ(title, "Crop Image");
    EXPECT_EQ(zoom, 100);
    // On the 200 x 100 picture the crop starts at 0.25 x 200 = 50 and 0.5 x 100 = 50. It ends at
    // 0.75 x 200 = 150 and 0.75 x 100 = 75.
    EXPECT_EQ(edges.left, 50);
    EXPECT_EQ(edges.top, 50);
    EXPECT_EQ(edges.right, 150);
    EXPECT_EQ(edges.bottom, 75);
    const QRectF crop = lid->GetCrop();
    EXPECT_FLOAT_EQ(crop.x(), 0.25f);
    EXPECT_FLOAT_EQ(crop.y(), 0.5f);
    EXPECT_FLOAT_EQ(crop.width(), 0.5f);
    EXPECT_FLOAT_EQ(crop.height(), 0.25f);
}

TEST_F(MaterialsPanelTest, AMeshWithoutMaterialsShowsNoMaterials)
{
    // Gives the window a remembered name, so that the last check can show that an empty pane
    // leaves it alone.
    panel->SelectMaterial("Body");
    MeshNode* empty = scene->CreateStaticMesh("Empty", {});
    scene->AddNode(empty, scene->Root());
    Select({empty});
    auto* pane = qobject_cast<MaterialsPanel*>(Pane("material"));
    ASSERT_TRUE(pane);
    pane->show();
    EXPECT_EQ(pane->List()->count(), 0);
    EXPECT_EQ(pane->CurrentMaterial(), nullptr);
    // Without a material there is nothing to edit, so neither a property list nor its scroll area
    // exists; callers have to expect null from both.
    EXPECT_EQ(pane->Properties(), nullptr);
    EXPECT_EQ(pane->ScrollArea(), nullptr);
    Label* label = nullptr;
    for (Label* child : pane->findChildren<Label*>())
        if (child->text() == "No Materials")
            label = child;
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->alignment() & Qt::AlignCenter);
    EXPECT_EQ(ui->property("last-selected-material").toString(), "Body");
}

TEST_F(MaterialsPanelTest, TheNextPaneOfTheWindowRestoresTheScrollPosition)
{
    // Low enough for the property list to need scrolling. The event turn lets the layout give the
    // bar its range, without which setting 30 would be cut to the maximum.
    panel->resize(300, 260);
    QCoreApplication::processEvents();
    QScrollArea* area = panel->ScrollArea();
    ASSERT_TRUE(area);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GE(bar->maximum(), 30) << "the property list fits without scrolling";
    bar->setValue(30);

    INode* other = AddShape("Tray");
    Select({other});
    // The position is stored on the window's interface by the time the selection has changed, that
    // is, before the next pane is shown.
    EXPECT_EQ(ui->property("scroll-material-value").toInt(), 30);
    auto* next = qobject_cast<MaterialsPanel*>(Pane("material"));
    ASSERT_TRUE(next);
    // The same size as the first pane, so that the bar's range again reaches 30.
    next->resize(300, 260);
    next->show();
    // The position is set on the next turn of the event loop, once the list has its size.
    QCoreApplication::processEvents();
    EXPECT_EQ(next->ScrollArea()->verticalScrollBar()->value(), 30);
}
