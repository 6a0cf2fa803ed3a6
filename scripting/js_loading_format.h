// The loader of script documents (".cartanajs"): a new, empty scene that carries the file's
// bytes for the document's script runner to evaluate once it is set up.
#pragma once

#include <vorta/Serialization.h>

class JSLoadingFormat : public ISceneLoader
{
    Q_OBJECT

public:
    static const char* staticClassName() { return "loader.cartanajs"; }
    // The scene metadata key the script travels in.
    static const char* const kScriptToRunKey;

    Q_INVOKABLE JSLoadingFormat();
    ~JSLoadingFormat() override;

    QObject* Load(const QByteArray& data, IObjectFactory* factory, const QString& context) override;
    // Script documents hold no objects to paste: always LogicException "Not implemented".
    QObjectList LoadList(const QByteArray& data, IObjectFactory* factory,
                         const QMap<QString, QObject*>& externals) override;
    QObjectList Reserved() override { return QObjectList(); }
};
