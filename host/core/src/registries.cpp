/*
 * Keeps the lists of what can be plugged into the application, from generators and renderers to
 * file formats, uploaders and tools, and creates some of them by type id. Registering appends
 * without looking for duplicates, and searches return the first match, so the earlier of two equal
 * entries wins. Failures are reported differently: CreateRendering throws, creating a serializer
 * returns null for an unknown MIME type, and CreateUploader returns null even when the creation
 * itself throws.
 */
#include <hostcore/registries.h>

#include <vorta/Exceptions.h>
#include <vorta/Scene.h>

#include <algorithm>
#include <memory>

// ---- generators

void GeneratorsRegistry::RegisterGenerator(const QString& id, const QString& displayName, const QPixmap& icon)
{
    GeneratorInfo info;
    info.id = id;
    info.name = displayName;
    info.icon = icon;
    rows_.append(info);
}

// The rows come back in the order of registration.
QList<GeneratorInfo> GeneratorsRegistry::Generators() const
{
    return rows_;
}

// ---- display drivers

void DisplayDriversRegistry::RegisterDisplayDriver(const QString& id, const QString& title, int order)
{
    entries_.append(Entry{id, title, order});
}

QList<QPair<QString, QString>> DisplayDriversRegistry::Drivers() const
{
    QList<Entry> sorted = entries_;
    // Sorts a copy, and stably, so drivers of equal order keep their registration order: A(2),
    // B(1), C(1) becomes B, C, A.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    QList<QPair<QString, QString>> result;
    for (const Entry& e : sorted)
        result.append(qMakePair(e.id, e.title));
    return result;
}

// ---- properties pages

void PropertiesPagesRegistry::RegisterPage(const QString& typeId)
{
    pages_.append(typeId);
}

QStringList PropertiesPagesRegistry::Pages() const
{
    return pages_;
}

// ---- renderers

RenderersRegistry::RenderersRegistry(IApplicationContext* context, ILogger* defaultLogger)
    : context_(context), defaultLogger_(defaultLogger)
{
}

void RenderersRegistry::RegisterRenderer(const QString& id, const QString& title, int kind)
{
    entries_.append(Entry{id, title, kind});
}

QStringList RenderersRegistry::RendererIds() const
{
    QStringList ids;
    for (const Entry& e : entries_)
        ids << e.id;
    return ids;
}

// Runs over the same entries as RendererIds, so equal positions in both lists belong to one
// renderer.
QStringList RenderersRegistry::RendererTitles() const
{
    QStringList titles;
    for (const Entry& e : entries_)
        titles << e.title;
    return titles;
}

