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
        // Without a text to build: for MaxSize alone.
        TaskWriter() : m_out(m_scratch) {}
        explicit TaskWriter(std::string& out) : m_out(out) {}
        void Add(const xFerryFTPJob& job);
        // A removed job's copy still to be deleted from its device: a "[Removed-n]" group
        // whose lines begin with OWN_MARK. After the jobs.
        void Add(const xFerryLeftover& leftover);
        void Finish();
        // Begins the lines an older reader does not know (a job's RootLength, the
        // "[Removed-n]" groups): to it they are comments, so it neither fails on them nor
        // keeps the file aside.
        static constexpr char OWN_MARK[] = ";hdk:";

        // The most bytes Add can write for the job, whatever its number and however far
        // its upload got; and the most that Finish writes. linesFit, when given, tells
        // whether every line written for the job, also for its copy once it is removed,
        // is short enough to be read back.
        size_t MaxSize(const xFerryFTPJob& job, bool* linesFit = nullptr);
        size_t MaxSize(const xFerryLeftover& leftover);
        static const size_t MAX_FINISH;

    private:
        // The keys that never change while the job is listed.
        void AddFixedKeys(std::string& out, const xFerryFTPJob& job);
        void AddLoginKeys(const std::shared_ptr<const xFerryLogin>& login);

        std::string m_scratch;
        std::string& m_out;
        int m_count = 0, m_leftoverCount = 0;
        // The keys of the last job's login, made once for the jobs that share it.
        std::shared_ptr<const xFerryLogin> m_login;
        std::string m_accountKeys, m_addressKeys;
    };

    explicit xFerryTaskFile(const wxString& path);

    const wxString& GetPath() const { return m_path; }

    // Replaces the file with text, as the list's saves do (OwnFile::Replacement).
    bool Write(const std::string& text);

    // Bounds of what is read: a larger file, or a longer line, is not a task file. The
    // job list takes no job that would make it write a larger file or a longer line
    // (tests lower the size).
    static size_t s_maxSize;
    static constexpr size_t MAX_LINE = 64 * 1024;

    // Reads the saved jobs: each one queued again, its size taken from the disk now.
    // Every task group that names a file is a job, in the order of the group numbers,
    // whatever the count says. A missing or empty file gives none.
    // Only a regular file of at most s_maxSize is read; the name is never followed as a
    // symbolic link, and the file is made readable by its owner only (it holds passwords).
    // A file that is something else, or holds anything that cannot be understood, is kept
    // aside under another name and logged; what could be read of it is still returned,
    // and written in its place at once, so the next start does not keep it aside again.
    // A stop that becomes true makes it end early with no jobs (the program ends).
    std::vector<std::unique_ptr<xFerryFTPJob>> Load(const std::atomic<bool>* stop = nullptr);

    // The name the last Load kept the file aside under; empty when it did not.
    const wxString& GetKeptAside() const { return m_keptAside; }
    // The removed jobs' copies the last Load found still to be deleted.
    std::vector<xFerryLeftover> TakeLeftovers() { return std::move(m_leftovers); }

private:
    // The file's bytes; false when there are none to parse (no file, or one kept aside).
    bool ReadBytes(std::string& bytes);
    void KeepAside(const std::string& bytes, bool moveFile, const char* why);

    wxString m_path;
    wxString m_keptAside;
    std::vector<xFerryLeftover> m_leftovers;
};
