// Lowers the task file's size bound for one test, and puts it back however the test ends.
#pragma once

#include <cstddef>

#include "xFerryTaskFile.h"

namespace hdktest {

class TaskFileBound
{
public:
    explicit TaskFileBound(size_t bytes) : m_was(xFerryTaskFile::s_maxSize)
    {
        xFerryTaskFile::s_maxSize = bytes;
    }
    ~TaskFileBound() { xFerryTaskFile::s_maxSize = m_was; }
    TaskFileBound(const TaskFileBound&) = delete;
    TaskFileBound& operator=(const TaskFileBound&) = delete;

private:
    size_t m_was;
};

} // namespace hdktest
