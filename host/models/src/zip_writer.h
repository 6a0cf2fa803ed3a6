// A zip archive written in memory: each entry deflated with zlib, names in UTF-8.
#pragma once

#include <QByteArray>
#include <QString>

class ZipWriter
{
public:
    // Adds one file; names use "/" between folders.
    void Add(const QString& name, const QByteArray& data);
    // The whole archive; the writer is empty again afterwards.
    QByteArray Finish();

private:
    QByteArray local_;
    QByteArray central_;
    int count_ = 0;
};
