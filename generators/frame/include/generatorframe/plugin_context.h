// The application context of the deliverable that carries the frame. Each generator
// deliverable links its own copy of the frame, so each keeps its own pointer.
#pragma once

class IApplicationContext;

// Kept by the plug-in's Initialize and never cleared; generators built from template models
// reach the model factory through it.
void SetPluginContext(IApplicationContext* context);
// Null until the plug-in was initialised.
IApplicationContext* PluginContext();
