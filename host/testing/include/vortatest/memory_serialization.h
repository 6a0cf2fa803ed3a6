// ISaver and ILoader in memory. The saver keeps values with their types (tests check that a
// float was saved as a float); the loader hands every value back as a string, as project
// files do.
#pragma once

#include <vorta/Serialization.h>

#include <QMap>
#include <QStringList>

class MemoryLoader;

class MemorySaver : public ISaver
{
public:
    explicit MemorySaver(const QString& context = QString()) : context_(context) {}

    void SaveObject(const QString& key, QObject* object) override;
    void SaveObjectList(const QString& key, const QObjectList& objects) override;
    void SaveVariantMap(const QString& key, const QVariantMap& map) override;
    void SaveValue(const QString& key, const QVariant& value) override;
    const QString& Context() const override { return context_; }

    QMap<QString, QVariant> values;
    QMap<QString, QObject*> objects;
    QMap<QString, QObjectList> lists;
    QMap<QString, QVariantMap> maps;
    // Keys of SaveValue in call order (a key saved twice appears twice).
    QStringList valueOrder;

    // The text a project file would hold for a value.
    static QString ToText(const QVariant& value);
    // A loader over what was saved, every value and map value turned into text.
    MemoryLoader ToLoader() const;

private:
    QString context_;
};

class MemoryLoader : public ILoader
{
public:
    explicit MemoryLoader(const QString& context = QString(), const QString& className = QString())
        : context_(context), className_(className)
    {
    }

    QVariant Value(const QString& key, const QVariant& defaultValue) override;
    QObject* Object(const QString& key) override;
    QObjectList ObjectList(const QString& key) override;
    QVariantMap VariantMap(const QString& key) override;
    const QString& Context() const override { return context_; }
    QString ClassName() const override { return className_; }

    // Stores the value as text.
    void SetValue(const QString& key, const QVariant& value)
    {
        values.insert(key, MemorySaver::ToText(value));
    }

    QMap<QString, QString> values;
    QMap<QString, QObject*> objects;
    QMap<QString, QObjectList> lists;
    QMap<QString, QVariantMap> maps;
    // Answered by Object when the key is not among objects.
    QMap<QString, QObject*> externals;
    // Keys asked for with Value, in call order.
    QStringList asked;

private:
    QString context_;
    QString className_;
};

// A whole object graph saved into numbered records and loaded back into new objects through an
// object factory: shared objects are saved once, cycles end at the first record, values become
// text, references are loaded on demand and every object gets OnLoaded in record order, as the
// project format does (without its file).
class MemoryArchive
{
public:
    struct Record
    {
        QString classId;
        QMap<QString, QString> values;
        QMap<QString, int> references;
        QMap<QString, QList<int>> lists; // -1 for an element that was not saved
        QMap<QString, QVariantMap> maps; // values as text
        QObject* object = nullptr;
        bool loaded = false;
    };

    // Saves what is reachable from root (record 0).
    void Save(QObject* root, const QString& context = QString());
    // Creates one object per record and loads record 0; throws what the objects or the factory
    // throw (the objects made so far are then deleted). The caller receives the root.
    QObject* Load(IObjectFactory* factory, const QString& context = QString());

    // The list form: record 0 is a list (class "system.list") of the objects under "items";
    // excluded objects, and what only they reach, are left out.
    void SaveList(const QObjectList& objects, const QSet<QObject*>& excluded);
    // The objects of a list archive; references that are not in it are answered from externals.
    QObjectList LoadList(IObjectFactory* factory, const QMap<QString, QObject*>& externals);

    // The records as bytes and back (throws LoadingException for bytes that are no archive).
    QByteArray ToBytes() const;
    static MemoryArchive FromBytes(const QByteArray& bytes);

    // The first record of that class, or null.
    const Record* Find(const QString& classId) const;

    std::vector<Record> records;

private:
    QObject* LoadRecords(IObjectFactory* factory, const QString& context,
                         const QMap<QString, QObject*>& externals, QObjectList* list);
};

// A project saver and loader over MemoryArchive bytes, for tests that save, open or paste
// without the project format plug-in. Registered as "saver.memory" / "loader.memory" for the
// format ("Memory Project", "document/cartana", "cartana").
class MemorySceneSaver : public ISceneSaver
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "saver.memory"; }
    Q_INVOKABLE MemorySceneSaver() = default;
    QByteArray Save(QObject* root, const QString& context) override;
    QByteArray SaveList(const QObjectList& objects, const QSet<QObject*>& excluded) override;
};

class MemorySceneLoader : public ISceneLoader
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "loader.memory"; }
    Q_INVOKABLE MemorySceneLoader() = default;
    QObject* Load(const QByteArray& data, IObjectFactory* factory, const QString& context) override;
    QObjectList LoadList(const QByteArray& data, IObjectFactory* factory,
                         const QMap<QString, QObject*>& externals) override;
};

void RegisterMemoryProjectFormat(ISerializersRegistry* registry);
