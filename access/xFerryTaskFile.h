// The task file "FerryTask.conf": the unfinished upload jobs, kept across a restart.
#pragma once

#include <atomic>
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
        // The keys of the last job's login, made once for the jobs that share it.
        std::shared_ptr<const xFerryLogin> m_login;
        std::string m_accountKeys, m_addressKeys;
    };

    explicit xFerryTaskFile(const wxString& path);

    const wxString& GetPath() const { return m_path; }

    // A new file written piece by piece beside the task file, which replaces it by a
    // rename only when committed, so a reader, a crash or a kill sees the old or the
    // new file, never a part; the file is 0600. One never committed is removed.
    class Replacement
    {
    public:
        explicit Replacement(const xFerryTaskFile& file);
        ~Replacement();
        Replacement(const Replacement&) = delete;
        Replacement& operator=(const Replacement&) = delete;
        void Append(const std::string& bytes);
        // sync also flushes the data to the disk before the rename. False when any
        // step failed; the task file is then as it was.
        bool Commit(bool sync);

    private:
        std::string m_path, m_temp;
        int m_fd;
        bool m_ok;
    };

    // Replaces the file with text (through a Replacement).
    bool Write(const std::string& text, bool sync);

    // Bounds of what is read: a larger file, or a longer line, is not a task file.
    static constexpr size_t MAX_SIZE = 256 * 1024 * 1024;
    static constexpr size_t MAX_LINE = 64 * 1024;

    // Reads the saved jobs: each one queued again, its size taken from the disk now.
    // Every task group that names a file is a job, in the order of the group numbers,
    // whatever the count says. A missing or empty file gives none.
    // Only a regular file of at most MAX_SIZE is read; the name is never followed as a
    // symbolic link. A file that is something else, or holds anything that cannot be
    // understood, is kept aside under another name and logged before the next save
    // could replace it; what could be read of it is still returned.
    // A stop that becomes true makes it end early with no jobs (the program ends).
    std::vector<std::unique_ptr<xFerryFTPJob>> Load(const std::atomic<bool>* stop = nullptr);

    // The name the last Load kept the file aside under; empty when it did not.
    const wxString& GetKeptAside() const { return m_keptAside; }

private:
    // The file's bytes; false when there are none to parse (no file, or one kept aside).
    bool ReadBytes(std::string& bytes);
    void KeepAside(const std::string& bytes, bool moveFile, const char* why);

    wxString m_path;
    wxString m_keptAside;
};
