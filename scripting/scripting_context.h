// The application context the plug-in keeps from its initialisation. The script objects that
// reach the application (formats, renderers, image savers, serializers) read it.
#pragma once

class IApplicationContext;

// Null until the plug-in is initialised.
IApplicationContext* ScriptingContext();
void SetScriptingContext(IApplicationContext* context);
