// Writes a material file (.mtl) as the artwork programs author them: one parameter element a
// value, in the order of the map's keys.
#pragma once

#include <QFile>
#include <QMap>
#include <QString>
#include <QTextStream>
#include <cstdio>

inline bool WriteMaterialFile(const QString& path, const QString& name, const QMap<QString, QString>& values)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    QTextStream s(&file);
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s << "<material version=\"1\" name=\"" << name.toHtmlEscaped() << "\">\n";
    for (auto it = values.begin(); it != values.end(); ++it)
        s << "  <parameter name=\"" << it.key().toHtmlEscaped() << "\" value=\"" << it.value().toHtmlEscaped()
          << "\"/>\n";
    s << "</material>\n";
    return true;
}
