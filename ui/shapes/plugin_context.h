// The application context that the shapedrop plug-in keeps for its whole life.
#pragma once

class IApplicationContext;

void SetShapesPluginContext(IApplicationContext* context);
// Null before the plug-in is initialised.
IApplicationContext* ShapesPluginContext();
