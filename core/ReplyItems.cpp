// Reply item tables: each reply kind lists its keys with the action and the record field they fill; one parser runs them.
#include "ReplyItems.h"

#include "InetAddress.h"
#include "WireText.h"

namespace {
// The same six blanks as the C locale's isspace, without depending on the locale.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads the number as ParseItemInteger describes it; true when the whole value is that
// number: blanks, an optional sign, digits, blanks.
bool ReadItemInteger(const std::string& value, int32_t& number)
{
    size_t pos = 0;
    while (pos < value.size() && IsBlank(value[pos]))
        ++pos;
    bool negative = false;
    if (pos < value.size() && (value[pos] == '+' || value[pos] == '-'))
        negative = value[pos++] == '-';
    // The limit is one larger for a negative sign so that "-2147483648" still fits; "-2147483649"
    // saturates to the same value, which equals RESULT_UNREADABLE.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t magnitude = 0;
    const size_t digits = pos;
    while (pos < value.size() && value[pos] >= '0' && value[pos] <= '9') {
        magnitude = magnitude * 10 + (value[pos] - '0');
        if (magnitude > limit)
            magnitude = limit; // saturate; stays small enough never to overflow
        ++pos;
    }
    // number is written even when the text is rejected, so ParseItemInteger returns 12 for "12abc"
    // and 0 for an empty value.
    number = static_cast<int32_t>(negative ? -magnitude : magnitude);
    const bool anyDigit = pos > digits;
    while (pos < value.size() && IsBlank(value[pos]))
        ++pos;
    // Accepts " 12 " but not "12abc", "+" or an empty text.
    return anyDigit && pos == value.size();
}

template <typename T>
T* FieldOf(NAS& record, const ItemField& field)
{
    // Yields null when the row's variant holds a member of another type or a null member, so a
    // mismatched row writes nothing.
    T NAS::*const* member = std::get_if<T NAS::*>(&field);
    return member && *member ? &(record.**member) : nullptr;
}

// Uses ParseItemList, so only ';'-terminated items reach the list, each converted from wire text.
wxArrayString WireList(const std::string& value)
{
    wxArrayString list;
    for (const std::string& item : ParseItemList(value))
        list.Add(FromWire(item));
    return list;
}

void ApplyItem(const ReplyItem& row, const std::string& value, NAS& record)
{
    switch (row.action) {
    case ItemAction::Text:
        if (wxString* text = FieldOf<wxString>(record, row.field))
            *text = FromWire(value);
        break;
    case ItemAction::Key:
        record.SetKey(value);
        break;
    case ItemAction::Flag:
        if (unsigned char* flag = FieldOf<unsigned char>(record, row.field))
            *flag = ParseItemInteger(value) != 0 ? 1 : 0;
        break;
    case ItemAction::Byte:
        // Keeps the low byte of the two's-complement value: "300" gives 44 and "-1" gives 255.
        if (unsigned char* byte = FieldOf<unsigned char>(record, row.field))
            *byte =
                static_cast<unsigned char>(static_cast<uint32_t>(ParseItemInteger(value)) & 0xFF);
        break;
    case ItemAction::Integer:
        if (int32_t* number = FieldOf<int32_t>(record, row.field))
            *number = ParseItemInteger(value);
        break;
    case ItemAction::Result:
        if (int32_t* field = FieldOf<int32_t>(record, row.field)) {
            int32_t number = 0;
            // Only a value that is wholly a number replaces the field, so a malformed result
            // leaves the field as it was, such as a pending value.
            if (ReadItemInteger(value, number))
                *field = number;
        }
        break;
    case ItemAction::Port:
        // Keeps the low 16 bits: "65537" gives 1.
        if (uint16_t* port = FieldOf<uint16_t>(record, row.field))
            *port = static_cast<uint16_t>(static_cast<uint32_t>(ParseItemInteger(value)) & 0xFFFF);
        break;
    case ItemAction::YesFlag:
        // Exact, case-sensitive match; "yes" or "Y" clears the flag.
        if (unsigned char* flag = FieldOf<unsigned char>(record, row.field))
            *flag = value == "Yes" ? 1 : 0;
        break;
    case ItemAction::YFlag:
        if (unsigned char* flag = FieldOf<unsigned char>(record, row.field))
            *flag = value == "Y" ? 1 : 0;
        break;
    case ItemAction::Address:
        if (wxString* text = FieldOf<wxString>(record, row.field))
            *text = InetNtoa(DecimalToAddress(ParseItemUnsigned(value)));
        break;
    case ItemAction::SplitMAC:
        if (MACBytes* bytes = FieldOf<MACBytes>(record, row.field))
            *bytes = ParseSplitMAC(value);
        break;
    case ItemAction::ListAppend:
        if (wxArrayString* list = FieldOf<wxArrayString>(record, row.field))
            for (const wxString& item : WireList(value))
                list->Add(item);
        break;
    case ItemAction::ListReplace:
        if (wxArrayString* list = FieldOf<wxArrayString>(record, row.field)) {
            wxArrayString items = WireList(value);
            // An empty list, from a value without any ';', keeps the old list.
            if (!items.IsEmpty())
                *list = items;
        }
        break;
    case ItemAction::Ignore:
        break;
    }
}
} // namespace

