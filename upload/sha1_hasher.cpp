/*
 * Computes SHA-1 digests of data given in pieces, and HMAC-SHA1 on top of them. Reset starts a
 * message, Update adds to it in as many calls as needed, and Final pads it and fills digest_,
 * which GetHash and ReportHash then read. Update gathers bytes in buffer_ and passes full blocks
 * of 64 to Transform, which folds them into state_. Final destroys the running state, so Reset
 * must come before the next message.
 */
#include "sha1_hasher.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

inline uint32_t Rotl(uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

// Clears memory in a way the optimiser keeps.
void Wipe(void* data, size_t size)
{
    volatile unsigned char* bytes = static_cast<volatile unsigned char*>(data);
    while (size--)
        *bytes++ = 0;
}

} // namespace

Sha1Hasher::Sha1Hasher()
{
    std::memset(buffer_, 0, sizeof buffer_);
    std::memset(digest_, 0, sizeof digest_);
    std::memset(work_, 0, sizeof work_);
    Reset();
}

Sha1Hasher::~Sha1Hasher()
{
    Wipe(state_, sizeof state_);
    Wipe(buffer_, sizeof buffer_);
    Wipe(work_, sizeof work_);
}

void Sha1Hasher::Reset()
{
    state_[0] = 0x67452301u;
    state_[1] = 0xEFCDAB89u;
    state_[2] = 0x98BADCFEu;
    state_[3] = 0x10325476u;
    state_[4] = 0xC3D2E1F0u;
    count_[0] = count_[1] = 0;
}

void Sha1Hasher::Transform(const unsigned char* block)
{
    for (int i = 0; i < 16; ++i)
        work_[i] = (uint32_t(block[4 * i]) << 24) | (uint32_t(block[4 * i + 1]) << 16) |
                   (uint32_t(block[4 * i + 2]) << 8) | uint32_t(block[4 * i + 3]);
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t w;
        if (t < 16) {
            w = work_[t];
        } else {
            // work_ is a ring of the last 16 schedule words, so these indexes reach 3, 8, 14 and
            // 16 rounds back: at t = 16 they are 13, 8, 2 and 0. The new word then replaces the
            // oldest.
            w = Rotl(work_[(t + 13) & 15] ^ work_[(t + 8) & 15] ^ work_[(t + 2) & 15] ^ work_[t & 15], 1);
            work_[t & 15] = w;
        }
        uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        const uint32_t temp = Rotl(a, 5) + f + e + k + w;
        e = d;
        d = c;
        c = Rotl(b, 30);
        b = a;
        a = temp;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
}

void Sha1Hasher::Update(const unsigned char* data, uint32_t length)
{
    if (!data || !length)
        return;
    uint32_t used = (count_[0] >> 3) & 63;
    // count_ holds the length in bits, low word first. The shift loses the top three bits of
    // length, which length >> 29 adds to the high word below; a sum smaller than the old low word
    // means a carry.
    const uint32_t low = count_[0] + (length << 3);
    if (low < count_[0])
        ++count_[1];
    count_[0] = low;
    count_[1] += length >> 29;

    uint32_t i = 0;
    // With 60 bytes waiting and 70 new ones, i = 4 fills the block, one whole block follows from
    // data + 4, and the last 2 bytes start the next.
    if (used + length > 63) {
        i = 64 - used;
        std::memcpy(buffer_ + used, data, i);
        Transform(buffer_);
        for (; i + 63 < length; i += 64)
            Transform(data + i);
        used = 0;
    }
    std::memcpy(buffer_ + used, data + i, length - i);
}

