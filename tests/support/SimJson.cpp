// A small recursive-descent JSON reader for the simulator's output and logs.
#include "SimJson.h"

#include <cstdlib>

namespace hdktest {

// Holds a reference to the text and a read position; each method consumes from m_pos and returns
// false on a syntax error, leaving m_pos where parsing stopped.
class SimJsonParser
{
public:
    explicit SimJsonParser(const std::string& text) : m_text(text) {}

    // Dispatches on the first non-blank character; anything that is not an object, array, string
    // or keyword is tried as a number, and "null" leaves out untouched, so it stays Null.
    bool Value(SimJson& out)
    {
        Blank();
        if (m_pos >= m_text.size())
            return false;
        char c = m_text[m_pos];
        if (c == '{')
            return ObjectValue(out);
        if (c == '[')
            return ArrayValue(out);
        if (c == '"') {
            out.m_type = SimJson::String;
            return StringValue(out.m_string);
        }
        if (Word("true")) {
            out.m_type = SimJson::Bool;
            out.m_bool = true;
            return true;
        }
        // No store of m_bool is needed, since every caller passes a freshly made SimJson whose
        // m_bool is already false.
        if (Word("false")) {
            out.m_type = SimJson::Bool;
            return true;
        }
        if (Word("null"))
            return true;
        return NumberValue(out);
    }

    // Parse requires exactly one value with only whitespace after it, so a text such as "1 2" is
    // rejected.
    bool AtEnd()
    {
        Blank();
        return m_pos == m_text.size();
    }

private:
    const std::string& m_text;
    size_t m_pos = 0;

    void Blank()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' ||
                                         m_text[m_pos] == '\r' || m_text[m_pos] == '\t'))
            ++m_pos;
    }

    bool Word(const char* w)
    {
        std::string s(w);
        // A comparison running past the end of the text compares fewer characters and so fails,
        // which keeps "tru" at the end of the text from matching.
        if (m_text.compare(m_pos, s.size(), s) != 0)
            return false;
        m_pos += s.size();
        return true;
    }

    bool NumberValue(SimJson& out)
    {
        const char* start = m_text.c_str() + m_pos;
        char* end = nullptr;
        // strtod reads from the current position into the rest of the text, so "1e3" gives 1000;
        // consuming nothing means no value was there.
        double v = std::strtod(start, &end);
        if (end == start)
            return false;
        m_pos += static_cast<size_t>(end - start);
        out.m_type = SimJson::Number;
        out.m_number = v;
        return true;
    }

    // Encodes one code point as one to four UTF-8 bytes by its size; for example 0xE9 becomes 0xC3
    // 0xA9.
    static void AppendUtf8(std::string& s, unsigned cp)
    {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool Hex4(unsigned& cp)
    {
        // Four characters must remain; they are then read by strtoul as base 16.
        if (m_pos + 4 > m_text.size())
            return false;
        cp = static_cast<unsigned>(std::strtoul(m_text.substr(m_pos, 4).c_str(), nullptr, 16));
        m_pos += 4;
        return true;
    }

    bool StringValue(std::string& out)
    {
        // Called with m_pos on the opening quote; on success m_pos ends just past the closing
        // quote.
        ++m_pos; // opening quote
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos++];
            if (c == '"')
                return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size())
                return false;
            char e = m_text[m_pos++];
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u': {
                unsigned cp = 0;
                if (!Hex4(cp))
                    return false;
                if (cp >= 0xD800 && cp < 0xDC00 && m_text.compare(m_pos, 2, "\\u") == 0) {
                    m_pos += 2;
                    unsigned low = 0;
                    if (!Hex4(low))
                        return false;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(out, cp);
                break;
            }
            default:
                // Any other escaped character stands for itself, which covers the escaped quote,
                // backslash and slash.
                out += e;
                break;
            }
        }
        return false;
    }

    bool ArrayValue(SimJson& out)
    {
        out.m_type = SimJson::Array;
        ++m_pos;
        Blank();
        // An empty array is handled here because the loop below requires a value after '[' and
        // after each ','.
        if (m_pos < m_text.size() && m_text[m_pos] == ']') {
            ++m_pos;
            return true;
        }
        while (true) {
            SimJson item;
            if (!Value(item))
                return false;
            out.m_array.push_back(std::move(item));
            Blank();
            if (m_pos >= m_text.size())
                return false;
            char c = m_text[m_pos++];
            if (c == ']')
                return true;
            if (c != ',')
                return false;
        }
    }

    bool ObjectValue(SimJson& out)
    {
        out.m_type = SimJson::Object;
        ++m_pos;
        Blank();
        if (m_pos < m_text.size() && m_text[m_pos] == '}') {
            ++m_pos;
            return true;
        }
        while (true) {
            Blank();
            std::string key;
            // Keys must be strings; when a key repeats, the assignment below keeps the last value.
            if (m_pos >= m_text.size() || m_text[m_pos] != '"' || !StringValue(key))
                return false;
            Blank();
            if (m_pos >= m_text.size() || m_text[m_pos++] != ':')
                return false;
            SimJson value;
            if (!Value(value))
                return false;
            // m_object is a std::map, so members are kept in key order, not in the order of the
            // text.
            out.m_object[key] = std::move(value);
            Blank();
            if (m_pos >= m_text.size())
                return false;
            char c = m_text[m_pos++];
            if (c == '}')
                return true;
            if (c != ',')
                return false;
        }
    }
};

