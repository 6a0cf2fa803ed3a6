// A Cartana plug-in whose object cannot be made: its constructor throws.
#include <vorta/Exceptions.h>
#include <vorta/IPlugin.h>

#include <QObject>

class ThrowerPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "thrower.json")
    Q_INTERFACES(IPlugin)
public:
    ThrowerPlugin() { throw Exception(QStringLiteral("the thrower cannot start")); }
    void Initialize(IApplicationContext*) override {}
    void InitializeDocument(IDocumentContext*) override {}
};

#include "thrower_plugin.moc"
