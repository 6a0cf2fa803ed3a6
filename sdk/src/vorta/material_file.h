// The ".mtl" document: root "material" (attributes "version" "1" and "name") with one
// "parameter" element (attributes "name" and "value") per entry.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

QByteArray WriteMaterialDocument(const QString& name, const QVariantMap& parameters);
