// Enters a class of a test into the creatable table under its staticClassName() or the given
// id, so that the host creates it by id as it creates plug-in classes.
#pragma once

#include <foundation/CreatableType.h>

template <typename T> void RegisterTestClass(const char* id = nullptr)
{
    RegisterCreatableType<T>(id);
}
