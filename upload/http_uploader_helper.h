// The File > Publish > Augment... command of one document window.
#pragma once

#include <QObject>

class IDocumentContext;
class QAction;

class HttpUploaderHelper : public QObject
{
    Q_OBJECT
public:
    // parent is the window's user-interface object.
    HttpUploaderHelper(IDocumentContext* document, QObject* parent);

    // Whether some node of the scene tree is a visible mesh.
    bool hasVisibleShape() const;

public slots:
    void activate();

private:
    IDocumentContext* document_;
    QAction* publish_;
    QAction* augment_;
};
