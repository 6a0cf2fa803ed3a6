// The pictures of an imported model's own materials: the names the model file writes resolved
// against its folder, carried pictures stored as files, and every picture checked before a
// material takes it.
#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>

class IApplicationContext;

class ImportedMaterials
{
public:
    // `folder` is the model file's folder; `model` names the model in warnings.
    ImportedMaterials(IApplicationContext* context, const QString& folder, const QString& model);

    // The parameters of material `material` as the importer gave them, made material
    // parameters: a picture that can be read becomes "diffuse-texture-name" (an absolute path);
    // one that cannot is left out with one warning in the log, the other values kept.
    QVariantMap Resolve(const QString& material, QVariantMap parameters);

    // Where carried pictures are kept: "imported-pictures" in the application's data folder.
    static QString PictureFolder();

private:
    QVariantMap ResolvePicture(const QString& material, QVariantMap parameters);
    QString FromFile(const QString& name, QString* problem) const;
    QString FromData(const QByteArray& bytes, QString* problem) const;
    bool Readable(const QString& path) const;

    IApplicationContext* context_;
    QString folder_;
    QString model_;
    // The path each picture reference became ("" when it could not be used), so that a
    // picture shared by materials is checked, stored and reported once.
    QHash<QString, QString> done_;
    QHash<QString, QVariantMap> materials_;
};
