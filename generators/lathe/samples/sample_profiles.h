// The sample profiles that ship in the profile writer's own form.
#pragma once

#include "lathe_curve.h"

#include <QString>
#include <vector>

struct SampleProfile
{
    // File name under ":/lathe/samples/".
    QString fileName;
    std::vector<sCurve> curves;
};

// The application version the committed samples were written with.
inline const char* SampleProfilesVersion()
{
    return "1.0.0";
}

std::vector<SampleProfile> SampleProfiles();
