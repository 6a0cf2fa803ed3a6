// The seam between the documents manager and the window layer (host/ui). The core builds no
// window: for a windowed document it asks the layer for one, and the dialogs of
// IDocumentsManager go through the layer too. Without a layer (headless runs, tests) every
// document is windowless and the dialogs fall back to the log.
#pragma once

#include <QString>

class Document;
class IUserInterface;
class ISaveDialog;
class IOpenDialog;
class QDialog;
class QMenu;
class QWidget;

class DocumentWindowLayer
{
public:
    virtual ~DocumentWindowLayer() = default;

    // Builds the window of a document (its view attached to the scene, the hub and the document
    // logger) and returns the window's IUserInterface, which lives as long as the window.
    virtual IUserInterface* CreateDocumentWindow(Document* document) = 0;
    // Shows the window once the plug-ins have set it up.
    virtual void ShowDocumentWindow(Document* document) = 0;
    // Destroys the window (panes, listeners, view) before the document is torn down.
    virtual void DestroyDocumentWindow(Document* document) = 0;

    // The dialogs of IDocumentsManager, same contracts.
    virtual void ShowMessage(const QString& text, QWidget* parent) = 0;
    virtual void ShowError(const QString& text, QWidget* parent) = 0;
    virtual void ShowDialog(QDialog* dialog) = 0;
    virtual int ExecDialog(QDialog* dialog) = 0;
    virtual ISaveDialog* CreateSaveDialog(int kind, QWidget* parent) = 0;
    virtual IOpenDialog* CreateOpenDialog(int kind, QWidget* parent) = 0;
    virtual int AskQuestion(const QString& text, QWidget* parent) = 0;
    virtual void FillFileMenu(QMenu* menu, QWidget* window) = 0;
    virtual void FillWindowMenu(QMenu* menu, QWidget* window) = 0;
    virtual void FillHelpMenu(QMenu* menu) = 0;
};
