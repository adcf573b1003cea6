// The volume layouts a device's disks allow, with slot sizes and capacities.
#include "DiskLayout.h"

#include "NAS.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace {
// 1024 × 1024: the sizes are in KB and are shown in GB.
const double KB_PER_GB = 1048576.0;
const wxString RAID_TYPES[4] = {"Individual JBOD", "JBOD", "RAID0", "RAID1"};
} // namespace

double LeadingNumber(const wxString& text)
{
    std::istringstream in(std::string(text.ToAscii()));
    // The classic locale keeps '.' as the decimal point where the user's locale uses ','. Reading
    // stops at the first character that cannot continue the number, so "976762584 KB" gives
    // 976762584.
    in.imbue(std::locale::classic());
    double value = 0;
    if (!(in >> value))
        return 0;
    return value;
}

wxString FormatGB(double kilobytes)
{
    // For example, 976762584 KB gives "931.51".
    return wxString::Format("%.2lf", kilobytes / KB_PER_GB);
}

void DiskLayout::Load(const NAS& device)
{
    m_diskCount = device.m_hdAmount;
    m_disk1Text = device.GetDisk1Size();
    m_disk1KB = LeadingNumber(m_disk1Text);
    m_disk2KB = LeadingNumber(device.GetDisk2Size());
}

double DiskLayout::GetCapacityKB(int layout) const
{
    const double smaller = std::min(m_disk1KB, m_disk2KB);
    switch (layout) {
    case LAYOUT_RAID0:
        // With disks of 500 and 300 KB, RAID0 gives 600, RAID1 300, and Individual or JBOD 800.
        return 2 * smaller;
    case LAYOUT_RAID1:
        return smaller;
    default:
        return m_disk1KB + m_disk2KB;
    }
}

wxString DiskLayout::GetDiskValue(int layout) const
{
    if (layout != LAYOUT_INDIVIDUAL || m_diskCount > 1)
        return "disk1 disk2";
    // With one disk, the slot whose size text is exactly "0" is taken as empty; any other text
    // picks disk1.
    return m_disk1Text == "0" ? "disk2" : "disk1";
}

wxString DiskLayout::GetRAIDType(int layout)
{
    // A layout outside 0 to 3 gives an empty RAIDTYPE.
    return layout >= 0 && layout < 4 ? RAID_TYPES[layout] : wxString();
}

void DiskLayout::WriteTo(NAS& pending, int layout) const
{
    pending.SetVolDevNode("/dev/md0");
    pending.SetVolDisk(GetDiskValue(layout));
    pending.SetVolInterface("Internal");
    pending.SetVolFSType("XFS");
    pending.SetVolRAIDType(GetRAIDType(layout));
}
