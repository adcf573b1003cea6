// Drive letters kept in memory in place of the desktop's for as long as the holder lives.
#pragma once

#include <memory>

#include "MemoryNetworkDrives.h"

class FakeDrives
{
public:
    FakeDrives() { Reset(); }
    // The drives that were in place before come back.
    ~FakeDrives();
    FakeDrives(const FakeDrives&) = delete;
    FakeDrives& operator=(const FakeDrives&) = delete;

    // A fresh set of letters, with nothing set up, in place of the current one.
    MemoryNetworkDrives& Reset();

    MemoryNetworkDrives* operator->() const { return m_drives; }
    MemoryNetworkDrives& operator*() const { return *m_drives; }

private:
    MemoryNetworkDrives* m_drives = nullptr;
    std::unique_ptr<NetworkDrives> m_previous;
    bool m_replaced = false;
};
