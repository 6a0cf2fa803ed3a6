/*
 * Saves object graphs as text values in memory and builds them again. MemorySaver and MemoryLoader
 * hold the keys of a single object, while MemoryArchive turns a whole graph into records that
 * refer to each other by index. Saving walks the graph depth first; loading creates the objects,
 * then fills them as references are followed, and calls OnLoaded last. An archive can pass through
 * bytes, which the scene saver and loader use as a project format.
 */
#include <vortatest/memory_serialization.h>

#include <vortatest/test_registration.h>

#include <vorta/Exceptions.h>

#include <QColor>
#include <QDataStream>
#include <QPointer>
#include <QSet>
#include <cmath>
#include <functional>

void MemorySaver::SaveObject(const QString& key, QObject* object)
{
    // A null object leaves no entry, so on loading it looks the same as a key that was never
    // saved. Empty lists and maps are treated alike.
    if (object)
        objects.insert(key, object);
}

void MemorySaver::SaveObjectList(const QString& key, const QObjectList& list)
{
    if (!list.isEmpty())
        lists.insert(key, list);
}

void MemorySaver::SaveVariantMap(const QString& key, const QVariantMap& map)
{
    if (!map.isEmpty())
        maps.insert(key, map);
}

void MemorySaver::SaveValue(const QString& key, const QVariant& value)
{
    values.insert(key, value);
    // Keeps the order of the calls. A key saved twice holds its last value but is listed here
    // twice.
    valueOrder.append(key);
}

QString MemorySaver::ToText(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Float: {
        // The shortest text that reads back as the same float.
        const float f = value.toFloat();
        // Nine digits are enough for any float, so the loop ends with an exact text. 0.1f passes
        // at six digits as "0.1", while 1.0f/3 needs eight, "0.33333334". NaN never equals itself,
        // hence the separate test.
        for (int precision = 6; precision <= 9; ++precision) {
            const QString text = QString::number(double(f), 'g', precision);
            if (text.toFloat() == f || std::isnan(f))
                return text;
        }
        return QString::number(double(f), 'g', 9);
    }
    case QMetaType::Double: {
        const double d = value.toDouble();
        // The same search for double, where 17 digits are enough: 0.1 stays "0.1" and 1.0/3 takes
        // 16 digits.
        for (int precision = 6; precision <= 17; ++precision) {
            const QString text = QString::number(d, 'g', precision);
            if (text.toDouble() == d || std::isnan(d))
                return text;
        }
        return QString::number(d, 'g', 17);
    }
    case QMetaType::QColor: {
        const QColor c = value.value<QColor>();
        // Alpha is written just when it matters and then comes first: opaque red is "#ff0000", red
        // with alpha 128 is "#80ff0000".
        return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
    }
    default:
        // A type that QVariant can't convert to a string ends up as empty text.
        return value.toString();
    }
}

MemoryLoader MemorySaver::ToLoader() const
{
    MemoryLoader loader(context_);
    // Values turn into text as they do in an archive, so Load has to parse strings here too.
    // Objects and lists are handed on as the same pointers, not as new objects.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        loader.values.insert(it.key(), ToText(it.value()));
    loader.objects = objects;
    loader.lists = lists;
    for (auto it = maps.constBegin(); it != maps.constEnd(); ++it) {
        QVariantMap textMap;
        for (auto m = it.value().constBegin(); m != it.value().constEnd(); ++m)
            textMap.insert(m.key(), ToText(m.value()));
        loader.maps.insert(it.key(), textMap);
    }
    return loader;
}

QVariant MemoryLoader::Value(const QString& key, const QVariant& defaultValue)
{
    // Noted even when the key is missing and the default is returned, so a test can check which
    // keys Load reads.
    asked.append(key);
    const auto it = values.constFind(key);
    return it == values.constEnd() ? defaultValue : QVariant(*it);
}

QObject* MemoryLoader::Object(const QString& key)
{
    // A saved object wins over an external one; a missing or null entry falls through to
    // externals.
    if (QObject* object = objects.value(key))
        return object;
    return externals.value(key);
}

QObjectList MemoryLoader::ObjectList(const QString& key)
{
    return lists.value(key);
}

QVariantMap MemoryLoader::VariantMap(const QString& key)
{
    return maps.value(key);
}

// ---- archive

