// The application context that jobfolio keeps for its whole life; the job manager, the runner
// and the command read the host through it.
#pragma once

class IApplicationContext;

void SetJobsContext(IApplicationContext* context);
// Null before the plug-in is initialised.
IApplicationContext* JobsContext();
