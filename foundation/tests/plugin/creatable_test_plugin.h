// A plug-in built only for the tests: it registers two creatable classes in its constructor,
// one under a mixed-case id and one under its own class name.
#pragma once

#include <vorta/IPlugin.h>
#include <vorta/Serialization.h>

#include <QObject>

// Counts live instances, so that a test can tell whether a call created anything.
class CreatableThing : public QObject
{
    Q_OBJECT
public:
    CreatableThing();
    ~CreatableThing() override;
    Q_INVOKABLE int liveInstances() const;
};

class SerializableThing : public QObject, public ISerializable
{
    Q_OBJECT
    Q_INTERFACES(ISerializable)
public:
    static const char* staticClassName() { return "test.Foundation.SerializableThing"; }
    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver*) override {}
    void Load(ILoader*) override {}
};

class CreatableTestPlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "creatable_test_plugin.json")
    Q_INTERFACES(IPlugin)
    // Which construction of the plug-in object this is: 1 for the first, 2 for the next...
    Q_PROPERTY(int serial READ serial CONSTANT)
public:
    CreatableTestPlugin();
    int serial() const { return m_serial; }
    void Initialize(IApplicationContext*) override {}
    void InitializeDocument(IDocumentContext*) override {}

private:
    int m_serial;
};