void Sha1Hasher::Final()
{
    // Taken before the padding, because Update counts padding bytes too.
    unsigned char length[8];
    for (int i = 0; i < 4; ++i) {
        length[i] = static_cast<unsigned char>(count_[1] >> (24 - 8 * i));
        length[i + 4] = static_cast<unsigned char>(count_[0] >> (24 - 8 * i));
    }
    const unsigned char one = 0x80;
    const unsigned char zero = 0;
    Update(&one, 1);
    // After a 3-byte message and the 0x80, 52 zeros lead to 56 and the length completes the block.
    // After 56 bytes the zeros run on into a second block.
    while (((count_[0] >> 3) & 63) != 56)
        Update(&zero, 1);
    Update(length, 8);
    for (int i = 0; i < 20; ++i)
        digest_[i] = static_cast<unsigned char>(state_[i >> 2] >> (24 - 8 * (i & 3)));

    // Leave nothing of the message behind.
    std::memset(buffer_, 0, sizeof buffer_);
    std::memset(state_, 0, sizeof state_);
    count_[0] = count_[1] = 0;
    Transform(buffer_);
}

void Sha1Hasher::GetHash(unsigned char* hash) const
{
    if (hash)
        std::memcpy(hash, digest_, sizeof digest_);
}

// Only feeds the file to Update: the caller needs a Reset state before and must call Final after.
bool Sha1Hasher::HashFile(const char* path)
{
    if (!path)
        return false;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    unsigned char piece[8000];
    size_t read;
    while ((read = std::fread(piece, 1, sizeof piece, file)) > 0)
        Update(piece, static_cast<uint32_t>(read));
    std::fclose(file);
    Wipe(piece, sizeof piece);
    return true;
}

void Sha1Hasher::ReportHash(char* buffer, size_t size, unsigned char type) const
{
    if (!buffer || size == 0)
        return;
    if (type != ReportHex && type != ReportDigits) {
        std::snprintf(buffer, size, "%s", "Error: Unknown report type!");
        return;
    }
    // The digest is appended to the text already in buffer, so that must be a terminated string on
    // entry. A full hex report adds 59 characters: 40 digits and 19 spaces.
    size_t used = strnlen(buffer, size);
    if (used == size) // not terminated: nothing can be appended safely
        return;
    // Whole groups only: a group that does not fit ends the text.
    for (int i = 0; i < 20; ++i) {
        char group[8];
        const char* format = type == ReportHex ? (i ? " %02X" : "%02X") : (i ? " %u" : "%u");
        const int written = std::snprintf(group, sizeof group, format, unsigned(digest_[i]));
        if (written < 0 || used + size_t(written) + 1 > size)
            return;
        std::memcpy(buffer + used, group, size_t(written) + 1);
        used += size_t(written);
    }
}

HmacSha1::~HmacSha1()
{
    Wipe(innerPad_, sizeof innerPad_);
    Wipe(outerPad_, sizeof outerPad_);
    Wipe(keyBlock_, sizeof keyBlock_);
    Wipe(innerDigest_, sizeof innerDigest_);
}

void HmacSha1::Compute(const unsigned char* text, int textLength, const unsigned char* key, int keyLength,
                       unsigned char* digest)
{
    std::memset(keyBlock_, 0, sizeof keyBlock_);
    std::memset(innerPad_, 0x36, sizeof innerPad_);
    std::memset(outerPad_, 0x5C, sizeof outerPad_);
    if (textLength < 0)
        textLength = 0;
    if (keyLength < 0)
        keyLength = 0;

    // A key over 64 bytes is replaced by its 20-byte digest; the zeros set above pad whatever is
    // shorter than a block.
    if (keyLength > 64) {
        Reset();
        Update(key, static_cast<uint32_t>(keyLength));
        Final();
        GetHash(keyBlock_);
    } else if (keyLength > 0) {
        std::memcpy(keyBlock_, key, static_cast<size_t>(keyLength));
    }

    for (int i = 0; i < 64; ++i) {
        innerPad_[i] ^= keyBlock_[i];
        outerPad_[i] ^= keyBlock_[i];
    }

    Reset();
    Update(innerPad_, 64);
    Update(text, static_cast<uint32_t>(textLength));
    Final();
    GetHash(innerDigest_);

    // The outer pass reuses the same hasher, which is why the inner digest was copied out first.
    Reset();
    Update(outerPad_, 64);
    Update(innerDigest_, 20);
    Final();
    GetHash(digest);
}
