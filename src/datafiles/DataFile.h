#pragma once
// Moves data between the data set and the measurement data files: saving on a writer
// thread, loading on a reader thread, and the automatic backup of captured data.
//
// StartWrite/FinishWrite, StartRead/FinishRead and RequestAbort run on the user-interface
// thread; the sample loops run on a worker thread that reaches the frame only through
// the CaptureHost (progress, status texts, UM_FILE_SAVED / UM_FILE_LOADED). One transfer
// at a time.

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "datafiles/BackupTarget.h"
#include "platform/ReplacingFile.h"

class CaptureHost;
class DataSetPort;
class LineReader;
struct FileSettingsRecord;

class DataFile : public BackupTarget {
public:
    // Result codes of the transfers.
    static constexpr int kOk = 0;
    static constexpr int kInvalidFormat = -2;   // also: nothing read, or nothing to write
    static constexpr int kCannotOpen = -23;
    static constexpr int kWriteError = -28;

    // Progress is reported after every this many samples.
    static constexpr std::size_t kProgressInterval = 257;

    // dataSet null: the process-wide DataSetPort::Current() at the time of each call.
    explicit DataFile(DataSetPort* dataSet = nullptr);
    ~DataFile() override;   // ends a running read early, waits for the worker
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // The program's one instance.
    static DataFile& Instance();

    // Opens the file, writes the header from the data set's settings record and the
    // given date and time text, and starts the writer thread, which posts UM_FILE_SAVED
    // to the frame at its end. The file is written under a temporary name beside the
    // path and takes the path's name in FinishWrite, so a failed save leaves what was
    // there. 0, -23 when the file cannot be opened (or a transfer is still running), -2
    // when there is no data set or it holds no settings record.
    int StartWrite(const std::string& path, const std::string& dateTime, CaptureHost* host);
    // On UM_FILE_SAVED: "File saved", closes the file and gives it its name; -28 when
    // any write failed or the write was cancelled (the path then keeps what it held).
    int FinishWrite();
    // Ends a running write early; FinishWrite then discards the file. (The user's
    // abort, RequestAbort, does not stop a write.)
    void CancelWrite();

    // Opens the file, reads its header as of the capture type, hands the record to the
    // data set (BeginLoad) and starts the reader thread, which gives the data set each
    // sample line (AddSample), reports progress and posts UM_FILE_LOADED at its end.
    // 0; -23 when the file cannot be opened (or a transfer is still running or there is
    // no data set); -2 when the first line is not this program's identification.
    int StartRead(const std::string& path, int captureType, CaptureHost* host);
    // On UM_FILE_LOADED: closes the file, "Loading interrupted" or "File loaded", ends
    // the data set's transfer (EndTransfer). 0 when the data set took a sample, else -2.
    int FinishRead();
    // The samples the data set took during the last read.
    std::size_t SamplesRead() const { return samplesRead_.load(); }
    // Of the last read: whether its last line had no line end (the mark of a file cut
    // off while it was written; the line was read all the same), and how many lines
    // were skipped because they are not whole samples (block separators are not counted).
    bool LastLineCut() const { return lastLineCut_.load(); }
    std::size_t SkippedLines() const { return skippedLines_.load(); }

    // Ends a running read after the current line; what was read stays. A running write
    // is not affected.
    void RequestAbort();

    // Where the backup finds the record of the counter: fills it and returns true, or
    // false when no counter is connected. Without a source set: the current counter.
    using RecordSource = std::function<bool(FileSettingsRecord& record)>;
    void SetBackupRecordSource(RecordSource source);

    // BackupTarget. BeginBackup opens a new backup file when the current record has
    // useBackup set and capture type 1, 2 or 3: <backupFolder>/FreeRun_, Repetitive_ or
    // WaveForm_ with the local time "%Y_%m_%d__%H-%M-%S" and the type's extension; a
    // file that cannot be created raises "BackUp File Error" and the pass goes on
    // without a backup. Samples are written in whole lines, at least once a second, so
    // a crash of the program loses at most the last second of samples and leaves no
    // line cut in two. A write that fails (a
    // full disk) ends the backup of the pass: the file keeps what was written, the
    // "BackUp File Error" box reports it once (from BackupSample or EndBackup, never
    // from the flushing thread), and the capture goes on.
    void BeginBackup() override;
    void EndBackup() override;
    void BackupSample(double x, double y, int unused, bool notSlope) override;
    void BackupSamples(const double* x, const double* y, std::size_t n, bool notSlope) override;

    // The path of the open backup file; empty when none is open.
    std::string BackupPath() const;

private:
    DataSetPort* DataSet() const;
    void WriteSamples();
    bool WriteBytes(const char* data, std::size_t size);
    void ReadSamples();
    void CloseData();
    void FlushBackupEverySecond();
    // With backupMutex_ held: writes the collected whole lines in one call.
    void WriteBackupLines();
    // With backupMutex_ held: closes the backup after a failed write.
    void StopBackupAfterWriteError();
    // Shows the pending write error, if any, with the lock released for the box.
    void ReportBackupWriteError(std::unique_lock<std::mutex>& lock);

    DataSetPort* dataSet_;
    DataSetPort* source_ = nullptr;   // of the running transfer
    std::FILE* data_ = nullptr;
    std::unique_ptr<LineReader> reader_;
    std::atomic<std::size_t> samplesRead_{0};
    std::atomic<std::size_t> skippedLines_{0};
    std::atomic<bool> lastLineCut_{false};
    int captureType_ = 0;
    bool blockSeparators_ = false;
    std::size_t blockSize_ = 1;
    CaptureHost* host_ = nullptr;
    std::thread thread_;
    std::atomic<bool> abortRequested_{false};
    std::atomic<bool> writeError_{false};
    std::atomic<bool> cancelWrite_{false};
    platform::ReplacingFile output_;

    mutable std::mutex backupMutex_;
    RecordSource backupSource_;
    std::FILE* backup_ = nullptr;
    std::string backupPath_;
    std::string backupLines_;   // whole lines not yet written
    std::string unwritableBackup_;   // path of a backup whose write failed, until reported
    bool backupSlopes_ = false;
    std::condition_variable backupClosed_;
    std::thread backupFlusher_;
};
