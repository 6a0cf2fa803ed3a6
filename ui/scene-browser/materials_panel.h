// The "Materials" pane: the selected mesh's materials by name, and the property list of the
// picked one. The picked name and the scroll position are kept on the window, so that the
// next pane of the same window starts where this one ended.
#pragma once

#include <vorta/Scene.h>
#include <vorta/UserInterface.h>

#include <QFrame>
#include <QRectF>
#include <vector>

class IMaterial;
class Label;
class PropertyListWidget;
class ListWidget;
class QDropEvent;
class QListWidgetItem;
class QMimeData;
class QScrollArea;
class QUrl;
class QVBoxLayout;

class MaterialsPanel : public QFrame
{
    Q_OBJECT

public:
    MaterialsPanel(IScene* scene, INode* node, IDocumentContext* document);
    ~MaterialsPanel() override;

    // Makes the first row named exactly name current; nothing when there is none.
    void SelectMaterial(const QString& name);

    ListWidget* List() const { return list; }
    PropertyListWidget* Properties() const { return propertyList; }
    QScrollArea* ScrollArea() const { return scrollArea; }
    IMaterial* CurrentMaterial() const { return currentMaterial; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void onNodeChanged(const INode* changed, eNodeChangedFlags flags);
    void onMtlSelected(int row);
    void onCurrentMtlChanged();
    void updateVScroll();
    void onCropClicked();
    void setCropRect(const QRectF& rect);
    void onStartDrag();
    void onStartDrop(QDropEvent* event);

private:
    void ForgetCurrentMaterial();
    void UpdatePropertiesArea();
    // The first or the last material of that name, or null.
    IMaterial* FirstNamed(const QString& name) const;
    IMaterial* LastNamed(const QString& name) const;
    // Drop kinds; each returns whether a material changed.
    bool DropMaterial(QListWidgetItem* target, IMaterial* material, const QMimeData* data);
    bool DropFile(QListWidgetItem* target, IMaterial* material, const QUrl& url);
    bool DropRow(QListWidgetItem* target, IMaterial* material);

    INode* node;
    IScene* scene;
    IUserInterface* userInterface;
    IDocumentContext* document;
    PropertyWidgetHelper listHelper;
    std::vector<IMaterial*> materials;
    IMaterial* currentMaterial = nullptr;
    PropertyListWidget* propertyList = nullptr;
    QVBoxLayout* layout = nullptr;
    ListWidget* list = nullptr;
    QScrollArea* scrollArea = nullptr;
    Label* noMaterialsLabel = nullptr;
};
