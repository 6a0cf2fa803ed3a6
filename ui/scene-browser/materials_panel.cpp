/*
 * Builds the pane on its first show and keeps it in step with the node. A mesh change refills the
 * rows. Making a row current leads, through the list's signal, to onMtlSelected, which picks the
 * material to show and listen to. A row number is also the index into materials, so the two must
 * be refilled together. Drags and drops arrive from the list as signals, and a drop sets a
 * material's parameters without moving rows. Below the list, a scrolled property list and a "No
 * Materials" label take turns.
 */
#include "materials_panel.h"

#include "crop_window.h"
#include "file_reference_url.h"
#include "materials_list_widget.h"
#include "plugin_context.h"

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/Images.h>
#include <vorta/Logging.h>
#include <vorta/Materials.h>
#include <vortaui/PropertiesList.h>
#include <vortaui/Widgets.h>

#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Both names are dynamic properties of the user interface object, so their values outlast the pane
// that stored them.
const char* const kLastMaterial = "last-selected-material";
const char* const kScrollValue = "scroll-material-value";

} // namespace

MaterialsPanel::MaterialsPanel(IScene* scene, INode* node, IDocumentContext* document)
    : node(node), scene(scene), userInterface(document->UserInterface()), document(document),
      listHelper(SceneBrowserContext(), document)
{
    setProperty("buttonId", "material");
    setWindowTitle("Materials");
}

MaterialsPanel::~MaterialsPanel()
{
    // Child widgets are deleted only after this body, so the scroll area can still be read. It is
    // null if the pane was never shown or has no material, and the stored position then stays as
    // it was.
    if (scrollArea && userInterface)
        userInterface->setProperty(kScrollValue, scrollArea->verticalScrollBar()->value());
}

void MaterialsPanel::showEvent(QShowEvent* event)
{
    // The list doubles as the mark that the pane is built, so a second show adds no widgets or
    // connections.
    if (!list) {
        list = new ListWidget;
        list->setDragEnabled(true);
        list->setDragDropMode(QAbstractItemView::DragDrop);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setDropIndicatorShown(false);
        list->setAttribute(Qt::WA_MacShowFocusRect, false);

        auto* title = new Label("Materials", this);
        title->setObjectName("panelTitle");

        layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(title);
        layout->addWidget(new SeparatorLine(this, "first"));
        layout->addWidget(list);
        layout->addWidget(new SeparatorLine(this, "second"));

        connect(list, &QListWidget::currentRowChanged, this, &MaterialsPanel::onMtlSelected);
        connect(list, &ListWidget::startDrag, this, &MaterialsPanel::onStartDrag);
        connect(list, &ListWidget::startDrop, this, &MaterialsPanel::onStartDrop);
        connect(scene, &IScene::nodeChanged, this, &MaterialsPanel::onNodeChanged);

        // All bits are set to pass the NODE_CHANGED_MESHES test. The layout and the connections
        // must exist by now: the call adds widgets to the layout, and setCurrentRow reaches
        // onMtlSelected only through currentRowChanged.
        onNodeChanged(node, static_cast<eNodeChangedFlags>(0xffffffffu));
        UpdatePropertiesArea();
    }
    QWidget::showEvent(event);
}

void MaterialsPanel::SelectMaterial(const QString& name)
{
    // Before the first show there are no rows, and the request is dropped, not remembered.
    if (!list)
        return;
    const QList<QListWidgetItem*> rows = list->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!rows.isEmpty())
        list->setCurrentItem(rows.front());
}

void MaterialsPanel::ForgetCurrentMaterial()
{
    if (!currentMaterial)
        return;
    // Removes both connections at once. Without this, a material picked again would be connected
    // twice and report each change twice.
    disconnect(currentMaterial, nullptr, this, nullptr);
    currentMaterial = nullptr;
}

void MaterialsPanel::onNodeChanged(const INode* changed, eNodeChangedFlags flags)
{
    if (changed != node || !(flags & NODE_CHANGED_MESHES))
        return;
    IMeshNode* mesh = qobject_cast<IMeshNode*>(node);
    const std::vector<IMaterial*> fresh = mesh ? mesh->GetMaterials() : std::vector<IMaterial*>();
    // Compares the pointers in order. If they are the same, the rows and the picked material stay
    // and only the shown values are refreshed.
    if (fresh == materials) {
        UpdatePropertiesArea();
        return;
    }
    ForgetCurrentMaterial();
    materials = fresh;
    list->clear();
    for (IMaterial* material : materials) {
        auto* item = new QListWidgetItem(material->GetName());
        item->setData(Qt::UserRole, material->GetParameters());
        list->addItem(item);
    }
    if (!materials.empty()) {
        // Read before setCurrentRow, which overwrites the property by way of onMtlSelected.
        const QString remembered =
            userInterface ? userInterface->property(kLastMaterial).toString() : QString();
        // The first row is the fallback. With rows Wood, Steel, Glass and "Glass" remembered, the
        // loop stops at 2. With "Brass" remembered, row stays 0 and the selection that follows
        // stores "Wood" instead.
        int row = 0;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == remembered) {
                row = i;
                break;
            }
        list->setCurrentRow(row);
    }
    UpdatePropertiesArea();
}

