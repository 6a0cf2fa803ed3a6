/*
 * Keeps one Embree device for the process behind a mutex and passes its errors to Qt's warnings.
 * If opening fails, callers get null and the next request tries again.
 */
#include "embree_device.h"

#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>

namespace rayfleet {

namespace {
QMutex g_mutex;
RTCDevice g_device = nullptr;

void OnEmbreeError(void*, RTCError code, const char* text)
{
    qWarning("Embree error %d: %s", int(code), text ? text : "");
}
} // namespace

RTCDevice SharedDevice()
{
    QMutexLocker lock(&g_mutex);
    if (!g_device) {
        g_device = rtcNewDevice(nullptr);
        if (g_device)
            rtcSetDeviceErrorFunction(g_device, OnEmbreeError, nullptr);
    }
    return g_device;
}

void ReleaseSharedDevice()
{
    QMutexLocker lock(&g_mutex);
    if (g_device)
        rtcReleaseDevice(g_device);
    // Lets a later SharedDevice open a new device.
    g_device = nullptr;
}

} // namespace rayfleet
