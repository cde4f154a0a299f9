#pragma once
// Instrument helpers shared by the capture procedures: service-request waits, binary
// block replies and big-endian numbers. All go through CurrentInterface.

#include <atomic>
#include <cstddef>
#include <cstdint>

// All ones: wait as long as the I/O time-out of CurrentInterface (at least one poll).
constexpr unsigned kInterfaceTimeout = 0xFFFFFFFFu;

// Polls WaitServiceRequest of CurrentInterface once every 100 ms (each waits at most that
// long, the rest of the period is slept) until a request came (true unless aborted
// meanwhile), the time-out passed or abort is set (false). False at once without an open
// interface or after it has failed.
bool AwaitServiceRequest(unsigned timeoutMs, const std::atomic<bool>& abortFlag);

// AwaitServiceRequest, then always "*ESR?" to clear the event status register. With
// kInterfaceTimeout that query also tells whether the counter still answers: a silent
// counter makes it time out, which the interface reports as its I/O error (false); a
// counter whose event register shows the operation complete ends the wait (true); one
// still measuring is waited for again.
bool AwaitOperationComplete(unsigned timeoutMs, const std::atomic<bool>& abortFlag);

// The bytes of a reply before its terminator, from the count a read or query gave (the
// terminator included) and the buffer's size: 0 for an empty reply, never beyond the
// buffer's last byte.
int BytesBeforeTerminator(int count, int capacity);

// Reads one reply of at most maxLength bytes into buffer (which must hold maxLength
// bytes). True when it starts with '#'; otherwise sets abortFlag and returns false.
// received (may be null) gets the number of bytes that hold the reply: never more than
// maxLength - 1, the byte after them is NUL.
bool ReadDataBlock(char* buffer, int maxLength, std::atomic<bool>& abortFlag,
                   int* received = nullptr);

// Formats printf-style into at most 512 characters and writes the result. The format
// is a literal of the program.
void WriteFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Copies n bytes reversing their order; returns source + n.
const unsigned char* CopyBigEndian(const unsigned char* source, std::size_t n, void* destination);

// The payload of an IEEE 488.2 definite-length block ("#", digit d, d digits giving the
// byte count, the bytes) found at the start of data. Invalid when the header is
// malformed or the count exceeds the bytes present (ReplyCursor::TakeBlock).
struct DefiniteBlock {
    const unsigned char* payload = nullptr;
    std::size_t length = 0;
    bool valid = false;
};
DefiniteBlock ParseDefiniteBlock(const unsigned char* data, std::size_t size);

// Big-endian numbers in the 8 bytes at p, 0 for a null p (ReplyCursor's takes).
double BigEndianDouble(const unsigned char* p);
std::int64_t BigEndianInt64(const unsigned char* p);
