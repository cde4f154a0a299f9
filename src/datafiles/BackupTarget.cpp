#include "datafiles/BackupTarget.h"

#include <atomic>

#include "datafiles/DataFile.h"

namespace {
std::atomic<BackupTarget*> installed{nullptr};
}

void BackupTarget::BackupSamples(const double* x, const double* y, std::size_t n, bool notSlope)
{
    for (std::size_t i = 0; i < n; ++i)
        BackupSample(x[i], y[i], 0, notSlope);
}

BackupTarget* BackupTarget::Current()
{
    BackupTarget* target = installed.load();
    return target ? target : &DataFile::Instance();
}

void BackupTarget::SetCurrent(BackupTarget* target)
{
    installed.store(target);
}
