// A tile of the picture, and the pixel loops that run over one.
#pragma once

#include <atomic>
#include <cstdint>

class ISinglePixelRender;

struct sRenderingChunk
{
    int imageWidth;
    int imageHeight;
    int x0;
    int y0;
    int x1; // one past the last column
    int y1; // one past the last row
    int offset;
    int stride;

    static sRenderingChunk Tile(int imageWidth, int imageHeight, int x, int y, int tileWidth, int tileHeight);
    static sRenderingChunk Whole(int imageWidth, int imageHeight);
};

class ChunkRenderer
{
public:
    ChunkRenderer(ISinglePixelRender* pixelRender, uint8_t* pixels, const std::atomic<bool>* cancel)
        : pixelRender_(pixelRender), pixels_(pixels), cancel_(cancel)
    {
    }

    // Every pixel of the tile, row by row.
    void RenderChunk(const sRenderingChunk& chunk);
    // One sample at the centre of each b x b block, filled into the whole block.
    void RenderChunkBlocks(const sRenderingChunk& chunk, int b);

private:
    bool Cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }

    ISinglePixelRender* pixelRender_;
    uint8_t* pixels_;
    const std::atomic<bool>* cancel_;
};

// Writes one pixel as a single 32-bit store, so that a preview read never sees half of it.
void StorePixel(uint8_t* pixel, const uint8_t bgra[4]);
