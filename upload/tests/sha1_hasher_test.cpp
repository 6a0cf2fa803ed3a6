/*
 * Checks Sha1Hasher and HmacSha1 against published digests and against Qt's own implementations.
 * The helpers wrap the raw-pointer interfaces so that tests can compare QByteArray values. A hash
 * runs through Update or HashFile any number of times, then Final, and only then GetHash or
 * ReportHash; Reset starts over. HmacSha1 does its work in a single Compute call.
 */
#include "sha1_hasher.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Expects Final to have been called on the hasher; a SHA-1 digest is 20 bytes long.
QByteArray Digest(Sha1Hasher& hasher)
{
    unsigned char out[20];
    hasher.GetHash(out);
    return QByteArray(reinterpret_cast<const char*>(out), 20);
}

QByteArray Sha1Of(const QByteArray& data)
{
    Sha1Hasher hasher;
    hasher.Update(reinterpret_cast<const unsigned char*>(data.constData()), uint32_t(data.size()));
    hasher.Final();
    return Digest(hasher);
}

QByteArray Hmac(const QByteArray& text, const QByteArray& key)
{
    unsigned char out[20];
    HmacSha1 hmac;
    hmac.Compute(reinterpret_cast<const unsigned char*>(text.constData()), text.size(),
                 reinterpret_cast<const unsigned char*>(key.constData()), key.size(), out);
    return QByteArray(reinterpret_cast<const char*>(out), 20);
}

// The same size and seed give the same bytes on each run, so a failing case can be repeated.
QByteArray RandomBytes(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

} // namespace

