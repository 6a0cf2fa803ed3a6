// Test plug-ins note their deletion in the file named by CARTANA_TEST_PLUGIN_LOG, so that
// tests can see the order in which the host deleted them.
#pragma once

#include <QFile>
#include <QString>

inline void NotePluginEvent(const QString& line)
{
    const QString path = qEnvironmentVariable("CARTANA_TEST_PLUGIN_LOG");
    if (path.isEmpty()) {
        return;
    }
    QFile file(path);
    if (file.open(QIODevice::Append | QIODevice::Text)) {
        file.write(line.toUtf8() + '\n');
    }
}