namespace {

// Writes the keys of one object into its record. It keeps an index and not a reference, because
// saving nested objects grows the vector and may move the records. Index -1 means that there is no
// record to write to, as for the top saver, which serves to call RecordOf.
class ArchiveSaver : public ISaver
{
public:
    ArchiveSaver(MemoryArchive* archive, int record, const QString& context,
                 const QSet<QObject*>* excluded = nullptr)
        : archive_(archive), record_(record), context_(context), excluded_(excluded)
    {
    }

    // The record of the object, saved first when it has none; -1 when it cannot be saved.
    int RecordOf(QObject* object)
    {
        if (!object || (excluded_ && excluded_->contains(object)))
            return -1;
        // Searching by pointer gives an object that is referred to from several places a single
        // record.
        for (size_t i = 0; i < archive_->records.size(); ++i) {
            if (archive_->records[i].object == object)
                return int(i);
        }
        ISerializable* serializable = qobject_cast<ISerializable*>(object);
        if (!serializable)
            return -1;
        MemoryArchive::Record record;
        record.classId = QString::fromLatin1(serializable->ClassName());
        record.object = object;
        // Added before Save runs, so that cycles end: if A at index 0 saves B and B refers back to
        // A, the search above finds 0 and doesn't save A again.
        archive_->records.push_back(record);
        const int index = int(archive_->records.size()) - 1;
        ArchiveSaver inner(archive_, index, context_, excluded_);
        serializable->Save(&inner);
        return index;
    }

    void SaveObject(const QString& key, QObject* object) override
    {
        // Must come before the record is indexed, since it can add records. A result of -1 writes
        // no reference, so on loading the key is looked up among the externals.
        const int index = RecordOf(object);
        if (index >= 0 && record_ >= 0)
            archive_->records[record_].references.insert(key, index);
    }
    void SaveObjectList(const QString& key, const QObjectList& objects) override
    {
        if (objects.isEmpty())
            return;
        QList<int> indices;
        // Objects that can't be saved keep their place as -1. With the root at 0 and two new
        // objects without children, the list A, null, B becomes 1, -1, 2.
        for (QObject* object : objects)
            indices.append(RecordOf(object));
        if (record_ >= 0)
            archive_->records[record_].lists.insert(key, indices);
    }
    void SaveVariantMap(const QString& key, const QVariantMap& map) override
    {
        if (map.isEmpty() || record_ < 0)
            return;
        QVariantMap text;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            text.insert(it.key(), MemorySaver::ToText(it.value()));
        archive_->records[record_].maps.insert(key, text);
    }
    void SaveValue(const QString& key, const QVariant& value) override
    {
        if (record_ >= 0)
            archive_->records[record_].values.insert(key, MemorySaver::ToText(value));
    }
    const QString& Context() const override { return context_; }

private:
    MemoryArchive* archive_;
    int record_;
    QString context_;
    const QSet<QObject*>* excluded_;
};

// Reads one record for the Load of its object and loads the objects it refers to on the way. It
// refers to the caller's externals map without copying it, so the map must outlive the loader.
class ArchiveLoader : public ILoader
{
public:
    ArchiveLoader(MemoryArchive* archive, int record, const QString& context,
                  const QMap<QString, QObject*>& externals)
        : archive_(archive), record_(record), context_(context), externals_(externals)
    {
    }

    static void LoadRecord(MemoryArchive* archive, int index, const QString& context,
                           const QMap<QString, QObject*>& externals)
    {
        MemoryArchive::Record& record = archive->records[size_t(index)];
        if (record.loaded)
            return;
        // Set before Load so that a cycle ends. An object reached through a cycle can therefore be
        // handed out before its own Load has finished; work that needs the complete graph belongs
        // in OnLoaded.
        record.loaded = true;
        ISerializable* serializable = qobject_cast<ISerializable*>(record.object);
        if (!serializable)
            throw LoadingException(QStringLiteral("object[%1] doesn't implement ISerializable").arg(index));
        ArchiveLoader loader(archive, index, context, externals);
        serializable->Load(&loader);
    }

    QObject* At(int index)
    {
        // Turns the -1 of an unsaved list item, or an index past the end, into null.
        if (index < 0 || size_t(index) >= archive_->records.size())
            return nullptr;
        LoadRecord(archive_, index, context_, externals_);
        return archive_->records[size_t(index)].object;
    }

