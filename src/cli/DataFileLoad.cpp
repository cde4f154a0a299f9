#include "cli/DataFileLoad.h"

#include "analysis/DataSet.h"
#include "cli/CommandLine.h"
#include "cli/ConsoleSession.h"
#include "datafiles/DataFile.h"
#include "datafiles/DataFileOpen.h"

bool LoadDataFile(ConsoleSession& session, const std::string& path)
{
    if (path.empty())
        throw UsageError("the data file name is empty");   // the Open command would ignore it
    ConsoleCaptureHost& host = session.Host();
    DataFile& file = DataFile::Instance();
    host.Forget(UM_FILE_LOADED);
    if (!OpenDataFile(path, 0, host, [] { DataSet::Instance().Clear(); }, file))
        return false;
    host.WaitFor(UM_FILE_LOADED, [&file] { file.RequestAbort(); });
    return FinishOpen(host, file);
}
