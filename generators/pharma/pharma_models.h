// Models the pharma generators read from the deliverable's resources: the cap models that the
// bottle and the cap choose from, and the template models.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class ModelNode;

// The base names of the cap models in ":/pharma/caps/", ordered by their lower-case file
// names with the extension, character by character ("fez-cap-puncture.fbx" before
// "fez-cap.fbx").
QStringList CapModelNames();

// ":/pharma/caps/<name>.fbx".
QString CapModelPath(const QString& name);

// Reads the resource, creates its model node through the plug-in's model factory and loads it
// with the materials; null when the factory makes no node of the bytes. Throws LogicException
// before the plug-in was initialised and FileException for a missing resource.
std::unique_ptr<ModelNode> LoadPharmaModel(const QString& resourcePath, const QVariantMap& materials);

// The z factor that brings a model of this height to the wanted height; a model without height
// cannot be stretched to one and keeps its own (factor 1).
float HeightFactor(float wanted, float modelHeight);
