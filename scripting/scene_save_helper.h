// Writes the document's scene in any format the host produces: a scene saver's format (the
// project format) or an exporter's. The format is the one of the "mime" option, else the one
// of the file's extension. Every failure is an ExporterException.
#pragma once

#include <QString>
#include <QVariantMap>

class IApplicationContext;
class IScene;

class SceneSaveHelper
{
public:
    // Neither is owned.
    SceneSaveHelper(IApplicationContext* context, IScene* scene);

    void Save(const QString& path, const QVariantMap& options);
    // True when a scene saver wrote the file; false when none applies or none was made.
    bool SaveWithSceneSaver(const QString& path, const QString& mime);
    // True when an exporter wrote the file; false when none applies or none was made.
    bool SaveWithExporter(const QString& path, const QVariantMap& options);

private:
    IApplicationContext* context;
    IScene* scene;
};
