// A stop flag with an eventfd beside it.
#include "StopSignal.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

StopSignal::StopSignal() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

StopSignal::~StopSignal()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void StopSignal::Set()
{
    m_set = true;
    const std::uint64_t one = 1;
    if (m_fd >= 0 && ::write(m_fd, &one, sizeof(one)) < 0)
        return; // the counter is full: it is readable already
}

void StopSignal::Clear()
{
    std::uint64_t drained = 0;
    if (m_fd >= 0 && ::read(m_fd, &drained, sizeof(drained)) < 0)
        drained = 0; // nothing was pending
    m_set = false;
}
