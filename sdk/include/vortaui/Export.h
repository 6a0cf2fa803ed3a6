// Symbol visibility of libvortaui. The widget classes are QObjects whose meta-objects must exist
// once per process, so every class of the kit is exported from the shared library.
#pragma once

#include <QtCore/qglobal.h>

#if defined(VORTAUI_BUILD_LIBRARY)
#define VORTAUI_EXPORT Q_DECL_EXPORT
#else
#define VORTAUI_EXPORT Q_DECL_IMPORT
#endif
