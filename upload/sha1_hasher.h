// SHA-1 (FIPS 180-1) and HMAC-SHA1 (RFC 2104), used to sign OAuth requests.
#pragma once

#include <cstddef>
#include <cstdint>

class Sha1Hasher
{
public:
    enum ReportType : unsigned char
    {
        ReportHex = 0,
        ReportDigits = 1
    };

    Sha1Hasher();
    virtual ~Sha1Hasher();

    void Reset();
    void Update(const unsigned char* data, uint32_t length);
    // Pads and computes the digest, then wipes the running state; Reset before feeding again.
    void Final();
    void GetHash(unsigned char* hash) const;
    // Feeds a whole file into the running hash (no Reset before, no Final after).
    bool HashFile(const char* path);
    // Appends the digest as text to the terminated string in buffer, which holds size bytes in
    // all; groups that do not fit are left out.
    void ReportHash(char* buffer, size_t size, unsigned char type = ReportHex) const;

private:
    void Transform(const unsigned char* block);

    uint32_t state_[5];
    uint32_t count_[2]; // length in bits, low word first
    unsigned char buffer_[64];
    unsigned char digest_[20];
    uint32_t work_[16];
};

class HmacSha1 : public Sha1Hasher
{
public:
    HmacSha1() = default;
    ~HmacSha1() override;

    // The 20-byte HMAC-SHA1 of text under key. The inner message is hashed as it streams, so
    // texts of any length are taken.
    void Compute(const unsigned char* text, int textLength, const unsigned char* key, int keyLength,
                 unsigned char* digest);

private:
    unsigned char innerPad_[64];
    unsigned char outerPad_[64];
    unsigned char keyBlock_[64];
    unsigned char innerDigest_[20];
};
