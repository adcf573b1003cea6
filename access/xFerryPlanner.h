// Turns a drop of files and folders into upload jobs: the destination of every file
// by share or by kind, the folder structure of dropped folders and the music folders
// from tags. Works in steps, so a caller on the GUI thread can plan a drop of any size
// without holding up its event loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/string.h>

#include "xFerryFTPJob.h"
#include "xFerryLocalFolder.h"

class xFerryPlanner
{
public:
    // What every job of a drop carries: the importer login and the device's shares.
    struct Settings
    {
        wxString account;
        wxString password;
        wxString ip;
        int port = 21;
        wxArrayString shares; // the device's share list, "name,permission" each
    };

    // Where files of each kind go in automatic mode.
    struct Targets
    {
        wxString music, photo, video;
    };

    using TagReader =
        std::function<void(const wxString& path, wxString& performer, wxString& album)>;
    using Clock = std::function<wxDateTime()>;

    // shareMode: everything goes to share, dated, dropped folders with their structure;
    // otherwise each file goes where its kind says. tags may be empty (no tags read).
    xFerryPlanner(bool shareMode, const wxString& share, const wxArrayString& paths,
                  const Settings& settings, TagReader tags, Clock clock = Clock());

    // Plans up to maxFiles more files, appending their jobs to jobs; true while files remain.
    bool Step(size_t maxFiles, std::vector<std::unique_ptr<xFerryFTPJob>>& jobs);
    bool Done() const { return m_stack.empty() && m_nextPath >= m_paths.size(); }
    // The date of the last job made; invalid before the first.
    wxDateTime LastDate() const { return m_lastDate; }

    // One job for a file: destination = base "/" [date "/"] relative name.
    std::unique_ptr<xFerryFTPJob> MakeJob(const wxString& base, bool dated,
                                          const wxString& relative, const wxFileName& file);

    static wxString Destination(const wxString& base, bool dated, const wxString& date,
                                const wxString& relative, const wxString& fullName);
    static Targets AutoTargets(const wxArrayString& shares);
    // A tag as folders below the music folder: "/" separates levels; empty parts, "."
    // and ".." go, control characters go, characters a remote name cannot hold become
    // "_". Empty, or parts joined by "/" without a leading or trailing one.
    static wxString TagFolders(const wxString& tag);
    // The relative folder of a dropped folder's top: its own name and "/"; a trailing
    // separator in the dropped path does not count.
    static wxString TopFolder(const wxString& droppedDir);

private:
    struct Folder
    {
        xFerryLocalFolder open;         // held open while its entries are planned
        std::string path;               // native path of the folder
        wxString relative;              // its relative folder, ending in "/"
        std::vector<std::string> names; // its entries, sorted
        size_t next = 0;
    };

    void PlanPath(const wxString& path, std::vector<std::unique_ptr<xFerryFTPJob>>& jobs);
    void PlanAutomatic(const wxString& path, std::vector<std::unique_ptr<xFerryFTPJob>>& jobs);
    // A link found in a dropped folder, planned as the file it names when that is inside.
    void PlanLink(const std::string& path, const wxString& relative,
                  std::vector<std::unique_ptr<xFerryFTPJob>>& jobs);
    void EnterFolder(xFerryLocalFolder open, const std::string& path, const wxString& relative);
    // A job for the file local (found as file, whose name it goes by), of the given size;
    // rootLength as xFerryFTPJob::SetRootLength takes it.
    std::unique_ptr<xFerryFTPJob> NewJob(const wxString& base, bool dated, const wxString& relative,
                                         const wxFileName& file, const std::string& local,
                                         size_t rootLength, std::uint64_t size);
    wxDateTime Today() const;

    bool m_shareMode;
    wxString m_share;
    wxArrayString m_paths;
    size_t m_nextPath = 0;
    Settings m_settings;
    std::shared_ptr<const xFerryLogin> m_login; // shared by every job of the drop
    xFerryJobFolders m_folders;
    Targets m_targets;
    TagReader m_tags;
    Clock m_clock;
    std::vector<Folder> m_stack;
    std::string m_root;         // the dropped folder being walked, its links resolved
    size_t m_droppedLength = 0; // the length of its path as dropped
    wxDateTime m_lastDate;
};
