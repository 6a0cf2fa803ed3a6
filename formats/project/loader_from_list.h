// The format's ILoader and the steps that turn a record list back into objects: check the
// graph, create one object per record, load the root (and through it, on demand, every record
// it asks for), then tell every object that loading is over.
#pragma once

#include "object_record.h"

#include <vorta/Serialization.h>

#include <QMap>

// What one load may still spend; shared by every loader of that load. The limits keep a
// damaged or hostile file from exhausting the stack or the memory.
struct LoadBudget
{
    // Records whose loading has begun and not yet ended, one inside the other.
    int depth = 0;
    // List positions that hold no item reference and read back as null.
    qint64 emptyListItems = 0;
};

// Deepest chain of records loading one inside the other.
constexpr int kMaxLoadDepth = 1000;
// List positions without an item, over the whole load.
constexpr qint64 kMaxEmptyListItems = 65536;

class LoaderFromList : public ILoader
{
public:
    LoaderFromList(ObjectRecord* record, ObjectRecordList& records, const QString& context,
                   const QMap<QString, QObject*>& externals, LoadBudget& budget);

    QVariant Value(const QString& key, const QVariant& defaultValue) override;
    // Containers are never handed out: their adapters are deleted when the load ends.
    QObject* Object(const QString& key) override;
    QObjectList ObjectList(const QString& key) override;
    QVariantMap VariantMap(const QString& key) override;
    const QString& Context() const override { return m_context; }
    QString ClassName() const override;

private:
    // The object referred to under key, container or not, loaded first if needed.
    QObject* ReferredObject(const QString& key);
    [[noreturn]] void ThrowNotSerializable() const;
    [[noreturn]] void ThrowNotConvertible(ISerializable* object, const char* type) const;

    ObjectRecord* m_record;
    ObjectRecordList& m_records;
    const QString& m_context;
    const QMap<QString, QObject*>& m_externals;
    LoadBudget& m_budget;
};

void CheckRecords(const ObjectRecordList& records);
void InstantiateRecords(ObjectRecordList& records, IObjectFactory* factory);
void LoadRootRecord(ObjectRecordList& records, const QString& context,
                    const QMap<QString, QObject*>& externals);
void CallOnLoaded(const ObjectRecordList& records);
// Deletes the objects of records that nothing asked for: they were handed to no one.
void ReleaseUnloadedRecords(ObjectRecordList& records);
