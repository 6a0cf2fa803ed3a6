// The process's Embree device. The plug-in opens it when it loads and lets go of it when it
// unloads; ray scenes hold their own reference, so a scene may outlive the plug-in's hold.
#pragma once

#include <embree3/rtcore.h>

namespace rayfleet {

// Opens the device when none is open; later calls return the same one.
RTCDevice SharedDevice();
// Drops the process's hold; scenes still alive keep the device until they go.
void ReleaseSharedDevice();

} // namespace rayfleet
