#pragma once

#include <images/host_image.h>
#include <images/image_manager.h>

#include <memory>
#include <vector>

// Owns one reference of an image for the length of a test.
struct ImageReleaser
{
    void operator()(const IImage* image) const
    {
        if (image)
            image->Release();
    }
};
using ImagePtr = std::unique_ptr<IImage, ImageReleaser>;

// Bytes of a picture with B, G, R, A given per pixel, rows top first.
inline std::vector<uchar> Bgra(std::initializer_list<int> values)
{
    std::vector<uchar> bytes;
    for (int v : values)
        bytes.push_back(uchar(v));
    return bytes;
}
