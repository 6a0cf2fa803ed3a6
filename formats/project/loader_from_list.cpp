/*
 * Rebuilds an object graph from numbered records. CheckRecords comes first because it proves the
 * references sound, InstantiateRecords then attaches an object to each record, and LoadRootRecord
 * starts the loading at record 0. From there control passes back and forth: an object's Load asks
 * its LoaderFromList for a key, and ReferredObject loads the record behind that key before
 * returning its object. The nested loaders share one LoadBudget, which bounds both the recursion
 * and the empty list positions.
 */
#include "loader_from_list.h"

#include "serialization_adapters.h"

#include <vorta/Exceptions.h>

#include <vector>

namespace {

[[noreturn]] void ThrowNotSerializable(int index, const QString& classId)
{
    throw LoadingException(
        QStringLiteral("object[%1] of class \"%2\" doesn't implement ISerializable").arg(index).arg(classId));
}

// A list's positions without an item reference are nulls that take memory like items; a
// count far beyond what the record holds is refused before the list is built.
void ChargeEmptyListItems(const ObjectRecord& record, LoadBudget& budget)
{
    const quint32 count = ContainerCount(record.Values().value(QStringLiteral("count"), 0));
    // Signed 64-bit arithmetic lets the difference go negative when there are more references than
    // the count says. A count of 5 with 2 references gives 3 empty positions; a count of 1 with 2
    // gives -1 and is charged nothing.
    qint64 empty = qint64(count) - qint64(record.References().size());
    if (empty <= 0)
        return;
    // The sum runs over the whole load: two lists with 40000 empty positions each pass singly, but
    // the second brings the total to 80000, above 65536, and is refused.
    budget.emptyListItems += empty;
    if (budget.emptyListItems > kMaxEmptyListItems)
        throw LoadingException(QStringLiteral("Project has a list with an impossible item count (%1). "
                                              "Can't load this.")
                                   .arg(count));
}

// Counts one nested load for as long as it lives, also when an exception unwinds the stack. The
// test precedes the increment because a constructor that throws gets no destructor call. At a
// limit of 1000, the 1000th nested load enters at depth 999 and the next one throws.
class DepthGuard
{
public:
    explicit DepthGuard(LoadBudget& budget) : m_budget(budget)
    {
        if (m_budget.depth >= kMaxLoadDepth)
            throw LoadingException(
                QStringLiteral("Project references are nested too deeply. Can't load this."));
        ++m_budget.depth;
    }
    ~DepthGuard() { --m_budget.depth; }

    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    LoadBudget& m_budget;
};

void LoadRecord(ObjectRecord* record, ObjectRecordList& records, const QString& context,
                const QMap<QString, QObject*>& externals, LoadBudget& budget)
{
    DepthGuard depth(budget);
    // The record's pointer is guarded, so an object deleted while others were loading reads as
    // null here and ends in the same exception.
    ISerializable* serializable = qobject_cast<ISerializable*>(record->Object());
    if (!serializable)
        ThrowNotSerializable(records.IndexOf(record), record->ClassId());
    if (qobject_cast<QObjectListSerializationAdapter*>(record->Object()))
        ChargeEmptyListItems(*record, budget);
    // Set first, so that a cycle leading back here finds the record loaded and stops.
    record->SetLoaded(true);
    LoaderFromList loader(record, records, context, externals, budget);
    serializable->Load(&loader);
}

} // namespace

LoaderFromList::LoaderFromList(ObjectRecord* record, ObjectRecordList& records, const QString& context,
                               const QMap<QString, QObject*>& externals, LoadBudget& budget)
    : m_record(record), m_records(records), m_context(context), m_externals(externals), m_budget(budget)
{
}

// The default answers only for an absent key; a value stored as empty text is returned as it
// stands.
QVariant LoaderFromList::Value(const QString& key, const QVariant& defaultValue)
{
    const auto it = m_record->Values().constFind(key);
    return it == m_record->Values().constEnd() ? defaultValue : it.value();
}

