// TextItemWriter: builds the TAB-separated "key:value" text of a request and refuses values that would break it.
#pragma once

#include "ByteReader.h"

#include <string>

#include <wx/arrstr.h>
#include <wx/string.h>

class TextItemWriter
{
public:
    // tabBeforeEveryItem: the WIZ_Config form, where every group (so every item) begins with
    // a TAB; otherwise items are joined by one TAB with none before the first.
    explicit TextItemWriter(bool tabBeforeEveryItem = false);

    void AddText(const char* key, const wxString& value);
    // An 8-bit value already in wire form (a Base64 text).
    void AddWire(const char* key, const std::string& value);
    void AddFlag(const char* key, unsigned char flag);
    void AddNumber(const char* key, long value);
    // A dotted-quad text in decimal form (a malformed text goes as 255.255.255.255).
    void AddDecimalAddress(const char* key, const wxString& dottedQuad);
    void AddSplitMAC(const char* key, const MACBytes& bytes);
    // Every item followed by ';'.
    void AddList(const char* key, const wxArrayString& items);

    // False once a value held a TAB or NUL, or a list item a ';'.
    bool Ok() const { return m_ok; }
    const std::string& Text() const { return m_text; }

private:
    void Append(const char* key, const std::string& value);

    bool m_tabBeforeEveryItem;
    bool m_ok = true;
    bool m_first = true;
    std::string m_text;
};
