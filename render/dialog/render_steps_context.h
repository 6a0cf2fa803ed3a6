// The application context that the rendersteps plug-in keeps for its whole life; every class of
// the deliverable reads the settings, registries and job manager through it.
#pragma once

class IApplicationContext;

void SetRenderStepsContext(IApplicationContext* context);
// Null before the plug-in is initialised.
IApplicationContext* RenderStepsContext();
