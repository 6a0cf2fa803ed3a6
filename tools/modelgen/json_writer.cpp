/*
 * Builds a tree of JSON values and turns it into indented text, and separately encodes bytes as
 * base64. The factory functions set a kind and the field that goes with it; Push and Set then grow
 * arrays and objects in place. Write starts the recursion in WriteTo, which switches on the kind
 * and appends to one shared string, with floats and strings passing through FormatFloat and
 * WriteString.
 */
#include "json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace modelgen {

Json Json::Boolean(bool b)
{
    Json j;
    j.kind = Kind::Bool;
    j.boolean = b;
    return j;
}

Json Json::Int(int64_t i)
{
    Json j;
    j.kind = Kind::Integer;
    j.integer = i;
    return j;
}

Json Json::Float(float f)
{
    // JSON has no notation for NaN or infinity, so such a value is refused before it can reach the
    // text. FloatArray gets the same check by building its items here.
    if (!std::isfinite(f))
        throw std::invalid_argument("JSON cannot hold a non-finite number");
    Json j;
    j.kind = Kind::Float;
    j.real = f;
    return j;
}

Json Json::Str(std::string s)
{
    Json j;
    j.kind = Kind::String;
    j.text = std::move(s);
    return j;
}

Json Json::Array()
{
    Json j;
    j.kind = Kind::Array;
    return j;
}

Json Json::Object()
{
    Json j;
    j.kind = Kind::Object;
    return j;
}

Json Json::FloatArray(const std::vector<float>& values)
{
    Json j = Array();
    for (float f : values)
        j.Push(Float(f));
    return j;
}

Json Json::IntArray(const std::vector<int64_t>& values)
{
    Json j = Array();
    for (int64_t i : values)
        j.Push(Int(i));
    return j;
}

// Returns a reference to the stored item so that a nested value can be filled in place. The next
// Push on the same array may reallocate items and leave that reference dangling.
Json& Json::Push(Json value)
{
    if (kind != Kind::Array)
        throw std::logic_error("Push on a JSON value that is not an array");
    items.push_back(std::move(value));
    return items.back();
}

// Appends without looking for the key, so setting a key twice writes two members. A later Set on
// this object may invalidate the returned reference.
Json& Json::Set(const std::string& key, Json value)
{
    if (kind != Kind::Object)
        throw std::logic_error("Set on a JSON value that is not an object");
    members.emplace_back(key, std::move(value));
    return members.back().second;
}

std::string FormatFloat(float f)
{
    if (f == 0)
        return "0";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, res.ptr);
}

namespace {

void WriteString(std::string& out, const std::string& s)
{
    out += '"';
    // The unsigned type matters: as a signed char, a byte of 0x80 or more would be negative, fall
    // below 0x20 and be escaped. As it is, UTF-8 sequences are copied unchanged.
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

} // namespace

bool Json::IsFlat() const
{
    for (const Json& item : items)
        if (item.kind == Kind::Array || item.kind == Kind::Object)
            return false;
    return true;
}

// The caller has already written the indentation before a value, so indent serves for the lines
// that follow. With indent 2, the members of an object start at column 4 and its brace closes at
// column 2.
void Json::WriteTo(std::string& out, int indent) const
{
    const std::string pad(static_cast<size_t>(indent + 2), ' ');
    const std::string close(static_cast<size_t>(indent), ' ');
    switch (kind) {
    case Kind::Null:
        out += "null";
        break;
    case Kind::Bool:
        out += boolean ? "true" : "false";
        break;
    case Kind::Integer:
        out += std::to_string(integer);
        break;
    case Kind::Float:
        out += FormatFloat(real);
        break;
    case Kind::String:
        WriteString(out, text);
        break;
    case Kind::Array:
        if (items.empty()) {
            out += "[]";
        } else if (IsFlat()) {
            // Short lists of numbers and names stay on one line.
            out += '[';
            for (size_t i = 0; i < items.size(); ++i) {
                if (i)
                    out += ", ";
                items[i].WriteTo(out, indent);
            }
            out += ']';
        } else {
            out += "[\n";
            for (size_t i = 0; i < items.size(); ++i) {
                out += pad;
                items[i].WriteTo(out, indent + 2);
                out += i + 1 < items.size() ? ",\n" : "\n";
            }
            out += close + ']';
        }
        break;
    case Kind::Object:
        if (members.empty()) {
            out += "{}";
            break;
        }
        out += "{\n";
        for (size_t i = 0; i < members.size(); ++i) {
            out += pad;
            WriteString(out, members[i].first);
            out += ": ";
            members[i].second.WriteTo(out, indent + 2);
            out += i + 1 < members.size() ? ",\n" : "\n";
        }
        out += close + '}';
        break;
    }
}

std::string Json::Write() const
{
    std::string out;
    WriteTo(out, 0);
    out += '\n';
    return out;
}

std::string Base64Encode(const std::vector<uint8_t>& bytes)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Comparing i + 2 with the size, rather than i with size - 2, keeps the unsigned arithmetic
    // from wrapping on very short input.
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest == 1) {
        // The absent low bytes count as zero bits: the single byte 0x4D gives the indices 19 and
        // 16, and so "TQ==".
        const uint32_t v = uint32_t(bytes[i]) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

} // namespace modelgen
