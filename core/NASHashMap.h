// The controller's device map: key text to device record, in the order devices first answered.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include <wx/string.h>

#include "NAS.h"

// Records live in map nodes, so a record keeps its address for as long as the map lives
// (the selected record and the network picture's slots point into it). Entries are added
// or overwritten, never removed.
class NASHashMap
{
public:
    NASHashMap() : m_records(101) {}

    // Stores the record under the key: a new key gets a fresh record assigned from it, a
    // known key has its record overwritten by assignment (the record's own copy rules hold).
    NAS& Store(const wxString& key, const NAS& record);

    NAS* Find(const wxString& key);
    const NAS* Find(const wxString& key) const;
    // The key the record is held under; empty when it is no record of this map.
    wxString KeyOf(const NAS* record) const;

    size_t size() const { return m_order.size(); }
    bool empty() const { return m_order.empty(); }

    // The records in the order their keys were first stored.
    NAS& At(size_t index) { return *m_order[index]; }
    const NAS& At(size_t index) const { return *m_order[index]; }
    std::vector<NAS*>::const_iterator begin() const { return m_order.begin(); }
    std::vector<NAS*>::const_iterator end() const { return m_order.end(); }

private:
    std::unordered_map<wxString, NAS> m_records;
    std::vector<NAS*> m_order;
};
