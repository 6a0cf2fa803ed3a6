// The XML form of a record list: root "cartana" (older files: "mockup"), one "object" element
// per record with "class", "ref:<key>" and "val:<key>" attributes.
#pragma once

#include "object_record.h"

#include <QDomDocument>

QDomDocument WriteProjectDocument(const ObjectRecordList& records);

// Fills an empty record list from a parsed document; on failure the list is reset and the
// LoadingException passes on.
void ReadProjectDocument(const QDomDocument& document, ObjectRecordList& records);
