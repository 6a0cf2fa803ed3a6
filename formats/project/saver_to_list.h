// The format's ISaver: turns a graph of objects into numbered records, one per object, in the
// order in which the walk reaches them.
#pragma once

#include "object_record.h"

#include <vorta/Serialization.h>

#include <QHash>
#include <QSet>

class SaverToList : public ISaver
{
public:
    // Objects already given a record, by address; shared by every saver of one save.
    using RecordIndex = QHash<const QObject*, quint64>;

    SaverToList(ObjectRecordList& records, ObjectRecord* record, const QString& context,
                const QSet<QObject*>& excluded, RecordIndex& index);

    void SaveObject(const QString& key, QObject* object) override;
    void SaveObjectList(const QString& key, const QObjectList& objects) override;
    void SaveVariantMap(const QString& key, const QVariantMap& map) override;
    void SaveValue(const QString& key, const QVariant& value) override;
    const QString& Context() const override { return m_context; }

private:
    void SaveContainer(const QString& key, const char* classId, ISerializable& adapter);
    void StoreReference(const QString& key, quint64 index);

    ObjectRecordList& m_records;
    ObjectRecord* m_record;
    const QString& m_context;
    const QSet<QObject*>& m_excluded;
    RecordIndex& m_index;
};

void SaveObjectGraph(ObjectRecordList& records, const QString& context, QObject* root);
void SaveObjectListGraph(ObjectRecordList& records, const QString& context, const QObjectList& objects,
                         const QSet<QObject*>& excluded);
