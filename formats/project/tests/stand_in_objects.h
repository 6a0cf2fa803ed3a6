// Serialisable stand-ins for a document's objects (a scene, group nodes, mesh nodes) and a few
// classes that misbehave on purpose, registered creatable under "test.*" ids, with a factory.
// Every instance is counted, so tests can tell that a load left nothing behind.
#pragma once

#include <vorta/Serialization.h>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

// Base of the stand-ins: counts live instances and logs Load and OnLoaded calls.
class StandInObject : public QObject, public ISerializable
{
    Q_OBJECT
    Q_INTERFACES(ISerializable)
public:
    StandInObject();
    ~StandInObject() override;

    void OnLoaded() override;

    static int LiveCount();
    static QSet<StandInObject*> Live();
    // Events in the order they happened: "load:<name>" and "loaded:<name>".
    static QStringList& Log();

    int loadCalls = 0;
    int onLoadedCalls = 0;

protected:
    void LogLoad(const QString& name);
};

class StandInScene : public StandInObject
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "test.scene"; }
    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    QPointer<QObject> root;
    QVariantMap metadata;
    QString title;
};

class StandInGroup : public StandInObject
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "test.group"; }
    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    QPointer<QObject> scene;
    QPointer<QObject> parentNode;
    QObjectList children;
    QString name;
};

class StandInMesh : public StandInObject
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "test.mesh"; }
    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    QPointer<QObject> scene;
    QPointer<QObject> parentNode;
    QString name;
    float width = 1.0f;
    double depth = 1.0;
    int segments = 1;
    bool visible = true;
    QColor tint = QColor(255, 255, 255);
};

// Asks its record for everything under fixed keys: "value", "a", "b", "list", "map".
class StandInProbe : public StandInObject
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "test.probe"; }
    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    QVariant value;
    QObject* a = nullptr;
    QObject* b = nullptr;
    QObjectList list;
    QVariantMap map;
    QString className;
    QString context;
    // What the loader gave back at the time, read again in OnLoaded to catch dangling pointers.
    void OnLoaded() override;
};

// Deletes every live StandInMesh when loaded, then asks for "victim".
class StandInPurger : public StandInObject
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "test.purger"; }
    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver*) override {}
    void Load(ILoader* loader) override;
};

// Throws a LoadingException of its own from Load.
class StandInFailing : public StandInObject
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "test.failing"; }
    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver*) override {}
    void Load(ILoader* loader) override;
};

// Creatable but not serialisable, like a view or a renderer; counts its constructions.
class StandInPlain : public QObject
{
    Q_OBJECT
public:
    StandInPlain();
    static const char* staticClassName() { return "test.plain"; }
    static int constructions;
};

// Registers every stand-in (once per process); "test.broken" is registered with a creator
// that fails, so that creating it throws the table's FactoryException.
void RegisterStandInClasses();

// Creates through the process-wide table, serialisable classes only, as the host's factory
// handed to scene loaders does. Counts its calls.
class StandInFactory : public IObjectFactory
{
public:
    QObject* Create(const QString& classId) override;
    int calls = 0;
    // When set, this id is made without the serialisable check (a factory that lets it through).
    QString unchecked;
};