// Compares ids without regard to case and returns -1 for an unknown one, which the methods below
// use as their existence test.
int RenderersRegistry::IndexOf(const QString& id) const
{
    for (int i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id.compare(id, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int RenderersRegistry::RendererKind(const QString& id) const
{
    const int index = IndexOf(id);
    // A renderer registered with kind -1 could not be told from an unknown id.
    return index < 0 ? -1 : entries_[index].kind;
}

// Creates and initializes a renderer that then belongs to the caller. Both an unregistered id and
// an object that is no renderer throw the same exception, so null is never returned.
IRender* RenderersRegistry::CreateRendering(const QString& id, IScene* scene, ILogger* logger,
                                            const QVariantMap& params)
{
    // Tested before anything is created, so an id known elsewhere but not registered as a renderer
    // is refused.
    if (IndexOf(id) < 0)
        throw FactoryException(QStringLiteral("Unknown renderer id: %1").arg(id));
    // The smart pointer deletes the object if the cast fails or Init throws.
    std::unique_ptr<QObject> object(CreateObjectById(id));
    IRender* render = qobject_cast<IRender*>(object.get());
    if (!render)
        throw FactoryException(QStringLiteral("Unknown renderer id: %1").arg(id));
    // Initialization is optional: a renderer without this interface is returned as created. A null
    // logger is replaced by the default one.
    if (IRenderInit* init = qobject_cast<IRenderInit*>(object.get()))
        init->Init(context_, scene, logger ? logger : defaultLogger_, params);
    // Ownership moves to the caller only now, when nothing can fail any more.
    object.release();
    return render;
}

// ---- serializers

void SerializersRegistry::RegisterSaver(const QString& typeId, const SerializerFormat& format)
{
    savers_.append(Entry{typeId, format});
}

void SerializersRegistry::RegisterLoader(const QString& typeId, const SerializerFormat& format)
{
    loaders_.append(Entry{typeId, format});
}

void SerializersRegistry::RegisterExporter(const QString& typeId, const SerializerFormat& format)
{
    exporters_.append(Entry{typeId, format});
}

// Copies only the format descriptions, in registration order, and leaves out the type ids.
QList<SerializerFormat> SerializersRegistry::Formats(const QList<Entry>& entries)
{
    QList<SerializerFormat> result;
    for (const Entry& e : entries)
        result.append(e.format);
    return result;
}

QList<SerializerFormat> SerializersRegistry::GetSaverFormats() const
{
    return Formats(savers_);
}

QList<SerializerFormat> SerializersRegistry::GetExporterFormats() const
{
    return Formats(exporters_);
}

QList<SerializerFormat> SerializersRegistry::GetLoaderFormats() const
{
    return Formats(loaders_);
}

// Ignores case and returns a pointer into the list, so the result must not be kept across a later
// registration.
const SerializersRegistry::Entry* SerializersRegistry::FindByMime(const QList<Entry>& entries,
                                                                  const QString& mime)
{
    for (const Entry& e : entries) {
        if (e.format.mime.compare(mime, Qt::CaseInsensitive) == 0)
            return &e;
    }
    return nullptr;
}

const SerializersRegistry::Entry* SerializersRegistry::FindBySuffix(const QList<Entry>& entries,
                                                                    const QString& suffix)
{
    for (const Entry& e : entries) {
        // An empty suffix matches nothing; otherwise a file name without a suffix would pick a
        // format registered with an empty one.
        if (!suffix.isEmpty() && e.format.ext.compare(suffix, Qt::CaseInsensitive) == 0)
            return &e;
    }
    return nullptr;
}

// Null means that no saver has this MIME type. An exception from the creation itself passes
// through to the caller.
QObject* SerializersRegistry::CreateSaver(const QString& mime)
{
    const Entry* e = FindByMime(savers_, mime);
    return e ? CreateObjectById(e->typeId) : nullptr;
}

QObject* SerializersRegistry::CreateExporter(const QString& mime)
{
    // Exporters have a list of their own, so a format registered only for export is not found by
    // CreateSaver.
    const Entry* e = FindByMime(exporters_, mime);
    return e ? CreateObjectById(e->typeId) : nullptr;
}

QObject* SerializersRegistry::CreateLoader(const QString& mime)
{
    const Entry* e = FindByMime(loaders_, mime);
    return e ? CreateObjectById(e->typeId) : nullptr;
}

const SerializersRegistry::Entry* SerializersRegistry::FindLoaderBySuffix(const QString& suffix) const
{
    return FindBySuffix(loaders_, suffix);
}

const SerializersRegistry::Entry* SerializersRegistry::FindSaverBySuffix(const QString& suffix) const
{
    return FindBySuffix(savers_, suffix);
}

const SerializersRegistry::Entry* SerializersRegistry::FindSaverByMime(const QString& mime) const
{
    return FindByMime(savers_, mime);
}

// ---- uploaders

void UploadersRegistry::RegisterUploader(const QString& typeId, const QString& title, const QPixmap& icon)
{
    entries_.append(Entry{typeId, title, icon});
}

int UploadersRegistry::Count() const
{
    return entries_.size();
}

QString UploadersRegistry::Name(int index) const
{
    // An index outside the list gives an empty string instead of an access out of bounds; the icon
    // and type id lookups follow the same rule.
    return index >= 0 && index < entries_.size() ? entries_[index].title : QString();
}

QPixmap UploadersRegistry::Icon(int index) const
{
    return index >= 0 && index < entries_.size() ? entries_[index].icon : QPixmap();
}

QString UploadersRegistry::TypeId(int index) const
{
    return index >= 0 && index < entries_.size() ? entries_[index].typeId : QString();
}

// Turns every failure into null: a bad index, an exception during creation or an object of the
// wrong type. On success the caller gets the new object.
IUploader* UploadersRegistry::CreateUploader(int index)
{
    if (index < 0 || index >= entries_.size())
        return nullptr;
    QObject* object = nullptr;
    try {
        object = CreateObjectById(entries_[index].typeId);
    } catch (const Exception&) {
        return nullptr;
    }
    IUploader* uploader = qobject_cast<IUploader*>(object);
    // An object that is no uploader would be lost here without the delete; for null the delete
    // does nothing.
    if (!uploader)
        delete object;
    return uploader;
}

// ---- tools

void ToolsRegistry::AddTool(ITool* tool)
{
    // Null is not stored, so a null from Tool can only mean an index past the end.
    if (tool)
        tools_.append(tool);
}

unsigned ToolsRegistry::Count() const
{
    return static_cast<unsigned>(tools_.size());
}

ITool* ToolsRegistry::Tool(unsigned index) const
{
    // The index is unsigned, so one upper bound is enough: a negative number passed in becomes
    // huge and gives null.
    return index < static_cast<unsigned>(tools_.size()) ? tools_[static_cast<int>(index)] : nullptr;
}