SimJson SimJson::Parse(const std::string& text, bool* ok)
{
    SimJson value;
    SimJsonParser parser(text);
    // On failure the partly filled value is dropped and a Null returned in its place.
    bool good = parser.Value(value) && parser.AtEnd();
    if (ok)
        *ok = good;
    return good ? value : SimJson();
}

// One static Null is returned by reference for every missing member or index, so lookups chain:
// j["a"]["b"][0] yields Null rather than failing.
static const SimJson& NullValue()
{
    static const SimJson null;
    return null;
}

const SimJson& SimJson::operator[](const std::string& key) const
{
    auto it = m_object.find(key);
    // On a value that is not an object m_object is empty, so the lookup also gives the shared
    // Null.
    return it == m_object.end() ? NullValue() : it->second;
}

const SimJson& SimJson::operator[](size_t index) const
{
    return index < m_array.size() ? m_array[index] : NullValue();
}

bool SimJson::Has(const std::string& key) const
{
    return m_object.count(key) != 0;
}

size_t SimJson::Size() const
{
    return m_type == Array ? m_array.size() : m_type == Object ? m_object.size() : 0;
}

std::string SimJson::Str() const
{
    switch (m_type) {
    case String:
        return m_string;
    case Bool:
        return m_bool ? "true" : "false";
    case Number: {
        // Whole numbers print without a fraction, so 3.0 gives "3"; 2.5 goes through
        // std::to_string and gives "2.500000".
        if (m_number == static_cast<double>(static_cast<long long>(m_number)))
            return std::to_string(static_cast<long long>(m_number));
        return std::to_string(m_number);
    }
    default:
        return "";
    }
}

long long SimJson::Int() const
{
    if (m_type == Number)
        return static_cast<long long>(m_number);
    if (m_type == String)
        return std::strtoll(m_string.c_str(), nullptr, 10);
    if (m_type == Bool)
        return m_bool ? 1 : 0;
    return 0;
}

bool SimJson::Truthy() const
{
    return (m_type == Bool && m_bool) || (m_type == Number && m_number != 0) ||
           (m_type == String && !m_string.empty());
}

std::string SimJson::Item(const std::string& key) const
{
    // Expects "items" to be an array of [key, value] pairs; the first pair whose key matches wins,
    // and a missing list or a short pair falls through the Null lookups to "".
    for (const SimJson& pair : (*this)["items"].Elements())
        if (pair[size_t(0)].Str() == key)
            return pair[size_t(1)].Str();
    return "";
}

} // namespace hdktest
