/*
 * Sets the application context, then registers the tools; nothing is done per document.
 */
#include "tools_plugin.h"

#include "plugin_context.h"
#include "tool_set.h"

namespace stagehand {

void ToolsPlugin::Initialize(IApplicationContext* context)
{
    SetApplicationContext(context);
    RegisterTools(context);
}

void ToolsPlugin::InitializeDocument(IDocumentContext*) {}

} // namespace stagehand
