// The project saver "saver.cartana": a graph of persisted objects to the bytes of a project.
#pragma once

#include <vorta/Serialization.h>

class XmlSavingFormat : public ISceneSaver
{
    Q_OBJECT
public:
    XmlSavingFormat();
    ~XmlSavingFormat() override;

    static const char* staticClassName();

    QByteArray Save(QObject* root, const QString& context) override;
    QByteArray SaveList(const QObjectList& objects, const QSet<QObject*>& excluded) override;
};
