// A small JSON value with deterministic text output: object members keep their insertion
// order, floats are written in their shortest round-trip form, so the same document always
// gives the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace modelgen {

class Json
{
public:
    enum class Kind
    {
        Null,
        Bool,
        Integer,
        Float,
        String,
        Array,
        Object
    };

    Json() = default;
    static Json Boolean(bool b);
    static Json Int(int64_t i);
    static Json Float(float f);
    static Json Str(std::string s);
    static Json Array();
    static Json Object();
    static Json FloatArray(const std::vector<float>& values);
    static Json IntArray(const std::vector<int64_t>& values);

    // Arrays: append. Objects: add a member (members are written in the order added).
    Json& Push(Json value);
    Json& Set(const std::string& key, Json value);

    Kind GetKind() const { return kind; }
    std::string Write() const;

private:
    void WriteTo(std::string& out, int indent) const;
    bool IsFlat() const;

    Kind kind = Kind::Null;
    bool boolean = false;
    int64_t integer = 0;
    float real = 0;
    std::string text;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;
};

// Shortest text that reads back as the same float ("-0" for negative zero is written "0").
std::string FormatFloat(float f);

// Standard base64 (RFC 4648) with padding.
std::string Base64Encode(const std::vector<uint8_t>& bytes);

} // namespace modelgen
