// The host's model exporters: the visible mesh nodes of a scene in world space, with their
// materials and pictures, as Collada, Wavefront OBJ or compressed Collada (a zip).
#pragma once

#include <vorta/Serialization.h>

#include <QObject>

// "exporter.collada": a ".dae" file; the pictures are written beside it.
class ColladaExporter : public QObject, public IExporterToFile
{
    Q_OBJECT
    Q_INTERFACES(IExporterToFile)
public:
    static const char* staticClassName() { return "exporter.collada"; }
    Q_INVOKABLE ColladaExporter() = default;
    // Throws ExporterException when the scene has nothing to export or a file cannot be written.
    bool Export(const QString& path, IScene* scene, const QVariantMap& options) override;
};

// "exporter.obj": an ".obj" file with its ".mtl" file; the pictures are written beside them.
class ObjExporter : public QObject, public IExporterToFile
{
    Q_OBJECT
    Q_INTERFACES(IExporterToFile)
public:
    static const char* staticClassName() { return "exporter.obj"; }
    Q_INVOKABLE ObjExporter() = default;
    bool Export(const QString& path, IScene* scene, const QVariantMap& options) override;
};

// "exporter.zae": the bytes of a zip holding "manifest.xml", "scene.dae" and the pictures under
// "textures/", each scaled down to fit the option "MaxTextureResolution" (pixels, longer side;
// absent or 0: kept as they are). Empty bytes when there is nothing to export.
class CompressedColladaExporter : public QObject, public IExporterToData
{
    Q_OBJECT
    Q_INTERFACES(IExporterToData)
public:
    static const char* staticClassName() { return "exporter.zae"; }
    Q_INVOKABLE CompressedColladaExporter() = default;
    QByteArray Export(IScene* scene, const QVariantMap& options) override;
};

// Enters the three classes into the creatable table and registers their formats:
// ("Collada", "model/vnd.collada+xml", "dae"), ("Wavefront OBJ", "model/obj", "obj"),
// ("Compressed Collada", "model/zae", "zae").
void RegisterModelExporters(ISerializersRegistry* registry);
