#pragma once
// A file written under a temporary name beside its final one, which it takes only when
// all of it was written: a failed or abandoned write (a full disk, a stopped program)
// never leaves a part of the new file under the final name, and what was there stays.
// A name that is a device or a pipe (/dev/stdout, /dev/full) is written directly.

#include <cstdio>
#include <string>

namespace platform {

class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile();   // discards a file not committed
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file for writing as text; false when it cannot be created.
    bool Open(const std::string& path);
    // The stream to write; null when not open.
    std::FILE* File() const { return file_; }
    // Hands what was written so far to the system and has it start writing that to the
    // disk without waiting for it (where the system offers that), so the closing Flush
    // waits only for the rest; false when handing it over fails.
    bool StartWriteBack();
    // Writes what is buffered through to the disk (may run on the thread that wrote);
    // false when that fails.
    bool Flush();
    // Flushes and closes the stream and, when no write failed (failed: the caller saw one), gives the
    // file its final name with the permissions of the file it replaces (a new file: the
    // usual ones). False when anything failed; the temporary is then removed.
    bool Commit(bool failed = false);
    // Closes the stream and removes the temporary.
    void Discard();
    // The name written now (the temporary); empty when not open.
    const std::string& WritingPath() const { return writing_; }

private:
    std::FILE* file_ = nullptr;
    std::string final_;
    std::string writing_;
    bool direct_ = false;
    long long writtenBack_ = 0;   // bytes whose write-back was started
};

} // namespace platform
