// Reply item tables: each reply kind lists its keys with the action and the record field they fill; one parser runs them.
#pragma once

#include "NAS.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

enum class ItemAction {
    Text,        // the value as text
    Key,         // the value as text, through NAS::SetKey (prints the key trace)
    Flag,        // decimal number, non-zero sets
    Byte,        // decimal number, low 8 bits
    Integer,     // decimal number, signed 32 bits
    Result,      // decimal number, signed 32 bits; any other text leaves the field as it was
    Port,        // decimal number, low 16 bits
    YesFlag,     // set when the value is exactly "Yes"
    YFlag,       // set when the value is exactly "Y"
    Address,     // unsigned decimal form of an IPv4 address, stored as dotted-quad text
    SplitMAC,    // two 24-bit decimal numbers joined by '@'
    ListAppend,  // items ending with ';', appended one by one
    ListReplace, // items ending with ';', replacing the list when there is at least one
    Ignore       // recognised, no effect
};

typedef std::variant<std::monostate, wxString NAS::*, unsigned char NAS::*, int32_t NAS::*,
                     uint16_t NAS::*, MACBytes NAS::*, wxArrayString NAS::*>
    ItemField;

struct ReplyItem
{
    const char* key;
    ItemAction action;
    ItemField field;
};

typedef std::vector<ReplyItem> ReplyItemTable;

// The items of every reply that describes the whole device (Discover, Configuration and
// WIZ_Config replies); each of those kinds adds its own rows with JoinItems.
const ReplyItemTable& DeviceReplyItems();
ReplyItemTable JoinItems(const ReplyItemTable& shared, std::initializer_list<ReplyItem> own);

// Splits a text area into items (key and value as 8-bit text) and calls back for each, in order:
// the text ends at the first zero byte, items are separated by runs of TABs, the key is
// the text before the first colon (the whole item when there is none).
void ForEachItem(
    const unsigned char* text, size_t count,
    const std::function<void(const std::string& key, const std::string& value)>& visit);

// Runs the table over a text area: the first row whose key equals the item's key exactly
// takes its action on the record; items with other keys are skipped.
void ParseReplyItems(const unsigned char* text, size_t count, const ReplyItemTable& table,
                     NAS& record);

// Decimal numbers of items: blanks skipped, an optional sign, digits up to the first other
// character, no digits give 0. Values beyond the signed 32-bit range saturate at its ends,
// the same on every platform.
int32_t ParseItemInteger(const std::string& value);
// Unsigned form of addresses: blanks skipped, digits only, saturating at 4294967295.
uint32_t ParseItemUnsigned(const std::string& value);
MACBytes ParseSplitMAC(const std::string& value);
// Every item ends with ';'; the text after the last ';' is dropped.
std::vector<std::string> ParseItemList(const std::string& value);
