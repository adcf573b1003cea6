// The upload worker: takes jobs one at a time until it is stopped.
#pragma once

#include <wx/thread.h>

class xFerryUploader;

class xFerryFTPThread : public wxThread
{
public:
    explicit xFerryFTPThread(xFerryUploader* uploader);
    ~xFerryFTPThread() override;

protected:
    ExitCode Entry() override;

private:
    xFerryUploader* m_uploader;
};