// The record's own reference wins over an external of the same key. A key found in neither gives
// null.
QObject* LoaderFromList::ReferredObject(const QString& key)
{
    const auto it = m_record->References().constFind(key);
    if (it == m_record->References().constEnd())
        return m_externals.value(key, nullptr);
    // Compared in 64 bits before the cast to int: an index of 4294967295 would otherwise turn into
    // -1.
    if (it.value() >= quint64(m_records.Count()))
        throw LoadingException(
            QStringLiteral("Project has a reference to an inexistent node. Can't load this."));
    ObjectRecord* referred = m_records.At(int(it.value()));
    // In a cycle the record is marked loaded while its Load is still running, so the caller may
    // receive an object that is only partly filled in. Work that needs complete neighbours belongs
    // in OnLoaded.
    if (!referred->IsLoaded())
        LoadRecord(referred, m_records, m_context, m_externals, m_budget);
    return referred->Object();
}

QObject* LoaderFromList::Object(const QString& key)
{
    // An index out of range falls through to ReferredObject, which throws for it, while a
    // container gives null without being loaded by this call.
    const auto it = m_record->References().constFind(key);
    if (it != m_record->References().constEnd() && it.value() < quint64(m_records.Count()) &&
        m_records.At(int(it.value()))->IsContainer())
        return nullptr;
    return ReferredObject(key);
}

// Returns the list by value, so the result outlives the adapter. A missing object reads as an
// empty list, and an external found under the key has to pass the same checks as a loaded object.
QObjectList LoaderFromList::ObjectList(const QString& key)
{
    QObject* object = ReferredObject(key);
    if (!object)
        return QObjectList();
    ISerializable* serializable = qobject_cast<ISerializable*>(object);
    if (!serializable)
        ThrowNotSerializable();
    // The static_cast below rests on this check, so no class but the adapter may report this name.
    if (serializable->ClassName() != QObjectListSerializationAdapter::staticClassName())
        ThrowNotConvertible(serializable, "QObjectList");
    return static_cast<QObjectListSerializationAdapter*>(object)->list;
}

// Works as ObjectList does, with the map adapter in place of the list adapter.
QVariantMap LoaderFromList::VariantMap(const QString& key)
{
    QObject* object = ReferredObject(key);
    if (!object)
        return QVariantMap();
    ISerializable* serializable = qobject_cast<ISerializable*>(object);
    if (!serializable)
        ThrowNotSerializable();
    if (serializable->ClassName() != QVariantMapSerializationAdapter::staticClassName())
        ThrowNotConvertible(serializable, "QVariantMap");
    return static_cast<QVariantMapSerializationAdapter*>(object)->map;
}

QString LoaderFromList::ClassName() const
{
    return m_record->ClassId();
}

void LoaderFromList::ThrowNotSerializable() const
{
    ::ThrowNotSerializable(m_records.IndexOf(m_record), m_record->ClassId());
}

void LoaderFromList::ThrowNotConvertible(ISerializable* object, const char* type) const
{
    // The three strings are filled in by a single arg call, so a class id from the file that
    // contains "%3" isn't taken for a placeholder.
    throw LoadingException(
        QStringLiteral("object[%1] of class \"%2\" was loaded as \"%3\" and can't be converted to %4")
            .arg(m_records.IndexOf(m_record))
            .arg(m_record->ClassId(), QString::fromLatin1(object->ClassName()), QString::fromLatin1(type)));
}