    QVariant Value(const QString& key, const QVariant& defaultValue) override
    {
        const auto& values = archive_->records[size_t(record_)].values;
        const auto it = values.constFind(key);
        return it == values.constEnd() ? defaultValue : QVariant(*it);
    }
    QObject* Object(const QString& key) override
    {
        const auto& refs = archive_->records[size_t(record_)].references;
        // A key without a reference, such as one whose object was excluded from saving, is looked
        // up by name in the externals.
        return refs.contains(key) ? At(refs.value(key)) : externals_.value(key);
    }
    QObjectList ObjectList(const QString& key) override
    {
        QObjectList result;
        const QList<int> indices = archive_->records[size_t(record_)].lists.value(key);
        for (int index : indices)
            result.append(At(index));
        return result;
    }
    QVariantMap VariantMap(const QString& key) override
    {
        return archive_->records[size_t(record_)].maps.value(key);
    }
    const QString& Context() const override { return context_; }
    QString ClassName() const override { return archive_->records[size_t(record_)].classId; }

private:
    MemoryArchive* archive_;
    int record_;
    QString context_;
    const QMap<QString, QObject*>& externals_;
};

// Marks record 0 of the list form. It stands for no object and is not passed to the factory; its
// "items" entry holds the indices of the listed objects.
const char kListClass[] = "system.list";

} // namespace

void MemoryArchive::Save(QObject* root, const QString& context)
{
    records.clear();
    ArchiveSaver top(this, -1, context);
    // A null root or one that isn't ISerializable leaves no records, and a later Load then throws
    // that the project is empty.
    top.RecordOf(root);
    // The pointers served just to find objects already saved. Clearing them keeps the archive from
    // pointing at objects that may be deleted later.
    for (Record& record : records) {
        record.object = nullptr;
        record.loaded = false;
    }
}

QObject* MemoryArchive::Load(IObjectFactory* factory, const QString& context)
{
    return LoadRecords(factory, context, QMap<QString, QObject*>(), nullptr);
}

QObjectList MemoryArchive::LoadList(IObjectFactory* factory, const QMap<QString, QObject*>& externals)
{
    QObjectList list;
    LoadRecords(factory, QString(), externals, &list);
    return list;
}

QObject* MemoryArchive::LoadRecords(IObjectFactory* factory, const QString& context,
                                    const QMap<QString, QObject*>& externals, QObjectList* list)
{
    if (records.empty())
        throw LoadingException(QStringLiteral("The project is empty"));
    const bool listForm = records[0].classId == QLatin1String(kListClass);
    // Load passes no list and LoadList passes one, so an archive of the other form is refused
    // before an object is created.
    if (listForm != (list != nullptr))
        throw LoadingException(listForm ? QStringLiteral("The root is a list")
                                        : QStringLiteral("Root item is not a list"));
    // Guarded pointers, because deleting one object during cleanup may delete others as its
    // children; those entries turn null and deleting null does nothing.
    std::vector<QPointer<QObject>> created;
    try {
        // Creates the objects before the first Load, so that a reference to a higher index finds
        // its object. The list form starts at 1, past the list record.
        for (size_t i = listForm ? 1 : 0; i < records.size(); ++i) {
            Record& record = records[i];
            record.loaded = false;
            record.object = factory->Create(record.classId);
            if (!record.object)
                throw LoadingException(
                    QStringLiteral("Object '%1' doesn't support serialization, so can't be loaded")
                        .arg(record.classId));
            created.push_back(record.object);
        }
        if (listForm) {
            for (int index : records[0].lists.value(QStringLiteral("items"))) {
                // Index 0 is the list record itself and no valid item. Invalid items become null,
                // so the result keeps the length and positions of the saved list.
                if (index > 0 && size_t(index) < records.size()) {
                    ArchiveLoader::LoadRecord(this, index, context, externals);
                    list->append(records[size_t(index)].object);
                } else {
                    list->append(nullptr);
                }
            }
        } else {
            ArchiveLoader::LoadRecord(this, 0, context, externals);
        }
        // Runs after the loading above, so an object can rely on the ones it refers to being
        // filled.
        for (Record& record : records) {
            if (ISerializable* serializable = qobject_cast<ISerializable*>(record.object))
                serializable->OnLoaded();
        }
    } catch (...) {
        // Deletes in reverse order of creation, then clears the records and the result list so
        // that no pointer to a deleted object remains, and passes the exception on.
        for (auto it = created.rbegin(); it != created.rend(); ++it)
            delete it->data();
        for (Record& record : records)
            record.object = nullptr;
        if (list)
            list->clear();
        throw;
    }
    // Read before the loop below clears the pointers. The archive keeps none, so loading it again
    // builds a new set of objects.
    QObject* root = listForm ? nullptr : records[0].object;
    for (Record& record : records)
        record.object = nullptr;
    return root;
}

