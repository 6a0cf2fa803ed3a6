#include "xml_loading_format.h"

#include "document_text.h"
#include "loader_from_list.h"
#include "object_record.h"
#include "project_document.h"
#include "serialization_adapters.h"

#include <vorta/Exceptions.h>

#include <QDomDocument>
#include <QPointer>
#include <QSet>

namespace {

void ReadRecords(const QByteArray& data, ObjectRecordList& records)
{
    const QString text = DecodeDocumentText(data);
    QDomDocument document;
    const MarkupFacts facts = ScanMarkup(text, kMaxDocumentNesting);
    if (facts.deeperThanLimit || facts.declaresEntities || !document.setContent(text, false))
        throw LoadingException(QStringLiteral("Can't parse the XML data"));
    ReadProjectDocument(document, records);
}

// Checks the graph and creates one object per record.
void InstantiateCheckedRecords(ObjectRecordList& records, IObjectFactory* factory)
{
    CheckRecords(records);
    try {
        InstantiateRecords(records, factory);
    } catch (const FactoryException& e) {
        throw LoadingException(
            QStringLiteral("Project loading error at instantiation:\n%1").arg(e.GetMessage()));
    }
}

// Loads the graph from record 0 and tells every object; what nobody asked for is deleted.
void LoadInstantiatedRecords(ObjectRecordList& records, const QString& context,
                             const QMap<QString, QObject*>& externals)
{
    LoadRootRecord(records, context, externals);
    CallOnLoaded(records);
    ReleaseUnloadedRecords(records);
}

} // namespace

XmlLoadingFormat::XmlLoadingFormat() = default;

XmlLoadingFormat::~XmlLoadingFormat() = default;

const char* XmlLoadingFormat::staticClassName()
{
    return "loader.cartana";
}

QObject* XmlLoadingFormat::Load(const QByteArray& data, IObjectFactory* factory, const QString& context)
{
    // Destroying the list on the way out of a failure deletes every object made so far.
    ObjectRecordList records;
    ReadRecords(data, records);
    InstantiateCheckedRecords(records, factory);
    // The root is handed over, but containers never are: their adapters die with the list.
    if (!records.IsEmpty() && records.At(0)->IsContainer())
        throw LoadingException(QStringLiteral("Root item is a list or a map, not a project object"));
    const QMap<QString, QObject*> noExternals;
    LoadInstantiatedRecords(records, context, noExternals);
    if (!records.At(0)->HasObject())
        throw LoadingException(QStringLiteral("object[0] of class \"%1\" doesn't implement ISerializable")
                                   .arg(records.At(0)->ClassId()));
    return records.TakeRoot();
}

QObjectList XmlLoadingFormat::LoadList(const QByteArray& data, IObjectFactory* factory,
                                       const QMap<QString, QObject*>& externals)
{
    ObjectRecordList records;
    ReadRecords(data, records);
    InstantiateCheckedRecords(records, factory);
    LoadInstantiatedRecords(records, QString(), externals);
    const QPointer<QObject> root = records.TakeRoot();
    auto* list = qobject_cast<QObjectListSerializationAdapter*>(root.data());
    if (!list) {
        // Nothing is handed over from a document that is not a list.
        records.Reset();
        throw LoadingException(QStringLiteral("Root item is not a list"));
    }
    // An item deleted by another object while the document loaded is handed over as null.
    QSet<QObject*> alive;
    for (int i = 0; i < records.Count(); ++i)
        alive.insert(records.At(i)->Object());
    QObjectList objects = list->list;
    for (QObject*& object : objects) {
        if (!alive.contains(object))
            object = nullptr;
    }
    // The adapter itself goes with the list of records.
    return objects;
}
