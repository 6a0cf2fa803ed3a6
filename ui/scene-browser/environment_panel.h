// The "environment" pane on the left: the scene's own property list.
#pragma once

#include <vorta/Scene.h>
#include <vorta/UserInterface.h>

#include <QFrame>

class PropertyListWidget;

class EnvironmentPanel : public QFrame
{
    Q_OBJECT

public:
    explicit EnvironmentPanel(IDocumentContext* document);

    PropertyListWidget* List() const { return propertyList; }

private slots:
    void onSceneChanged(eSceneChangedFlags flags);

private:
    PropertyWidgetHelper listHelper;
    PropertyListWidget* propertyList;
    IScene* scene;
};
