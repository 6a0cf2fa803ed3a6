/*
 * Converts lengths at 25.4 mm per inch: 25.4 mm at 300 dpi is 300 pixels.
 */
#include <vorta/Functions.h>

float mmToPixels(float mm, float dpi)
{
    return mm * dpi / 25.4f;
}

float pixelsToMM(float pixels, float dpi)
{
    return pixels * 25.4f / dpi;
}
