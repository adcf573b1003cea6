/*
 * Starts xdg-open without waiting and reports its failure through a callback. OpenWithDesktop
 * passes wxExecute an argument vector and an OpenerProcess that owns onFailure. The toolkit later
 * calls OnTerminate with the exit status, which runs onFailure on a nonzero status and then
 * deletes the process object.
 */
#include "FileManager.h"

#include <wx/process.h>
#include <wx/utils.h>

namespace {

// Reports how the opener ended, then goes: the toolkit hands it the exit status.
class OpenerProcess : public wxProcess
{
public:
    explicit OpenerProcess(std::function<void()> onFailure) : m_onFailure(std::move(onFailure)) {}

    void OnTerminate(int, int status) override
    {
        if (status != 0 && m_onFailure)
            m_onFailure();
        delete this;
    }

private:
    std::function<void()> m_onFailure;
};

} // namespace

bool OpenWithDesktop(const wxString& uri, std::function<void()> onFailure)
{
    const wxString program = "xdg-open";
    const wchar_t* argv[] = {program.wc_str(), uri.wc_str(), nullptr};
    auto* process = new OpenerProcess(onFailure);
    // A pid above zero means xdg-open started, and OnTerminate frees the process later; otherwise
    // it is freed here and onFailure runs at once.
    if (wxExecute(argv, wxEXEC_ASYNC, process) > 0)
        return true;
    delete process;
    if (onFailure)
        onFailure();
    return false;
}
