// Scene tools: menu commands with a script function each.
#pragma once

#include <vorta/Export.h>

#include <QKeySequence>
#include <QString>

class IDocumentContext;

// One object per tool, made and kept by the plug-in.
class VORTA_EXPORT ITool
{
public:
    virtual ~ITool() = default;

    virtual QString GetName() const = 0;
    virtual QKeySequence GetShortcut() const = 0;
    // Place in the Tools menu, ascending.
    virtual int GetOrder() const = 0;
    virtual bool IsEnabled(const IDocumentContext* document) const = 0;
    // Called only for documents with a window.
    virtual void Execute(IDocumentContext* document) = 0;
    // Called for every document, windowless ones included, before InitializeDocument.
    virtual void Register(IDocumentContext* document) = 0;
};

class VORTA_EXPORT IToolsRegistry
{
public:
    virtual ~IToolsRegistry() = default;
    // Not owned.
    virtual void AddTool(ITool* tool) = 0;
    virtual unsigned Count() const = 0;
    virtual ITool* Tool(unsigned index) const = 0;
};
