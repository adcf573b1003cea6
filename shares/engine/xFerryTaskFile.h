// The task file "FerryTask.conf": the unfinished upload jobs, kept across a restart.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

#include "xFerryFTPJob.h"

class xFerryTaskFile
{
public:
    // Builds the file's text in the toolkit's file-configuration form: one "[Task-n]"
    // group per job from 0 without gaps, then "[Info]" with "Task_Num".
    class TaskWriter
    {
    public:
        explicit TaskWriter(std::string& out) : m_out(out) {}
        void Add(const xFerryFTPJob& job);
        void Finish();

    private:
        std::string& m_out;
        int m_count = 0;
    };

    explicit xFerryTaskFile(const wxString& path);

    const wxString& GetPath() const { return m_path; }

    // Replaces the file with text through a temporary file and a rename, so a reader,
    // a crash or a kill sees the old or the new file, never a part; the file is 0600.
    // sync also flushes the data to the disk before the rename.
    bool Write(const std::string& text, bool sync);

    // Reads the saved jobs: each one queued again, its size taken from the disk now.
    // A missing or empty file gives none.
    std::vector<std::unique_ptr<xFerryFTPJob>> Load() const;

private:
    wxString m_path;
};
