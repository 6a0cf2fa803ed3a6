/*
 * Decides who deletes the objects attached to the records. A record holds its object through a
 * guarded pointer beside an owned flag, and the list adds a flag of its own, set by TakeRoot, that
 * makes Clear spare owned objects other than containers. The destructor goes through Clear, so
 * that choice still holds when the list goes out of scope.
 */
#include "object_record.h"

#include "serialization_adapters.h"

ObjectRecord::ObjectRecord(const QString& classId) : m_classId(classId) {}

ObjectRecord::~ObjectRecord() = default;

void ObjectRecord::SetObject(QObject* object, bool owned)
{
    // The object attached before isn't deleted; Release does that.
    m_object = object;
    m_owned = owned;
}

bool ObjectRecord::IsContainer() const
{
    if (m_classId == QLatin1String(QObjectListSerializationAdapter::staticClassName()) ||
        m_classId == QLatin1String(QVariantMapSerializationAdapter::staticClassName()))
        return true;
    // A factory that lower-cases ids may have made an adapter for "System.List".
    QObject* object = m_object.data();
    return qobject_cast<QObjectListSerializationAdapter*>(object) ||
           qobject_cast<QVariantMapSerializationAdapter*>(object);
}

void ObjectRecord::Release(bool keepObjects)
{
    if (m_owned && !(keepObjects && !IsContainer()))
        delete m_object.data();
    m_object = nullptr;
    m_loaded = false;
    m_owned = false;
}

ObjectRecordList::~ObjectRecordList()
{
    Clear();
}

ObjectRecord* ObjectRecordList::Add(const QString& classId)
{
    m_records.push_back(new ObjectRecord(classId));
    return m_records.back();
}

int ObjectRecordList::IndexOf(const ObjectRecord* record) const
{
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i] == record)
            return int(i);
    }
    return -1;
}

// The flag survives Clear and is lowered only by Reset.
QObject* ObjectRecordList::TakeRoot()
{
    m_keepObjects = true;
    return m_records.front()->Object();
}

void ObjectRecordList::Clear()
{
    // Records are released in index order; an object deleted with an earlier one (a QObject
    // child) has already cleared its guarded pointer.
    for (ObjectRecord* record : m_records)
        record->Release(m_keepObjects);
    for (ObjectRecord* record : m_records)
        delete record;
    m_records.clear();
}

void ObjectRecordList::Reset()
{
    // Has to precede Clear, which passes the flag to each record's Release.
    m_keepObjects = false;
    Clear();
}
