// Persistence, creation by class id, scene savers and loaders, exporters.
#pragma once

#include <vorta/Export.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class ISaver;
class ILoader;
class IScene;

class VORTA_EXPORT ISerializable
{
public:
    virtual ~ISerializable() = default;
    // The creatable id as registered; the same pointer as the class's staticClassName().
    virtual const char* ClassName() const = 0;
    virtual void Save(ISaver* saver) = 0;
    // Reads the values back into a freshly created object; may throw.
    virtual void Load(ILoader* loader) = 0;
    // Called once on every loaded object after all records are loaded.
    virtual void OnLoaded() {}
};

class VORTA_EXPORT ISaver
{
public:
    virtual ~ISaver() = default;
    virtual void SaveObject(const QString& key, QObject* object) = 0;
    virtual void SaveObjectList(const QString& key, const QObjectList& objects) = 0;
    virtual void SaveVariantMap(const QString& key, const QVariantMap& map) = 0;
    virtual void SaveValue(const QString& key, const QVariant& value) = 0;
    virtual const QString& Context() const = 0;
};

class VORTA_EXPORT ILoader
{
public:
    virtual ~ILoader() = default;
    // Always a string variant when read from a file; defaultValue when absent.
    virtual QVariant Value(const QString& key, const QVariant& defaultValue) = 0;
    virtual QObject* Object(const QString& key) = 0;
    virtual QObjectList ObjectList(const QString& key) = 0;
    virtual QVariantMap VariantMap(const QString& key) = 0;
    virtual const QString& Context() const = 0;
    // The class id of the record being loaded, as written in the file.
    virtual QString ClassName() const = 0;
};

class VORTA_EXPORT ISceneSaver : public QObject
{
    Q_OBJECT
public:
    explicit ISceneSaver(QObject* parent = nullptr) : QObject(parent) {}
    ~ISceneSaver() override = default;

    virtual QByteArray Save(QObject* root, const QString& context) = 0;
    virtual QByteArray SaveList(const QObjectList& objects, const QSet<QObject*>& excluded) = 0;
};

class IObjectFactory;

class VORTA_EXPORT ISceneLoader : public QObject
{
    Q_OBJECT
public:
    explicit ISceneLoader(QObject* parent = nullptr) : QObject(parent) {}
    ~ISceneLoader() override = default;

    // The root object, owned by the caller; LoadingException for damaged data.
    virtual QObject* Load(const QByteArray& data, IObjectFactory* factory, const QString& context) = 0;
    virtual QObjectList LoadList(const QByteArray& data, IObjectFactory* factory,
                                 const QMap<QString, QObject*>& externals) = 0;
    // Unused slot.
    virtual QObjectList Reserved() { return QObjectList(); }
};

class VORTA_EXPORT IObjectFactory
{
public:
    virtual ~IObjectFactory() = default;
    // A new default object of that class (id compared in lower case), owned by the caller; null
    // when no class has that id; FactoryException when a registered class cannot be made.
    virtual QObject* Create(const QString& classId) = 0;
};

// One entry of the process-wide creatable-class table.
struct CreatableClass
{
    QByteArray registryName;              // lower-case UTF-8 id
    void* (*construct)(const void* copy); // a non-null copy source gives null
    void (*destroy)(void* object);
    QObject* (*create)();
    bool serializable; // the class derives from ISerializable
    const QMetaObject* metaObject;
};

// Enters the class into the table (the last registration of an id wins); returns its number.
VORTA_EXPORT int RegisterCreatableClass(const CreatableClass& entry);
// Look-up in lower case; null when absent.
VORTA_EXPORT const CreatableClass* FindCreatableClass(const QString& classId);
// Creation without the serialisable restriction; null when the id is unknown.
VORTA_EXPORT QObject* CreateObjectById(const QString& classId);

// Name, MIME type, extension without dot.
struct SerializerFormat
{
    QString name;
    QString mime;
    QString ext;
};

class VORTA_EXPORT ISerializersRegistry
{
public:
    virtual ~ISerializersRegistry() = default;
    virtual void RegisterSaver(const QString& typeId, const SerializerFormat& format) = 0;
    virtual void RegisterLoader(const QString& typeId, const SerializerFormat& format) = 0;
    virtual void RegisterExporter(const QString& typeId, const SerializerFormat& format) = 0;
    virtual QList<SerializerFormat> GetSaverFormats() const = 0;
    virtual QList<SerializerFormat> GetExporterFormats() const = 0;
    virtual QList<SerializerFormat> GetLoaderFormats() const = 0;
    // New objects for the format of that MIME type (case-insensitive), owned by the caller, or null.
    virtual QObject* CreateSaver(const QString& mime) = 0;
    virtual QObject* CreateExporter(const QString& mime) = 0;
    virtual QObject* CreateLoader(const QString& mime) = 0;
};

// The saver whose format extension equals the path's suffix (case-insensitive); throws
// Exception when none fits.
VORTA_EXPORT QSharedPointer<ISceneSaver> CreateSceneSaver(ISerializersRegistry* registry,
                                                          const QString& path);

class VORTA_EXPORT IExporterToData
{
public:
    virtual ~IExporterToData() = default;
    // The file's bytes, empty on failure; option "MaxTextureResolution" (int).
    virtual QByteArray Export(IScene* scene, const QVariantMap& options) = 0;
};

class VORTA_EXPORT IExporterToFile
{
public:
    virtual ~IExporterToFile() = default;
    virtual bool Export(const QString& path, IScene* scene, const QVariantMap& options) = 0;
};

Q_DECLARE_INTERFACE(ISerializable, "com.quorvex.cartana.ISerializable")
Q_DECLARE_INTERFACE(IExporterToData, "com.quorvex.cartana.IExporterToData")
Q_DECLARE_INTERFACE(IExporterToFile, "com.quorvex.cartana.IExporterToFile")
