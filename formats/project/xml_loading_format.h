// The project loader "loader.cartana": the bytes of a project back to a graph of objects.
// Every failure is a LoadingException, after which no object made for the document is left.
#pragma once

#include <vorta/Serialization.h>

class XmlLoadingFormat : public ISceneLoader
{
    Q_OBJECT
public:
    XmlLoadingFormat();
    ~XmlLoadingFormat() override;

    static const char* staticClassName();

    QObject* Load(const QByteArray& data, IObjectFactory* factory, const QString& context) override;
    QObjectList LoadList(const QByteArray& data, IObjectFactory* factory,
                         const QMap<QString, QObject*>& externals) override;
};

// Deepest element nesting a project file may have; the format itself needs two levels.
constexpr int kMaxDocumentNesting = 256;
