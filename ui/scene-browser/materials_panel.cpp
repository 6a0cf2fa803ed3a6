#include "materials_panel.h"

#include "plugin_context.h"

#include <vorta/Materials.h>
#include <vortaui/PropertiesList.h>
#include <vortaui/Widgets.h>

#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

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
    if (scrollArea && userInterface)
        userInterface->setProperty(kScrollValue, scrollArea->verticalScrollBar()->value());
}

void MaterialsPanel::showEvent(QShowEvent* event)
{
    if (!list) {
        list = new QListWidget;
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
        connect(scene, &IScene::nodeChanged, this, &MaterialsPanel::onNodeChanged);

        onNodeChanged(node, static_cast<eNodeChangedFlags>(0xffffffffu));
        UpdatePropertiesArea();
    }
    QWidget::showEvent(event);
}

void MaterialsPanel::SelectMaterial(const QString& name)
{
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
    disconnect(currentMaterial, nullptr, this, nullptr);
    currentMaterial = nullptr;
}

void MaterialsPanel::onNodeChanged(const INode* changed, eNodeChangedFlags flags)
{
    if (changed != node || !(flags & NODE_CHANGED_MESHES))
        return;
    IMeshNode* mesh = qobject_cast<IMeshNode*>(node);
    const std::vector<IMaterial*> fresh = mesh ? mesh->GetMaterials() : std::vector<IMaterial*>();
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
        const QString remembered =
            userInterface ? userInterface->property(kLastMaterial).toString() : QString();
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
    ForgetCurrentMaterial();
    if (row < 0 || row >= static_cast<int>(materials.size()))
        return;
    currentMaterial = materials[row];
    if (userInterface)
        userInterface->setProperty(kLastMaterial, currentMaterial->GetName());
    connect(currentMaterial, &IMaterial::changed, this, &MaterialsPanel::onCurrentMtlChanged);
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

void MaterialsPanel::UpdatePropertiesArea()
{
    if (!currentMaterial) {
        if (propertyList) {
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
        QTimer::singleShot(0, this, &MaterialsPanel::updateVScroll);
    }
}

void MaterialsPanel::updateVScroll()
{
    if (scrollArea && userInterface)
        scrollArea->verticalScrollBar()->setValue(userInterface->property(kScrollValue).toInt());
}
