// Every header of libvorta.
#pragma once

#include <vorta/Common.h>
#include <vorta/Display.h>
#include <vorta/Exceptions.h>
#include <vorta/Export.h>
#include <vorta/Functions.h>
#include <vorta/Generators.h>
#include <vorta/IApplicationContext.h>
#include <vorta/IPlugin.h>
#include <vorta/Images.h>
#include <vorta/Jobs.h>
#include <vorta/Logging.h>
#include <vorta/Materials.h>
#include <vorta/Mesh.h>
#include <vorta/Models.h>
#include <vorta/Render.h>
#include <vorta/Scene.h>
#include <vorta/Scripting.h>
#include <vorta/Serialization.h>
#include <vorta/Settings.h>
#include <vorta/Tools.h>
#include <vorta/Upload.h>
#include <vorta/UserInterface.h>
