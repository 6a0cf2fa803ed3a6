// The XML namespace of the one attribute of the system's own in profile SVG files
// ("double-sided"); the writer declares it with the prefix "cartana".
#pragma once

inline const char* ProfileNamespaceUri()
{
    return "http://www.quorvex.com/cartana/lathe-profile";
}

inline const char* ProfileNamespacePrefix()
{
    return "cartana";
}