void MaterialsPanel::onMtlSelected(int row)
{
    // Done before the range check, so that row -1, which the list reports when nothing is current,
    // leaves no material picked.
    ForgetCurrentMaterial();
    if (row < 0 || row >= static_cast<int>(materials.size()))
        return;
    currentMaterial = materials[row];
    if (userInterface)
        userInterface->setProperty(kLastMaterial, currentMaterial->GetName());
    connect(currentMaterial, &IMaterial::changed, this, &MaterialsPanel::onCurrentMtlChanged);
    connect(currentMaterial, &IMaterial::startCropUI, this, &MaterialsPanel::onCropClicked);
    onCurrentMtlChanged();
}

void MaterialsPanel::onCurrentMtlChanged()
{
    if (!propertyList || !currentMaterial)
        return;
    propertyList->UpdateValues(currentMaterial);
    QListWidgetItem* item = list->currentItem();
    if (!item)
        return;
    for (IMaterial* material : materials)
        if (material->GetName() == item->text()) {
            item->setData(Qt::UserRole, material->GetParameters());
            break;
        }
}

// Brings the lower area into one of two states, depending on currentMaterial. The property list
// and the scroll area are created and dropped as a pair, and a repeated call in the same state
// creates nothing new.
void MaterialsPanel::UpdatePropertiesArea()
{
    if (!currentMaterial) {
        if (propertyList) {
            // The widget lives on until the event loop deletes it, so the pointer is cleared at
            // once to keep later calls off it.
            propertyList->deleteLater();
            propertyList = nullptr;
        }
        if (scrollArea) {
            layout->removeWidget(scrollArea);
            scrollArea->deleteLater();
            scrollArea = nullptr;
        }
        if (!noMaterialsLabel) {
            noMaterialsLabel = new Label("No Materials", this);
            noMaterialsLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            noMaterialsLabel->setAlignment(Qt::AlignCenter);
        }
        if (layout->indexOf(noMaterialsLabel) < 0) {
            layout->setAlignment(Qt::AlignCenter);
            layout->addWidget(noMaterialsLabel);
        }
        return;
    }
    if (!propertyList) {
        propertyList = new PropertyListWidget(currentMaterial, &listHelper);
        propertyList->setObjectName("materialProperties");
    } else {
        propertyList->UpdateValues(currentMaterial);
    }
    if (noMaterialsLabel) {
        layout->removeWidget(noMaterialsLabel);
        noMaterialsLabel->deleteLater();
        noMaterialsLabel = nullptr;
    }
    if (!scrollArea) {
        scrollArea = new QScrollArea(this);
        // The scroll area takes ownership of the property list, which was created without a
        // parent.
        scrollArea->setWidget(propertyList);
        scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scrollArea->setWidgetResizable(true);
        scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        scrollArea->setFrameShape(QFrame::NoFrame);
        scrollArea->setContentsMargins(0, 0, 0, 0);
        scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        scrollArea->setObjectName("bottom");
    }
    if (layout->indexOf(scrollArea) < 0) {
        layout->addWidget(scrollArea);
        // Waits for the event loop, since the scroll range is not settled until the contents are
        // laid out. A stored 240 set now would be cut to the current maximum.
        QTimer::singleShot(0, this, &MaterialsPanel::updateVScroll);
    }
}

void MaterialsPanel::updateVScroll()
{
    if (scrollArea && userInterface)
        scrollArea->verticalScrollBar()->setValue(userInterface->property(kScrollValue).toInt());
}

IMaterial* MaterialsPanel::FirstNamed(const QString& name) const
{
    for (IMaterial* material : materials)
        if (material->GetName() == name)
            return material;
    return nullptr;
}

IMaterial* MaterialsPanel::LastNamed(const QString& name) const
{
    for (auto it = materials.rbegin(); it != materials.rend(); ++it)
        if ((*it)->GetName() == name)
            return *it;
    return nullptr;
}

