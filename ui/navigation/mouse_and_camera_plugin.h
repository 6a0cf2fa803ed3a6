// The orbitnav plug-in: for every document window, the transform gizmo, the camera's mouse
// handling, the focus pick and the camera pane.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

class SpaceKeyState;

class MouseAndCameraPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "orbitnav.json")
    Q_INTERFACES(IPlugin)

public:
    MouseAndCameraPlugin();
    ~MouseAndCameraPlugin() override;

    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;

    // The application context kept by Initialize (plug-in wide), or null before it.
    static IApplicationContext* Context();

private:
    SpaceKeyState* spaceKey_ = nullptr;
};
