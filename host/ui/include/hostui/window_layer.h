// The window layer of the documents manager: document windows and the host's dialogs.
#pragma once

#include <hostcore/document_window_layer.h>

#include <QList>
#include <QObject>
#include <QPointer>

class DocumentsManager;
class IApplicationContext;
class MainWindow;

class WindowLayer : public QObject, public DocumentWindowLayer
{
    Q_OBJECT
public:
    WindowLayer(IApplicationContext* application, DocumentsManager* documents, QObject* parent = nullptr);
    ~WindowLayer() override;

    IUserInterface* CreateDocumentWindow(Document* document) override;
    void ShowDocumentWindow(Document* document) override;
    void DestroyDocumentWindow(Document* document) override;

    void ShowMessage(const QString& text, QWidget* parent) override;
    void ShowError(const QString& text, QWidget* parent) override;
    void ShowDialog(QDialog* dialog) override;
    int ExecDialog(QDialog* dialog) override;
    ISaveDialog* CreateSaveDialog(int kind, QWidget* parent) override;
    IOpenDialog* CreateOpenDialog(int kind, QWidget* parent) override;
    int AskQuestion(const QString& text, QWidget* parent) override;
    void FillFileMenu(QMenu* menu, QWidget* window) override;
    void FillWindowMenu(QMenu* menu, QWidget* window) override;
    void FillHelpMenu(QMenu* menu) override;

    MainWindow* WindowOf(const Document* document) const;
    QList<MainWindow*> Windows() const;

private:
    // The window to put a message over when the caller gave none.
    QWidget* DefaultParent(QWidget* parent) const;

    IApplicationContext* application_;
    QPointer<DocumentsManager> documents_;
    struct Entry
    {
        const Document* document;
        QPointer<MainWindow> window;
    };
    // In the order the windows were made.
    QList<Entry> windows_;
};
