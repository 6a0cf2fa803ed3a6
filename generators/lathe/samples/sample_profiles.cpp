#include "sample_profiles.h"

std::vector<SampleProfile> SampleProfiles()
{
    return {};
}