void MaterialsPanel::onStartDrag()
{
    QListWidgetItem* item = list->currentItem();
    if (!item)
        return;
    IMaterial* material = FirstNamed(item->text());
    if (!material)
        return;
    // QDrag takes over the mime data. The result of exec is not used, so the dragged row stays in
    // the list even after an accepted move.
    auto* drag = new QDrag(this);
    drag->setMimeData(new MaterialMimeData(material->GetParameters(), item->text()));
    drag->exec(Qt::MoveAction);
}

void MaterialsPanel::onStartDrop(QDropEvent* event)
{
    event->ignore();
    QListWidgetItem* target = list->itemAt(event->pos());
    if (!target)
        return;
    IMaterial* material = LastNamed(target->text());
    if (!material)
        return;
    const QMimeData* data = event->mimeData();
    try {
        bool changed = false;
        // The order matters. Material data can carry a URL as well and would be taken for a file
        // if it were not tested first. Only data with URLs gets as far as DropFile.
        if (qobject_cast<const MaterialMimeData*>(data))
            changed = DropMaterial(target, material, data);
        else if (!data->hasUrls())
            changed = DropRow(target, material);
        else
            changed = DropFile(target, material, data->urls().front());
        if (changed)
            event->acceptProposedAction();
    } catch (const Exception& error) {
        // Qt does not support exceptions passing through its event dispatch, so those that
        // DropFile does not handle itself end here.
        document->Logger()->Error(QString("Unexpected error while dropping something to materials panel:\n%1")
                                      .arg(error.GetMessage()));
        if (userInterface)
            userInterface->ShowMessage("Unexpected error while loading the dropped object", this);
    }
}

bool MaterialsPanel::DropMaterial(QListWidgetItem* target, IMaterial* material, const QMimeData* data)
{
    auto* dropped = const_cast<MaterialMimeData*>(qobject_cast<const MaterialMimeData*>(data));
    material->SetParameters(dropped->GetParameters(), dropped->GetBaseFolder());
    list->setCurrentItem(target);
    dropped->Cleanup();
    return true;
}

bool MaterialsPanel::DropRow(QListWidgetItem* target, IMaterial* material)
{
    QListWidgetItem* source = list->currentItem();
    // A row dropped on itself has nothing to copy, and false leaves the event ignored.
    if (!source || source == target)
        return false;
    IMaterial* from = LastNamed(source->text());
    if (!from)
        return false;
    material->SetParameters(from->GetParameters(), QString());
    list->setCurrentItem(target);
    return true;
}

bool MaterialsPanel::DropFile(QListWidgetItem* target, IMaterial* material, const QUrl& url)
{
    const QFileInfo info(ResolveFileReferenceUrl(url).toLocalFile());
    // "Steel.MTL" passes, while "steel.mtl.bak" has the suffix "bak" and is refused, as are
    // folders and missing files.
    if (!info.isFile() || info.suffix().compare("mtl", Qt::CaseInsensitive) != 0)
        return false;
    const QString path = ForceNativeSeparators(info.absoluteFilePath());
    QString name;
    QVariantMap parameters;
    try {
        // The file is read in full before the material is touched, so a malformed one leaves the
        // material as it was. It gets its own message and counts as no change.
        ReadMaterial(ReadAllFile(path), name, parameters);
    } catch (const InvalidParameterException& error) {
        document->Logger()->Error(
            QString("Can't load material '%1', the reason is:\n%2").arg(path, error.GetMessage()));
        if (userInterface)
            userInterface->ShowMessage("Unable to load material: invalid format", this);
        return false;
    }
    // Picture names in the file are relative to its own folder.
    material->SetParameters(parameters, info.absolutePath());
    list->setCurrentItem(target);
    return true;
}

void MaterialsPanel::onCropClicked()
{
    if (!currentMaterial)
        return;
    IImage* picture = nullptr;
    // Stops at the first slot with a picture: without a diffuse picture but with a bump one, the
    // reflection mask is not asked for. At most one picture is obtained, which the single Release
    // below matches.
    for (eMaterialSlot slot : {MATERIAL_SLOT_DIFFUSE, MATERIAL_SLOT_BUMP, MATERIAL_SLOT_REFLECTION_MASK}) {
        picture = currentMaterial->GetImage(slot);
        if (picture)
            break;
    }
    if (!picture)
        return;
    auto* window = new CropWindow(currentMaterial->GetCrop(), picture, this);
    connect(window, &CropWindow::fireGetRect, this, &MaterialsPanel::setCropRect);
    // The window keeps its own reference.
    picture->Release();
    if (userInterface)
        userInterface->ExecDialog(window);
    else
        delete window;
}

void MaterialsPanel::setCropRect(const QRectF& rect)
{
    // The rectangle arrives by signal, and the picked material may have been forgotten since the
    // window opened.
    if (currentMaterial)
        currentMaterial->SetCrop(rect);
}
