/*
 * Keeps two counters for the loading test: one follows live CreatableThing objects, the other
 * numbers each construction of the plug-in object, which takes its serial and then registers both
 * classes.
 */
#include "creatable_test_plugin.h"

#include <foundation/CreatableType.h>

namespace {

int g_liveThings = 0;
int g_pluginConstructions = 0;

} // namespace

CreatableThing::CreatableThing()
{
    ++g_liveThings;
}

CreatableThing::~CreatableThing()
{
    --g_liveThings;
}

int CreatableThing::liveInstances() const
{
    return g_liveThings;
}

CreatableTestPlugin::CreatableTestPlugin() : m_serial(++g_pluginConstructions)
{
    RegisterCreatableType<CreatableThing>("test.Foundation.MixedCase");
    RegisterCreatableType<SerializableThing>();
}
