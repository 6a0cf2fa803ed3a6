// The application context that the sceneleaf plug-in keeps for its whole life.
#pragma once

class IApplicationContext;

void SetSceneBrowserContext(IApplicationContext* context);
// Null before the plug-in is initialised.
IApplicationContext* SceneBrowserContext();
