// Symbol visibility of libvorta. The exception classes and the QObject-based interfaces must
// exist once per process, so everything the SDK declares is exported from the shared library.
#pragma once

#include <QtCore/qglobal.h>

#if defined(VORTA_BUILD_LIBRARY)
#define VORTA_EXPORT Q_DECL_EXPORT
#else
#define VORTA_EXPORT Q_DECL_IMPORT
#endif