void ForEachItem(const unsigned char* text, size_t count,
                 const std::function<void(const std::string& key, const std::string& value)>& visit)
{
    if (!text)
        return;
    const char* chars = reinterpret_cast<const char*>(text);
    size_t end = 0;
    // The text ends at the first zero byte or at count, whichever comes first.
    while (end < count && chars[end] != '\0')
        ++end;

    size_t pos = 0;
    while (true) {
        // Runs of tabs and leading or trailing tabs yield no empty items.
        while (pos < end && chars[pos] == '\t')
            ++pos;
        if (pos >= end)
            break;
        size_t itemEnd = pos;
        while (itemEnd < end && chars[itemEnd] != '\t')
            ++itemEnd;
        std::string item(chars + pos, itemEnd - pos);
        size_t colon = item.find(':');
        if (colon == std::string::npos)
            visit(item, item);
        else
            visit(item.substr(0, colon), item.substr(colon + 1));
        pos = itemEnd;
    }
}

const ReplyItemTable& DeviceReplyItems()
{
    // Built once on first call; these are the rows shared by the device replies.
    static const ReplyItemTable items = {
        {"DEV_ID", ItemAction::Text, &NAS::m_firmwareVersion},
        {"MOD_ID", ItemAction::Text, &NAS::m_modelID},
        {"URL", ItemAction::Text, &NAS::m_url},
        {"KEY", ItemAction::Key, {}},
        {"ERROR", ItemAction::Text, &NAS::m_task},
        {"IP_2", ItemAction::Address, &NAS::m_ip2},
        {"MAC_2", ItemAction::SplitMAC, &NAS::m_mac2},
        {"DHCP_2", ItemAction::Flag, &NAS::m_dhcp2},
        {"Mask_2", ItemAction::Address, &NAS::m_mask2},
        {"Gateway_2", ItemAction::Address, &NAS::m_gateway2},
        {"DeviceNum", ItemAction::Byte, &NAS::m_deviceNum},
        {"WebGUIPort", ItemAction::Text, &NAS::m_webPort},
        {"DualPortMode", ItemAction::Byte, &NAS::m_dualPortMode},
        {"PPPoE_Enable", ItemAction::Flag, &NAS::m_pppoeEnable},
        {"PPPoE_IP", ItemAction::Address, &NAS::m_pppoeIP},
        {"PPPoE_MASK", ItemAction::Address, &NAS::m_pppoeMask},
        {"PPPoE_DNS", ItemAction::Address, &NAS::m_pppoeDNS},
        {"PPPoE_UserID", ItemAction::Text, &NAS::m_pppoeUser},
        {"PPPoE_PassWd", ItemAction::Text, &NAS::m_pppoePassword},
        {"NAS_ID", ItemAction::SplitMAC, &NAS::m_nasID},
    };
    return items;
}

ReplyItemTable JoinItems(const ReplyItemTable& shared, std::initializer_list<ReplyItem> own)
{
    ReplyItemTable table = shared;
    // Own rows come after the shared ones, and the parser applies the first row whose key matches,
    // so an own row cannot override a shared key.
    table.insert(table.end(), own);
    return table;
}

void ParseReplyItems(const unsigned char* text, size_t count, const ReplyItemTable& table,
                     NAS& record)
{
    ForEachItem(text, count, [&](const std::string& key, const std::string& value) {
        for (const ReplyItem& row : table) {
            // Keys match exactly and case-sensitively; a key in no row is skipped.
            if (key == row.key) {
                ApplyItem(row, value, record);
                break;
            }
        }
    });
}

int32_t ParseItemInteger(const std::string& value)
{
    // Never fails: text that is not wholly a number still yields its leading number, or 0.
    int32_t number = 0;
    ReadItemInteger(value, number);
    return number;
}

uint32_t ParseItemUnsigned(const std::string& value)
{
    size_t pos = 0;
    while (pos < value.size() && IsBlank(value[pos]))
        ++pos;
    uint64_t number = 0;
    // No sign is read, so "-5" yields 0; reading stops at the first non-digit and saturates at
    // 0xFFFFFFFF.
    while (pos < value.size() && value[pos] >= '0' && value[pos] <= '9') {
        number = number * 10 + static_cast<uint64_t>(value[pos] - '0');
        if (number > 0xFFFFFFFFull)
            number = 0xFFFFFFFFull;
        ++pos;
    }
    return static_cast<uint32_t>(number);
}

MACBytes ParseSplitMAC(const std::string& value)
{
    // Without '@' both halves are the whole value, so the two three-byte halves repeat.
    size_t at = value.find('@');
    std::string first = at == std::string::npos ? value : value.substr(0, at);
    std::string second = at == std::string::npos ? value : value.substr(at + 1);
    uint32_t high = static_cast<uint32_t>(ParseItemInteger(first));
    uint32_t low = static_cast<uint32_t>(ParseItemInteger(second));
    // Each half keeps its low three bytes, high first: "1193046@11259375" is 0x123456 and
    // 0xABCDEF, giving 12:34:56:ab:cd:ef.
    return MACBytes{
        static_cast<unsigned char>((high >> 16) & 0xFF),
        static_cast<unsigned char>((high >> 8) & 0xFF),
        static_cast<unsigned char>(high & 0xFF),
        static_cast<unsigned char>((low >> 16) & 0xFF),
        static_cast<unsigned char>((low >> 8) & 0xFF),
        static_cast<unsigned char>(low & 0xFF),
    };
}

std::vector<std::string> ParseItemList(const std::string& value)
{
    std::vector<std::string> items;
    size_t start = 0;
    size_t semicolon;
    // Each item must end with ';': "a;b;" gives a and b, "a;b" gives only a, and an empty value
    // gives none.
    while ((semicolon = value.find(';', start)) != std::string::npos) {
        items.push_back(value.substr(start, semicolon - start));
        start = semicolon + 1;
    }
    return items;
}
