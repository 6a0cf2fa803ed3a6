#pragma once

#include <QByteArray>

// The resolution a picture file states for itself, read from the bytes of the formats that can
// carry one (PNG "pHYs", JPEG JFIF density, BMP pixels per metre). Qt fills a default in when a
// file states none, which would turn into a made-up size; this tells the two cases apart.
// Returns false when the file states no usable resolution.
bool ReadStoredResolution(const QByteArray& data, double& dpiX, double& dpiY);
