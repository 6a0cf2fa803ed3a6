// The vistagl plug-in: checks the graphics hardware once and, when it is good enough for the
// material shaders, registers the real-time view, its settings page and the OpenGL still
// renderer.
#pragma once

#include <vorta/IPlugin.h>

#include <QObject>

class DisplayAdvancedGL : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "vistagl.json")
    Q_INTERFACES(IPlugin)

public:
    static const int kOrder = 100;
    static const int kIntelOrder = 300;

    void Initialize(IApplicationContext* context) override;
    void InitializeDocument(IDocumentContext* document) override;

    bool Supported() const { return supported_; }
    bool IntelGraphics() const { return intelGraphics_; }

    // The registrations of a check that passed; the check itself is separate so that its
    // outcome can be given.
    static void Register(IApplicationContext* context, bool intelGraphics);

private:
    bool supported_ = false;
    bool intelGraphics_ = false;
};
