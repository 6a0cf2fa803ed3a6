// The global ui of a document window: messages, menu items that run script functions,
// screenshots of the 3D view and file-save dialogs.
#pragma once

#include <QObject>
#include <QScriptValue>
#include <QScriptable>
#include <QString>
#include <memory>

class IDocumentContext;
class ISaveDialog;
class IUserInterface;

class JSUI : public QObject, public QScriptable
{
    Q_OBJECT

public:
    // Neither is owned; the window's user interface is taken from the document now.
    explicit JSUI(IDocumentContext* document);

    IUserInterface* GetUserInterface() const { return ui; }

public slots:
    QString toString() const { return QStringLiteral("User Interface Manager"); }
    void alert(const QString& strText);
    void addMenuItem(const QString& strPath, const QScriptValue& vPriority, const QScriptValue& vFunction);
    void screenshot(const QString& strPath);
    QScriptValue createSaveDialog(const QString& strType);

private:
    IDocumentContext* document;
    IUserInterface* ui;
};

// A host save dialog as scripts see it; owns the dialog.
class JSSaveDialog : public QObject, public QScriptable
{
    Q_OBJECT

public:
    explicit JSSaveDialog(ISaveDialog* dialog);
    ~JSSaveDialog() override;

public slots:
    void addType(const QString& strTypeName, const QString& strExt);
    QString show(const QString& strFileName, const QString& strDefaultExt, const QString& strTitle);
    QString toString() const { return QStringLiteral("Saving Dialog"); }

private:
    std::unique_ptr<ISaveDialog> dialog;
};
