/*
 * Gathers an object graph into a temporary list of records, then turns that list into a document
 * and its bytes. Save and SaveList differ only in how they fill the list.
 */
#include "xml_saving_format.h"

#include "object_record.h"
#include "project_document.h"
#include "saver_to_list.h"

namespace {

QByteArray DocumentBytes(const ObjectRecordList& records)
{
    return ProjectDocumentBytes(WriteProjectDocument(records));
}

} // namespace

XmlSavingFormat::XmlSavingFormat() = default;

XmlSavingFormat::~XmlSavingFormat() = default;

const char* XmlSavingFormat::staticClassName()
{
    return "saver.cartana";
}

QByteArray XmlSavingFormat::Save(QObject* root, const QString& context)
{
    ObjectRecordList records;
    SaveObjectGraph(records, context, root);
    return DocumentBytes(records);
}

QByteArray XmlSavingFormat::SaveList(const QObjectList& objects, const QSet<QObject*>& excluded)
{
    ObjectRecordList records;
    // A list has no context of its own, so an empty one is passed.
    SaveObjectListGraph(records, QString(), objects, excluded);
    return DocumentBytes(records);
}
