// The application context the plug-in was initialised with, for the parts the host creates
// by id without handing it over (the live view).
#pragma once

class IApplicationContext;

namespace rayfleet {

IApplicationContext* PluginContext();
void SetPluginContext(IApplicationContext* context);

} // namespace rayfleet
