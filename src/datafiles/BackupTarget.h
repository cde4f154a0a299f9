#pragma once
// The automatic backup of captured data, as the data set sees it. The data set calls
// these on the measuring thread: BeginBackup when a pass begins, BackupSample(s) for each
// accepted sample, EndBackup when the pass ends.

#include <cstddef>

class BackupTarget {
public:
    virtual ~BackupTarget() = default;
    virtual void BeginBackup() = 0;
    virtual void EndBackup() = 0;
    // The integer is not used; notSlope is the inverse of the sample's slope flag.
    virtual void BackupSample(double x, double y, int unused, bool notSlope) = 0;
    // n samples with one slope flag, as n BackupSample calls in order (this one makes them).
    virtual void BackupSamples(const double* x, const double* y, std::size_t n, bool notSlope);

    // The process-wide backup: the installed target, else the program's DataFile.
    static BackupTarget* Current();
    // Installs a target (null restores the DataFile).
    static void SetCurrent(BackupTarget* target);
};
