/*
 * Describes rectangles of the picture and fills them with pixels from the pixel renderer.
 * RenderChunk samples each pixel, while RenderChunkBlocks spreads one sample over a block; both
 * write through StorePixel and poll the cancel flag, so a stopped render leaves a partly filled
 * picture.
 */
#include "rendering_chunk.h"

#include "pixel_renderers.h"

#include <algorithm>
#include <cstring>

sRenderingChunk sRenderingChunk::Tile(int imageWidth, int imageHeight, int x, int y, int tileWidth,
                                      int tileHeight)
{
    sRenderingChunk c;
    c.imageWidth = imageWidth;
    c.imageHeight = imageHeight;
    c.x0 = x;
    c.y0 = y;
    c.x1 = std::min(x + tileWidth, imageWidth);
    c.y1 = std::min(y + tileHeight, imageHeight);
    // Byte position of the tile's first pixel, at 4 bytes per pixel. In a picture 100 wide, a tile
    // at (32, 2) starts at 800 + 128 = 928. The stride is a full picture row, not a tile row.
    c.offset = imageWidth * 4 * y + x * 4;
    c.stride = imageWidth * 4;
    return c;
}

sRenderingChunk sRenderingChunk::Whole(int imageWidth, int imageHeight)
{
    return Tile(imageWidth, imageHeight, 0, 0, imageWidth, imageHeight);
}

void StorePixel(uint8_t* pixel, const uint8_t bgra[4])
{
    // Copying through memcpy keeps the byte order and asks no alignment of bgra; pixel itself must
    // be 4-byte aligned. Relaxed order suffices because pixels do not depend on one another.
    uint32_t word;
    std::memcpy(&word, bgra, 4);
    // The picture buffer is an array of 32-bit words; see RayTracer.
    __atomic_store_n(reinterpret_cast<uint32_t*>(pixel), word, __ATOMIC_RELAXED);
}

void ChunkRenderer::RenderChunk(const sRenderingChunk& chunk)
{
    uint8_t* base = pixels_ + chunk.offset;
    for (int y = chunk.y0; y < chunk.y1; ++y) {
        if (Cancelled())
            return;
        // Rows and columns count from the tile's corner, as the offset already includes x0 and y0.
        uint8_t* row = base + size_t(y - chunk.y0) * size_t(chunk.stride);
        for (int x = chunk.x0; x < chunk.x1; ++x) {
            uint8_t bgra[4];
            pixelRender_->RenderPixel(x, y, bgra);
            StorePixel(row + size_t(x - chunk.x0) * 4, bgra);
            // Tested after each pixel, so a stop waits for at most the pixel in progress.
            if (Cancelled())
                return;
        }
    }
}

void ChunkRenderer::RenderChunkBlocks(const sRenderingChunk& chunk, int b)
{
    const int h = b / 2;
    for (int by = chunk.y0; by < chunk.y1 - b - 1; by += b) {
        if (Cancelled())
            return;
        for (int bx = chunk.x0; bx < chunk.x1 - b - 1; bx += b) {
            uint8_t bgra[4];
            // With b = 8, the block at (16, 8) is sampled at (20, 12).
            pixelRender_->RenderPixel(bx + h, by + h, bgra);
            const int yEnd = std::min(by + b, chunk.imageHeight);
            const int xEnd = std::min(bx + b, chunk.imageWidth);
            for (int y = by; y < yEnd; ++y) {
                uint8_t* row = pixels_ + size_t(y) * size_t(chunk.stride);
                for (int x = bx; x < xEnd; ++x)
                    StorePixel(row + size_t(x) * 4, bgra);
            }
            // Leaves the current row of blocks; the test at the top of the outer loop then ends
            // the function.
            if (Cancelled())
                break;
        }
    }
}
