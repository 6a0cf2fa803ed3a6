// The "Materials" pane: the selected mesh's materials by name, and the property list of the
// picked one. The picked name and the scroll position are kept on the window, so that the
// next pane of the same window starts where this one ended.
#pragma once

#include <vorta/Scene.h>
#include <vorta/UserInterface.h>

#include <QFrame>
#include <vector>

class IMaterial;
class Label;
class PropertyListWidget;
class QListWidget;
class QScrollArea;
class QVBoxLayout;

class MaterialsPanel : public QFrame
{
    Q_OBJECT

public:
    MaterialsPanel(IScene* scene, INode* node, IDocumentContext* document);
    ~MaterialsPanel() override;

    // Makes the first row named exactly name current; nothing when there is none.
    void SelectMaterial(const QString& name);

    QListWidget* List() const { return list; }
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

private:
    void ForgetCurrentMaterial();
    void UpdatePropertiesArea();

    INode* node;
    IScene* scene;
    IUserInterface* userInterface;
    IDocumentContext* document;
    PropertyWidgetHelper listHelper;
    std::vector<IMaterial*> materials;
    IMaterial* currentMaterial = nullptr;
    PropertyListWidget* propertyList = nullptr;
    QVBoxLayout* layout = nullptr;
    QListWidget* list = nullptr;
    QScrollArea* scrollArea = nullptr;
    Label* noMaterialsLabel = nullptr;
};
