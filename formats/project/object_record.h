// Numbered object records: the flat form of a document's object graph, written to and read
// from the project file.
#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <vector>

class ObjectRecord
{
public:
    explicit ObjectRecord(const QString& classId);
    ~ObjectRecord();

    ObjectRecord(const ObjectRecord&) = delete;
    ObjectRecord& operator=(const ObjectRecord&) = delete;

    void SetObject(QObject* object, bool owned);
    // Deletes an owned object unless keepObjects hands it over; containers are always deleted,
    // since nobody outside the format knows their classes.
    void Release(bool keepObjects);

    const QString& ClassId() const { return m_classId; }
    QObject* Object() const { return m_object.data(); }
    bool HasObject() const { return !m_object.isNull(); }
    bool IsOwned() const { return m_owned; }
    bool IsLoaded() const { return m_loaded; }
    void SetLoaded(bool loaded) { m_loaded = loaded; }
    // A "system.list" or "system.map" record, judged by class id or by the object attached.
    bool IsContainer() const;

    QMap<QString, QVariant>& Values() { return m_values; }
    const QMap<QString, QVariant>& Values() const { return m_values; }
    QMap<QString, quint64>& References() { return m_references; }
    const QMap<QString, quint64>& References() const { return m_references; }

private:
    QPointer<QObject> m_object;
    bool m_owned = false;
    QString m_classId;
    bool m_loaded = false;
    QMap<QString, QVariant> m_values;
    QMap<QString, quint64> m_references;
};

class ObjectRecordList
{
public:
    ObjectRecordList() = default;
    ~ObjectRecordList();

    ObjectRecordList(const ObjectRecordList&) = delete;
    ObjectRecordList& operator=(const ObjectRecordList&) = delete;

    // The new record's index is the count before the call.
    ObjectRecord* Add(const QString& classId);
    int Count() const { return int(m_records.size()); }
    bool IsEmpty() const { return m_records.empty(); }
    ObjectRecord* At(int index) const { return m_records[size_t(index)]; }
    // The index of record, or -1 when it is not in the list.
    int IndexOf(const ObjectRecord* record) const;

    // The object of record 0; from now on releasing hands every object except the containers
    // over to the caller. Only for a non-empty list.
    QObject* TakeRoot();
    bool KeepObjects() const { return m_keepObjects; }
    void Clear();
    // Deletes every owned object, whatever TakeRoot said.
    void Reset();

private:
    bool m_keepObjects = false;
    std::vector<ObjectRecord*> m_records;
};
