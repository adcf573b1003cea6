// The volume layouts a device's disks allow, with slot sizes and capacities computed from the
// disk sizes themselves (never from rounded display texts).
#pragma once

#include <wx/string.h>

class NAS;

enum VolumeLayout { LAYOUT_INDIVIDUAL = 0, LAYOUT_JBOD = 1, LAYOUT_RAID0 = 2, LAYOUT_RAID1 = 3 };

// The value of a text's leading decimal number, read the same way in every locale; 0 when
// the text does not start with one.
double LeadingNumber(const wxString& text);

// Sizes in GB (KB / 1048576) with two decimals, as the volume page shows them.
wxString FormatGB(double kilobytes);

class DiskLayout
{
public:
    // Takes the disk count and the two slot sizes (KB texts) of a device record.
    void Load(const NAS& device);

    int GetDiskCount() const { return m_diskCount; }
    double GetDisk1KB() const { return m_disk1KB; }
    double GetDisk2KB() const { return m_disk2KB; }

    // The entries of the layout list: all four with more than one disk, else Individual only.
    // Entry i is layout i either way.
    int GetLayoutCount() const { return m_diskCount > 1 ? 4 : 1; }
    int GetDefaultLayout() const { return m_diskCount > 1 ? LAYOUT_RAID1 : LAYOUT_INDIVIDUAL; }

    // Capacity of a layout in KB: the sum for Individual and JBOD, twice the smaller disk for
    // RAID 0 (striping uses as much of each disk as the smaller one has), the smaller disk for RAID 1.
    double GetCapacityKB(int layout) const;

    // The DISK value of a layout: both disks, or for one disk the slot that holds it.
    wxString GetDiskValue(int layout) const;
    // The RAIDTYPE value of a layout.
    static wxString GetRAIDType(int layout);

    // Writes DEVNODE, DISK, INTERFACE, FSTYPE and RAIDTYPE of a layout into a record.
    void WriteTo(NAS& pending, int layout) const;

private:
    int m_diskCount = 0;
    double m_disk1KB = 0;
    double m_disk2KB = 0;
    wxString m_disk1Text;
};
