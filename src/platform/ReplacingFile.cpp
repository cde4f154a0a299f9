#include "platform/ReplacingFile.h"

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr int kNameAttempts = 100;

// Writes the stream's data through to the device.
bool SyncToDisk(std::FILE* file)
{
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return ::fsync(::fileno(file)) == 0 || errno == EINVAL;   // EINVAL: cannot be synced
#endif
}

// Writes the folder holding path through to the device, so a rename in it survives
// a crash.
bool SyncFolderOf(const std::string& path)
{
#ifdef _WIN32
    (void)path;
    return true;   // the rename is written through there
#else
    const std::string folder = fs::path(path).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;   // a folder that cannot be opened cannot be synced either
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
#endif
}

bool Writable(const std::string& path)
{
#ifdef _WIN32
    return _access(path.c_str(), 2) == 0;
#else
    return ::access(path.c_str(), W_OK) == 0;
#endif
}

} // namespace

ReplacingFile::~ReplacingFile()
{
    Discard();
}

bool ReplacingFile::Open(const std::string& path)
{
    Discard();
    writtenBack_ = 0;
    std::error_code error;
    // A link is replaced at its target, so the link stays.
    fs::path target = fs::weakly_canonical(fs::path(path), error);
    if (error)
        target = path;
    const fs::file_status status = fs::status(target, error);
    final_ = target.string();
    if (fs::is_directory(status) || (fs::exists(status) && !Writable(final_)))
        return false;   // a file we may not write is not replaced either
    direct_ = fs::exists(status) && !fs::is_regular_file(status);
    if (direct_) {
        file_ = std::fopen(final_.c_str(), "w");
        writing_ = file_ ? final_ : std::string();
        return file_ != nullptr;
    }
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < kNameAttempts && !file_; ++attempt) {
        const std::string name = final_ + ".tmp" + std::to_string(random() % 1000000);
        file_ = std::fopen(name.c_str(), "wx");   // never an existing file
        if (file_)
            writing_ = name;
        else if (errno != EEXIST)
            break;
    }
    return file_ != nullptr;
}

bool ReplacingFile::StartWriteBack()
{
    if (!file_ || std::fflush(file_) != 0)
        return false;
#ifdef __linux__
    const int fd = ::fileno(file_);
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (!direct_ && end > writtenBack_) {
        ::sync_file_range(fd, writtenBack_, end - writtenBack_, SYNC_FILE_RANGE_WRITE);   // a hint: Flush syncs
        writtenBack_ = end;
    }
#endif
    return true;
}

bool ReplacingFile::Flush()
{
    if (!file_ || std::fflush(file_) != 0 || std::ferror(file_) != 0)
        return false;
    return direct_ || SyncToDisk(file_);
}

bool ReplacingFile::Commit(bool failed)
{
    if (!file_)
        return false;
    bool ok = !failed && Flush();
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (direct_) {
        writing_.clear();
        return ok;
    }
    std::error_code error;
    if (ok) {
        const fs::file_status old = fs::status(final_, error);
        if (!error && fs::is_regular_file(old))
            fs::permissions(writing_, old.permissions(), error);
        error.clear();
        fs::rename(writing_, final_, error);
        ok = !error && SyncFolderOf(final_);
        if (!ok && !error) {
            writing_.clear();
            return false;   // renamed, but the new name may not survive a crash
        }
    }
    if (!ok)
        fs::remove(writing_, error);
    writing_.clear();
    return ok;
}

void ReplacingFile::Discard()
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
        if (!direct_) {
            std::error_code error;
            fs::remove(writing_, error);
        }
    }
    writing_.clear();
}

} // namespace platform