void MemoryArchive::SaveList(const QObjectList& objects, const QSet<QObject*>& excluded)
{
    records.clear();
    Record list;
    list.classId = QString::fromLatin1(kListClass);
    // Goes in first to take index 0, so the saved objects start at 1. Given A, A and an excluded
    // X, with A new, the items become 1, 1, -1.
    records.push_back(list);
    ArchiveSaver top(this, -1, QString(), &excluded);
    QList<int> items;
    for (QObject* object : objects)
        items.append(top.RecordOf(object));
    // Written through the vector, because the local list was copied into it and saving may have
    // moved the records since.
    records[0].lists.insert(QStringLiteral("items"), items);
    for (Record& record : records) {
        record.object = nullptr;
        record.loaded = false;
    }
}

QByteArray MemoryArchive::ToBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << QByteArray("memory-archive") << quint32(records.size());
    // Object pointers and loaded flags are left out, as they mean nothing outside a running save
    // or load. FromBytes must read the fields in this same order.
    for (const Record& r : records)
        out << r.classId << r.values << r.references << r.lists << r.maps;
    return bytes;
}

MemoryArchive MemoryArchive::FromBytes(const QByteArray& bytes)
{
    QDataStream in(bytes);
    QByteArray magic;
    quint32 count = 0;
    in >> magic >> count;
    // The limit on count is checked before the loop relies on it; data that is cut off later is
    // caught by the status check after each record.
    if (magic != "memory-archive" || in.status() != QDataStream::Ok || count > 1000000)
        throw LoadingException(QStringLiteral("Can't parse the data"));
    MemoryArchive archive;
    for (quint32 i = 0; i < count; ++i) {
        Record r;
        in >> r.classId >> r.values >> r.references >> r.lists >> r.maps;
        if (in.status() != QDataStream::Ok)
            throw LoadingException(QStringLiteral("Can't parse the data"));
        archive.records.push_back(r);
    }
    return archive;
}

const MemoryArchive::Record* MemoryArchive::Find(const QString& classId) const
{
    for (const Record& record : records) {
        // The first match in saving order wins. The pointer is good just until records changes.
        if (record.classId == classId)
            return &record;
    }
    return nullptr;
}

// ---- project format over archives

QByteArray MemorySceneSaver::Save(QObject* root, const QString& context)
{
    MemoryArchive archive;
    archive.Save(root, context);
    return archive.ToBytes();
}

QByteArray MemorySceneSaver::SaveList(const QObjectList& objects, const QSet<QObject*>& excluded)
{
    MemoryArchive archive;
    archive.SaveList(objects, excluded);
    return archive.ToBytes();
}

QObject* MemorySceneLoader::Load(const QByteArray& data, IObjectFactory* factory, const QString& context)
{
    // Throws LoadingException on unreadable data before the factory is asked for an object.
    MemoryArchive archive = MemoryArchive::FromBytes(data);
    return archive.Load(factory, context);
}

QObjectList MemorySceneLoader::LoadList(const QByteArray& data, IObjectFactory* factory,
                                        const QMap<QString, QObject*>& externals)
{
    MemoryArchive archive = MemoryArchive::FromBytes(data);
    return archive.LoadList(factory, externals);
}

void RegisterMemoryProjectFormat(ISerializersRegistry* registry)
{
    RegisterTestClass<MemorySceneSaver>();
    RegisterTestClass<MemorySceneLoader>();
    // Saver and loader are registered with the same description, so both stand for one format.
    const SerializerFormat format{QStringLiteral("Memory Project"), QStringLiteral("document/cartana"),
                                  QStringLiteral("cartana")};
    registry->RegisterSaver(QString::fromLatin1(MemorySceneSaver::staticClassName()), format);
    registry->RegisterLoader(QString::fromLatin1(MemorySceneLoader::staticClassName()), format);
}
