// Putting memory-kept drive letters in place of the desktop's, and taking them away.
#include "FakeDrives.h"

FakeDrives::~FakeDrives()
{
    NetworkDrives::Install(std::move(m_previous));
}

MemoryNetworkDrives& FakeDrives::Reset()
{
    auto drives = std::make_unique<MemoryNetworkDrives>();
    m_drives = drives.get();
    std::unique_ptr<NetworkDrives> replaced = NetworkDrives::Install(std::move(drives));
    // Only the first one replaced is the real one; later ones were ours.
    if (!m_replaced) {
        m_previous = std::move(replaced);
        m_replaced = true;
    }
    return *m_drives;
}
