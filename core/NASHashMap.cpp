// The controller's device map.
#include "NASHashMap.h"

NAS& NASHashMap::Store(const wxString& key, const NAS& record)
{
    auto found = m_records.find(key);
    if (found == m_records.end()) {
        // A new key gets a default record that is then assigned, so the copy rules apply on first
        // store too; unordered_map nodes never move on rehash, so the saved pointer stays valid.
        found = m_records.emplace(key, NAS()).first;
        m_order.push_back(&found->second);
    }
    found->second = record;
    return found->second;
}

NAS* NASHashMap::Find(const wxString& key)
{
    auto found = m_records.find(key);
    return found == m_records.end() ? nullptr : &found->second;
}

const NAS* NASHashMap::Find(const wxString& key) const
{
    auto found = m_records.find(key);
    return found == m_records.end() ? nullptr : &found->second;
}

wxString NASHashMap::KeyOf(const NAS* record) const
{
    // Compares addresses, one entry at a time.
    for (const auto& entry : m_records)
        if (&entry.second == record)
            return entry.first;
    return wxString();
}
