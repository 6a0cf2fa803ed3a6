// The XML form of a record list: root "cartana" (older files: "mockup"), one "object" element
// per record with "class", "ref:<key>" and "val:<key>" attributes.
#pragma once

#include "object_record.h"

#include <QDomDocument>

QDomDocument WriteProjectDocument(const ObjectRecordList& records);
// The bytes of a written document, indented by one space a level, that the reader reads back
// to the same texts. Each element's attributes come in name order, so the same document gives
// the same bytes in every process.
QByteArray ProjectDocumentBytes(const QDomDocument& document);

// Fills an empty record list from a parsed document; on failure the list is reset and the
// LoadingException passes on.
void ReadProjectDocument(const QDomDocument& document, ObjectRecordList& records);
