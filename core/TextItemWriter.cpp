// TextItemWriter: builds the TAB-separated "key:value" text of a request and refuses values that would break it.
#include "TextItemWriter.h"

#include "InetAddress.h"
#include "WireText.h"

TextItemWriter::TextItemWriter(bool tabBeforeEveryItem) : m_tabBeforeEveryItem(tabBeforeEveryItem)
{}

void TextItemWriter::Append(const char* key, const std::string& value)
{
    // A TAB would start a new item on the device's side and a NUL would end the text there.
    if (value.find('\t') != std::string::npos || value.find('\0') != std::string::npos)
        m_ok = false;
    if (m_tabBeforeEveryItem || !m_first)
        m_text += '\t';
    m_first = false;
    m_text += key;
    m_text += ':';
    m_text += value;
}

void TextItemWriter::AddText(const char* key, const wxString& value)
{
    Append(key, ToWire(value));
}

void TextItemWriter::AddWire(const char* key, const std::string& value)
{
    Append(key, value);
}

void TextItemWriter::AddFlag(const char* key, unsigned char flag)
{
    Append(key, flag ? "1" : "0");
}

void TextItemWriter::AddNumber(const char* key, long value)
{
    Append(key, std::to_string(value));
}

void TextItemWriter::AddDecimalAddress(const char* key, const wxString& dottedQuad)
{
    Append(key, std::to_string(AddressToDecimal(InetAddr(dottedQuad))));
}

void TextItemWriter::AddSplitMAC(const char* key, const MACBytes& b)
{
    unsigned long high = (unsigned long)b[0] << 16 | (unsigned long)b[1] << 8 | b[2];
    unsigned long low = (unsigned long)b[3] << 16 | (unsigned long)b[4] << 8 | b[5];
    Append(key, std::to_string(high) + "@" + std::to_string(low));
}

void TextItemWriter::AddList(const char* key, const wxArrayString& items)
{
    std::string value;
    for (const wxString& item : items) {
        std::string wire = ToWire(item);
        if (wire.find(';') != std::string::npos)
            m_ok = false; // it would split into two items on the device's side
        value += wire;
        value += ';';
    }
    Append(key, value);
}
