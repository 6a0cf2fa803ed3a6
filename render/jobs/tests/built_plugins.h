// Deliverables loaded from the build's plug-in folder, as the host loads them.
#pragma once

#include <vortatest/built_plugin.h>

using LoadedDeliverable = BuiltPlugin;
