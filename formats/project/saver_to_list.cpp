#include "saver_to_list.h"

#include "serialization_adapters.h"

SaverToList::SaverToList(ObjectRecordList& records, ObjectRecord* record, const QString& context,
                         const QSet<QObject*>& excluded, RecordIndex& index)
    : m_records(records), m_record(record), m_context(context), m_excluded(excluded), m_index(index)
{
}

void SaverToList::SaveObject(const QString& key, QObject* object)
{
    if (!object || m_excluded.contains(object))
        return;
    // An object reached again (a back reference, a shared child) keeps its first record; this
    // is also where cycles end, since the record exists before the object saves itself.
    // The record must still hold the object: one destroyed during the save (a temporary)
    // leaves its address free for another object, which is a different object.
    const auto known = m_index.constFind(object);
    if (known != m_index.constEnd() && m_records.At(int(known.value()))->Object() == object) {
        StoreReference(key, known.value());
        return;
    }
    ISerializable* serializable = qobject_cast<ISerializable*>(object);
    if (!serializable)
        return;
    const quint64 n = quint64(m_records.Count());
    ObjectRecord* record = m_records.Add(QString::fromLatin1(serializable->ClassName()));
    record->SetObject(object, false);
    m_index.insert(object, n);
    SaverToList saver(m_records, record, m_context, m_excluded, m_index);
    serializable->Save(&saver);
    StoreReference(key, n);
}

void SaverToList::SaveObjectList(const QString& key, const QObjectList& objects)
{
    if (objects.isEmpty())
        return;
    QObjectListSerializationAdapter adapter(objects);
    SaveContainer(key, QObjectListSerializationAdapter::staticClassName(), adapter);
}

void SaverToList::SaveVariantMap(const QString& key, const QVariantMap& map)
{
    if (map.isEmpty())
        return;
    QVariantMapSerializationAdapter adapter(map);
    SaveContainer(key, QVariantMapSerializationAdapter::staticClassName(), adapter);
}

void SaverToList::SaveContainer(const QString& key, const char* classId, ISerializable& adapter)
{
    // A container has no identity: saving the same list twice gives two records.
    const quint64 n = quint64(m_records.Count());
    ObjectRecord* record = m_records.Add(QString::fromLatin1(classId));
    SaverToList saver(m_records, record, m_context, m_excluded, m_index);
    adapter.Save(&saver);
    StoreReference(key, n);
}

void SaverToList::SaveValue(const QString& key, const QVariant& value)
{
    // Only the top-level saver has no record, and it is only asked for objects and lists.
    if (m_record)
        m_record->Values().insert(key, value);
}

void SaverToList::StoreReference(const QString& key, quint64 index)
{
    if (m_record)
        m_record->References().insert(key, index);
}

void SaveObjectGraph(ObjectRecordList& records, const QString& context, QObject* root)
{
    const QSet<QObject*> noExclusions;
    SaverToList::RecordIndex index;
    SaverToList saver(records, nullptr, context, noExclusions, index);
    saver.SaveObject(QString(), root);
}

void SaveObjectListGraph(ObjectRecordList& records, const QString& context, const QObjectList& objects,
                         const QSet<QObject*>& excluded)
{
    SaverToList::RecordIndex index;
    SaverToList saver(records, nullptr, context, excluded, index);
    saver.SaveObjectList(QString(), objects);
}
