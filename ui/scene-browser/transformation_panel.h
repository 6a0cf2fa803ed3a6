// The "Transformation" pane: translation, rotation and scale of the one selected node.
#pragma once

#include <vorta/Scene.h>
#include <vorta/UserInterface.h>

#include <QFrame>

class PropertyListWidget;
class Transformation;

class TransformationPanel : public QFrame
{
    Q_OBJECT

public:
    TransformationPanel(IScene* scene, INode* node, IDocumentContext* document);
    ~TransformationPanel() override;

    // Null until the pane is first shown.
    PropertyListWidget* List() const { return propertyList; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void onNodeChanged(const INode* changed, eNodeChangedFlags flags);

private:
    IScene* scene;
    INode* node;
    PropertyWidgetHelper listHelper;
    Transformation* transformation = nullptr;
    PropertyListWidget* propertyList = nullptr;
};