void CheckRecords(const ObjectRecordList& records)
{
    const int count = records.Count();
    for (int i = 0; i < count; ++i) {
        if (records.At(i)->ClassId().isEmpty())
            throw LoadingException(QStringLiteral("Project has an unnamed class. Can't load this."));
    }
    // Must come before the traversal, which uses references as indices into reached without
    // testing them again.
    for (int i = 0; i < count; ++i) {
        for (quint64 index : records.At(i)->References()) {
            if (index >= quint64(count))
                throw LoadingException(
                    QStringLiteral("Project has a reference to an inexistent node. Can't load this."));
        }
    }
    // An empty list passes here, as there is no record 0 to start from; LoadRootRecord refuses it.
    if (count == 0)
        return;
    // Depth-first from record 0 with a stack of its own: a long chain of references must not
    // exhaust the call stack.
    std::vector<bool> reached(size_t(count), false);
    std::vector<int> pending{0};
    int reachedCount = 0;
    while (!pending.empty()) {
        const int index = pending.back();
        pending.pop_back();
        // An index can be pending twice: if record 0 refers to record 1 under two keys, both are
        // pushed before 1 is reached. Skipping the second keeps reachedCount exact.
        if (reached[size_t(index)])
            continue;
        reached[size_t(index)] = true;
        ++reachedCount;
        for (quint64 next : records.At(index)->References()) {
            if (!reached[size_t(next)])
                pending.push_back(int(next));
        }
    }
    // With references 0 to 1 and 2 to 1, nothing leads to record 2, so 2 of 3 are reached and the
    // file is refused.
    if (reachedCount != count)
        throw LoadingException(
            QStringLiteral("Some nodes were not loaded, this means an error. Can't use the project."));
}

// When this throws midway, the objects already made belong to their records and are deleted when
// the list is reset or cleared without TakeRoot.
void InstantiateRecords(ObjectRecordList& records, IObjectFactory* factory)
{
    for (int i = 0; i < records.Count(); ++i) {
        ObjectRecord* record = records.At(i);
        const QString& classId = record->ClassId();
        auto refusal = [&classId] {
            return LoadingException(
                QStringLiteral("Object '%1' doesn't support serialization, so can't be loaded").arg(classId));
        };
        QObject* object = nullptr;
        if (classId == QLatin1String(QObjectListSerializationAdapter::staticClassName())) {
            object = new QObjectListSerializationAdapter;
        } else if (classId == QLatin1String(QVariantMapSerializationAdapter::staticClassName())) {
            object = new QVariantMapSerializationAdapter;
        } else {
            // A file names the classes it wants built; one that is known not to be serialisable
            // (a view, a renderer, an uploader) is refused before its constructor runs.
            const CreatableClass* known = FindCreatableClass(classId);
            if (known && !known->serializable)
                throw refusal();
            object = factory ? factory->Create(classId) : nullptr;
        }
        if (!object)
            throw refusal();
        if (!qobject_cast<ISerializable*>(object)) {
            // No record owns the object yet, so it has to be deleted here.
            delete object;
            throw refusal();
        }
        record->SetObject(object, true);
    }
}

void LoadRootRecord(ObjectRecordList& records, const QString& context,
                    const QMap<QString, QObject*>& externals)
{
    if (records.IsEmpty())
        throw LoadingException(QStringLiteral("The project is empty"));
    LoadBudget budget;
    // Reachable isn't the same as loaded: a record whose key no object asks for stays unloaded
    // after this.
    LoadRecord(records.At(0), records, context, externals, budget);
}

// Each object is fetched from its record just before its call, so one deleted by an earlier
// OnLoaded is skipped as null.
void CallOnLoaded(const ObjectRecordList& records)
{
    for (int i = 0; i < records.Count(); ++i) {
        if (ISerializable* serializable = qobject_cast<ISerializable*>(records.At(i)->Object()))
            serializable->OnLoaded();
    }
}

void ReleaseUnloadedRecords(ObjectRecordList& records)
{
    for (int i = 0; i < records.Count(); ++i) {
        ObjectRecord* record = records.At(i);
        // Passing false deletes an owned object even after TakeRoot has set the list to hand
        // objects over.
        if (!record->IsLoaded())
            record->Release(false);
    }
}