TEST(Sha1Hasher, StandardVectors)
{
    struct Case
    {
        QByteArray message;
        const char* digest;
    };
    // The 56-byte message leaves no room in its block for the padding and length, so a second
    // block is needed. The million bytes fill exactly 15625 blocks of 64, so the padding gets a
    // block of its own.
    const Case cases[] = {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {QByteArray(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const Case& c : cases) {
        // Shortened so that the million-byte message does not flood the failure output.
        SCOPED_TRACE(c.message.left(20).toStdString());
        EXPECT_EQ(Sha1Of(c.message).toHex(), QByteArray(c.digest));
    }
}

TEST(Sha1Hasher, PiecesGiveTheDigestOfTheWhole)
{
    // Lengths around the block size and the padding limit, fed in uneven pieces.
    for (int size : {0, 1, 55, 56, 63, 64, 65, 119, 120, 128, 1000, 4097}) {
        // Padding takes at least 9 bytes, one marker byte and an 8-byte length: 55 + 9 = 64 still
        // fits one block, while 56 spills into a second. The same step occurs between 119 and 120.
        SCOPED_TRACE(size);
        const QByteArray data = RandomBytes(size, quint32(size) + 7);
        Sha1Hasher hasher;
        int offset = 0;
        // Piece sizes run 1, 4, 13, 40, 24, 73, 26 and so on, staying within 1 to 97. For size 65
        // the pieces are 1, 4, 13, 40 and a last one cut to 7, which crosses the block boundary at
        // 64. Size 0 makes no Update call at all.
        for (int piece = 1; offset < size; piece = piece * 3 % 97 + 1) {
            const int n = std::min(piece, size - offset);
            hasher.Update(reinterpret_cast<const unsigned char*>(data.constData()) + offset, uint32_t(n));
            offset += n;
        }
        hasher.Final();
        EXPECT_EQ(Digest(hasher), QCryptographicHash::hash(data, QCryptographicHash::Sha1));
    }
}

TEST(Sha1Hasher, ResetStartsANewMessage)
{
    Sha1Hasher hasher;
    hasher.Update(reinterpret_cast<const unsigned char*>("junk"), 4);
    hasher.Final();
    // Final has already closed the first message, so both the chaining state and the byte count
    // must go back to their start for the "abc" digest to come out.
    hasher.Reset();
    hasher.Update(reinterpret_cast<const unsigned char*>("abc"), 3);
    hasher.Final();
    EXPECT_EQ(Digest(hasher).toHex(), QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d"));
}

TEST(Sha1Hasher, HashFileFeedsTheFileBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Sizes below, at and above the 8000-byte pieces the file is read in.
    for (int size : {0, 1, 7999, 8000, 8001, 24123}) {
        SCOPED_TRACE(size);
        const QByteArray data = RandomBytes(size, quint32(size));
        const QString path = dir.filePath(QString("file%1").arg(size));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        // QFile buffers its writes; closing puts the bytes in the file before the hasher opens it
        // by path.
        file.close();

        Sha1Hasher hasher;
        hasher.Reset();
        // The largest size, 24123, makes three full pieces and a rest of 123 bytes. Size 0 must
        // still count as success.
        EXPECT_TRUE(hasher.HashFile(QFile::encodeName(path).constData()));
        hasher.Final();
        EXPECT_EQ(Digest(hasher), QCryptographicHash::hash(data, QCryptographicHash::Sha1));
    }
}

TEST(Sha1Hasher, HashFileAddsToTheRunningHash)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tail");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("bc");
    file.close();

    Sha1Hasher hasher;
    hasher.Update(reinterpret_cast<const unsigned char*>("a"), 1);
    ASSERT_TRUE(hasher.HashFile(QFile::encodeName(path).constData()));
    hasher.Final();
    // "a" from memory and "bc" from the file together give the digest of "abc", so HashFile must
    // not reset the state.
    EXPECT_EQ(Digest(hasher).toHex(), QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d"));
}

TEST(Sha1Hasher, HashFileRefusesAMissingPathAndFeedsNothing)
{
    QTemporaryDir dir;
    Sha1Hasher hasher;
    EXPECT_FALSE(hasher.HashFile(nullptr));
    EXPECT_FALSE(hasher.HashFile(QFile::encodeName(dir.filePath("absent")).constData()));
    hasher.Final();
    // This is the digest of the empty message, which shows that neither refused call changed the
    // state.
    EXPECT_EQ(Digest(hasher).toHex(), QByteArray("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
}

TEST(Sha1Hasher, ReportHashTexts)
{
    Sha1Hasher hasher;
    hasher.Update(reinterpret_cast<const unsigned char*>("abc"), 3);
    hasher.Final();

    char hex[100] = "";
    hasher.ReportHash(hex, sizeof hex, Sha1Hasher::ReportHex);
    EXPECT_STREQ(hex, "A9 99 3E 36 47 06 81 6A BA 3E 25 71 78 50 C2 6C 9C D0 D8 9D");
    // 20 pairs of hex digits and 19 separating spaces, with no trailing space: 40 + 19 = 59.
    EXPECT_EQ(std::strlen(hex), 59u);

    char digits[100] = "";
    hasher.ReportHash(digits, sizeof digits, Sha1Hasher::ReportDigits);
    // The same bytes in decimal without zero padding: A9 is 10 * 16 + 9 = 169, and 06 becomes 6.
    EXPECT_STREQ(digits, "169 153 62 54 71 6 129 106 186 62 37 113 120 80 194 108 156 208 216 157");

    // Appends to what the buffer holds.
    char appended[100] = "SHA1: ";
    hasher.ReportHash(appended, sizeof appended, Sha1Hasher::ReportHex);
    EXPECT_EQ(std::string(appended), "SHA1: " + std::string(hex));

    char wrong[100] = "old text";
    // An unknown report type replaces the old text, whereas the valid types append to it.
    hasher.ReportHash(wrong, sizeof wrong, 2);
    EXPECT_STREQ(wrong, "Error: Unknown report type!");
}

TEST(Sha1Hasher, ReportHashStaysInsideTheBuffer)
{
    Sha1Hasher hasher;
    hasher.Final();
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    // ReportHash appends, so the buffer must hold a terminated string before the call.
    buffer[0] = '\0';
    hasher.ReportHash(buffer, 10, Sha1Hasher::ReportHex);
    // Three groups take 8 characters plus the terminator. A fourth would need 12 bytes where 10
    // are allowed, so it is dropped whole, not cut in the middle.
    EXPECT_STREQ(buffer, "DA 39 A3");
    // Bytes from index 10 on lie beyond the size passed in and must keep their fill.
    for (int i = 10; i < 16; ++i)
        EXPECT_EQ(buffer[i], 'x') << i;

    char error[8] = "";
    hasher.ReportHash(error, sizeof error, 7);
    // The error text is cut by characters: 7 of them and the terminator fill the 8 bytes.
    EXPECT_STREQ(error, "Error: ");
}

TEST(HmacSha1, Rfc2202Vectors)
{
    struct Case
    {
        QByteArray key;
        QByteArray text;
        const char* digest;
    };
    // The 80-byte keys exceed the 64-byte block and so take the path that hashes the key first;
    // the others are used directly.
    const Case cases[] = {
        {QByteArray(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {QByteArray(20, '\xaa'), QByteArray(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"), QByteArray(50, '\xcd'),
         "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {QByteArray(20, '\x0c'), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {QByteArray(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {QByteArray(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digest);
        EXPECT_EQ(Hmac(c.text, c.key).toHex(), QByteArray(c.digest));
    }
}

TEST(HmacSha1, AgreesWithQtAtKeyAndTextLimits)
{
    struct Case
    {
        int keySize;
        int textSize;
    };
    // 64-byte keys are used as they are, 65-byte keys are hashed first; texts beyond the
    // 4032 bytes a fixed inner buffer would hold must still come out right.
    const Case cases[] = {{0, 0},     {1, 1},     {63, 10},   {64, 10},   {65, 10},
                          {200, 100}, {16, 4032}, {16, 4033}, {16, 20000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keySize << " " << c.textSize);
        // Key and text get different seeds, so that in the 1 and 1 case, for example, they are
        // drawn from separate sequences (32 and 20).
        const QByteArray key = RandomBytes(c.keySize, quint32(c.keySize * 31 + 1));
        const QByteArray text = RandomBytes(c.textSize, quint32(c.textSize * 17 + 3));
        EXPECT_EQ(Hmac(text, key), QMessageAuthenticationCode::hash(text, key, QCryptographicHash::Sha1));
    }
}

TEST(HmacSha1, OneObjectComputesMany)
{
    HmacSha1 hmac;
    unsigned char first[20];
    unsigned char second[20];
    hmac.Compute(reinterpret_cast<const unsigned char*>("a"), 1, reinterpret_cast<const unsigned char*>("k"),
                 1, first);
    // The temporary key array lives until the end of this full statement, so its pointer is valid
    // throughout the call.
    hmac.Compute(reinterpret_cast<const unsigned char*>("Hi There"), 8,
                 reinterpret_cast<const unsigned char*>(QByteArray(20, '\x0b').constData()), 20, second);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(second), 20).toHex(),
              QByteArray("b617318655057264e28bc0b6fb378c8ef146be00"));
    // Checked after the second Compute, so it also shows that the earlier output was left alone.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(first), 20),
              QMessageAuthenticationCode::hash("a", "k", QCryptographicHash::Sha1));
}
