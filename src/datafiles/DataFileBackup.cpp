// The automatic backup of DataFile.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "counter/CaptureType.h"
#include "datafiles/DataFile.h"
#include "datafiles/DataFileHeader.h"
#include "datafiles/DataFileText.h"
#include "datafiles/FileSettingsRecord.h"
#include "platform/MessageBox.h"

namespace {

constexpr auto kFlushInterval = std::chrono::seconds(1);
constexpr std::size_t kBackupChunk = 1 << 16;   // bytes of lines written at a time

std::tm LocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local;
}

// "%Y_%m_%d__%H-%M-%S"
std::string FileTime(const std::tm& t)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d_%02d_%02d__%02d-%02d-%02d", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

// "%a %B %d %H:%M:%S %Y" with the English names, whatever the process locale.
std::string HeaderTime(const std::tm& t)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"January", "February", "March", "April", "May",
                                          "June", "July", "August", "September", "October",
                                          "November", "December"};
    char text[96];
    std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %d", kDays[t.tm_wday % 7],
                  kMonths[t.tm_mon % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                  t.tm_year + 1900);
    return text;
}

const char* BackupPrefix(int captureType)
{
    switch (captureType) {
    case CaptureFreeRunning: return "FreeRun_";
    case CaptureRepetitive: return "Repetitive_";
    case CaptureWaveform: return "WaveForm_";
    default: return nullptr;
    }
}

// Creates base + extension, or, when a file of that name exists (passes within the same
// second), base + "_2" + extension and so on, never overwriting. base gets the name
// created, or the first name tried on failure.
std::FILE* CreateNewFile(std::string& base, const std::string& extension)
{
    const std::string first = base + extension;
    std::FILE* file = std::fopen(first.c_str(), "wx");
    for (int n = 2; !file && errno == EEXIST && n < 1000; ++n) {
        const std::string name = base + '_' + std::to_string(n) + extension;
        file = std::fopen(name.c_str(), "wx");
        if (file) {
            base = name;
            return file;
        }
    }
    base = first;
    return file;
}

} // namespace

void DataFile::SetBackupRecordSource(RecordSource source)
{
    std::lock_guard lock(backupMutex_);
    backupSource_ = std::move(source);
}

std::string DataFile::BackupPath() const
{
    std::lock_guard lock(backupMutex_);
    return backup_ ? backupPath_ : std::string();
}

void DataFile::BeginBackup()
{
    EndBackup();   // a pass that did not end closes its file here
    std::unique_lock lock(backupMutex_);
    FileSettingsRecord record;
    const bool have = backupSource_ ? backupSource_(record) : RecordOfCurrentCounter(record);
    if (!have || !record.captureSettings.useBackup)
        return;
    const char* prefix = BackupPrefix(record.captureType);
    if (!prefix)
        return;
    const std::tm now = LocalTime();
    std::string path = record.captureSettings.backupFolder;
    const char separator = char(std::filesystem::path::preferred_separator);
    if (path.empty() || path.back() != separator)
        path += separator;
    path += prefix + FileTime(now);
    const std::string extension(CaptureTypeExtension(record.captureType));

    std::FILE* file = CreateNewFile(path, extension);
    if (!file) {
        lock.unlock();   // the box blocks this thread until answered
        platform::ShowMessageBoxF("BackUp File Error", platform::BoxButtons::Ok,
                                  platform::BoxIcon::Error, "Cannot open backup file:\n%s",
                                  path.c_str());
        return;
    }
    // Unbuffered: each write below is whole lines, so the file never ends mid-line.
    std::setvbuf(file, nullptr, _IONBF, 0);
    std::string header = DataFileHeader::Write(record, HeaderTime(now));
    header += '\n';
    const bool written = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    if (!written) {
        std::fclose(file);
        unwritableBackup_ = path;
        ReportBackupWriteError(lock);
        return;
    }
    backup_ = file;
    backupPath_ = std::move(path);
    backupSlopes_ = record.captureType == CaptureWaveform;
    backupFlusher_ = std::thread([this] { FlushBackupEverySecond(); });
}

void DataFile::FlushBackupEverySecond()
{
    std::unique_lock lock(backupMutex_);
    while (!backupClosed_.wait_for(lock, kFlushInterval, [this] { return backup_ == nullptr; }))
        WriteBackupLines();
}

void DataFile::WriteBackupLines()
{
    if (!backup_ || backupLines_.empty())
        return;
    const bool written = std::fwrite(backupLines_.data(), 1, backupLines_.size(), backup_) == backupLines_.size();
    backupLines_.clear();
    if (!written)
        StopBackupAfterWriteError();
}

void DataFile::StopBackupAfterWriteError()
{
    backupLines_.clear();
    std::fclose(backup_);
    backup_ = nullptr;
    unwritableBackup_ = std::move(backupPath_);
    backupPath_.clear();
    backupClosed_.notify_all();
}

void DataFile::ReportBackupWriteError(std::unique_lock<std::mutex>& lock)
{
    if (unwritableBackup_.empty())
        return;
    const std::string path = std::move(unwritableBackup_);
    unwritableBackup_.clear();
    lock.unlock();   // the box blocks this thread until answered
    platform::ShowMessageBoxF("BackUp File Error", platform::BoxButtons::Ok, platform::BoxIcon::Error,
                              "Cannot write backup file:\n%s", path.c_str());
}

void DataFile::BackupSample(double x, double y, int, bool notSlope)
{
    BackupSamples(&x, &y, 1, notSlope);
}

void DataFile::BackupSamples(const double* x, const double* y, std::size_t n, bool notSlope)
{
    std::unique_lock lock(backupMutex_);
    for (std::size_t i = 0; i < n && backup_; ++i) {
        char line[kMaxSampleLine];
        backupLines_.append(line, FormatSampleLine(line, x[i], y[i], backupSlopes_, !notSlope));
        if (backupLines_.size() >= kBackupChunk)
            WriteBackupLines();
    }
    ReportBackupWriteError(lock);
}

void DataFile::EndBackup()
{
    std::thread flusher;
    {
        std::lock_guard lock(backupMutex_);
        WriteBackupLines();
        if (backup_) {
            if (std::fclose(backup_) != 0)
                unwritableBackup_ = backupPath_;
            backup_ = nullptr;
            backupPath_.clear();
        }
        flusher = std::move(backupFlusher_);
    }
    backupClosed_.notify_all();
    if (flusher.joinable())
        flusher.join();
    std::unique_lock lock(backupMutex_);
    ReportBackupWriteError(lock);
}
