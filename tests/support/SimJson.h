// A small JSON value for tests: reads what the device simulator prints and logs.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hdktest {

class SimJson
{
public:
    enum Type { Null, Bool, Number, String, Array, Object };

    SimJson() = default;

    // Parses one JSON text; returns a Null value (and ok false) on a syntax error.
    static SimJson Parse(const std::string& text, bool* ok = nullptr);

    Type GetType() const { return m_type; }
    bool IsNull() const { return m_type == Null; }

    // Member of an object, or a shared Null value when absent or not an object.
    const SimJson& operator[](const std::string& key) const;
    // Element of an array, or Null when out of range.
    const SimJson& operator[](size_t index) const;
    bool Has(const std::string& key) const;
    size_t Size() const; // elements of an array or members of an object

    std::string Str() const; // a string's text; a number or bool as text; "" otherwise
    long long Int() const;   // a number (or a numeric string) as integer; 0 otherwise
    bool Truthy() const;     // true, a non-zero number or a non-empty string
    const std::map<std::string, SimJson>& Members() const { return m_object; }
    const std::vector<SimJson>& Elements() const { return m_array; }

    // For a log entry: the value of text item `key` in its "items" list ("" when absent).
    std::string Item(const std::string& key) const;

private:
    Type m_type = Null;
    bool m_bool = false;
    double m_number = 0;
    std::string m_string;
    std::vector<SimJson> m_array;
    std::map<std::string, SimJson> m_object;

    friend class SimJsonParser;
};

} // namespace hdktest
