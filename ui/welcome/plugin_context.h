// The application context that the welcomer plug-in keeps for its whole life.
#pragma once

class IApplicationContext;

void SetWizardPluginContext(IApplicationContext* context);
// Null before the plug-in is initialised.
IApplicationContext* WizardPluginContext();
