#include "datafiles/LineReader.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t kBlockSize = 1 << 23;
}

LineReader::LineReader(std::FILE* file) : file_(file), buffer_(kBlockSize)
{
    pos_ = end_ = buffer_.data();
}

LineReader::LineReader(std::string_view text)
    : pos_(text.data()), end_(text.data() + text.size()), atEnd_(true)
{
}

bool LineReader::Fill()
{
    if (atEnd_)
        return false;
    const std::size_t rest = static_cast<std::size_t>(end_ - pos_);
    std::memmove(buffer_.data(), pos_, rest);
    const std::size_t got = std::fread(buffer_.data() + rest, 1, buffer_.size() - rest, file_);
    if (got < buffer_.size() - rest)
        atEnd_ = true;   // end of file or read error: what came is the last of it
    pos_ = buffer_.data();
    end_ = pos_ + rest + got;
    return got > 0;
}

bool LineReader::LearnLineEnds(std::size_t window)
{
    if (window == 0)
        return true;
    const char* lineFeed = static_cast<const char*>(std::memchr(pos_, '\n', window));
    const char* cr = static_cast<const char*>(std::memchr(pos_, '\r', window));
    if (!cr || (lineFeed && lineFeed < cr)) {
        if (lineFeed)
            ends_ = Ends::LineFeed;
        return true;
    }
    if (cr + 1 < end_)
        ends_ = cr[1] == '\n' ? Ends::LineFeed : Ends::CarriageReturn;
    else if (atEnd_)
        ends_ = Ends::CarriageReturn;
    else
        return false;   // the byte after the carriage return is still to be read
    return true;
}

bool LineReader::Take(std::string_view& line)
{
    const std::size_t available = static_cast<std::size_t>(end_ - pos_);
    const std::size_t window = std::min(available, kMaxPiece);
    if (ends_ == Ends::Unknown && !LearnLineEnds(window))
        return false;
    const char delimiter = ends_ == Ends::CarriageReturn ? '\r' : '\n';
    // A line needs its end in the buffer, unless it is a whole piece or the input's last.
    if (available == 0 || (available < kMaxPiece && !atEnd_ && !std::memchr(pos_, delimiter, available)))
        return false;
    const char* p = pos_;
    line = SplitLine(p, end_, Text{{}, delimiter, atEnd_});
    unended_ = p[-1] != delimiter && atEnd_ && p == end_;
    pos_ = p;
    return true;
}

bool LineReader::Next(std::string_view& line)
{
    while (!Take(line))
        if (!Fill() && pos_ == end_)
            return false;
    return true;
}

bool LineReader::NextText(Text& text)
{
    for (;;) {
        const std::size_t available = static_cast<std::size_t>(end_ - pos_);
        if (ends_ == Ends::Unknown && available > 0) {
            // Until a line end is seen, one line at a time as Take finds it.
            const char* const start = pos_;
            std::string_view line;
            if (Take(line)) {
                if (ends_ == Ends::Unknown) {
                    text = {std::string_view(start, static_cast<std::size_t>(pos_ - start)), '\n', atEnd_ && pos_ == end_};
                    return true;
                }
                pos_ = start;   // the ends are known now: take the whole text
                continue;
            }
        } else if (available > 0) {
            const char delimiter = ends_ == Ends::CarriageReturn ? '\r' : '\n';
            const char* last = pos_ + available;
            while (last > pos_ && last[-1] != delimiter)
                --last;
            if (atEnd_)
                last = end_;
            else if (last == pos_ && available >= kMaxPiece)
                last = pos_ + available / kMaxPiece * kMaxPiece;   // pieces of a long line
            if (last > pos_) {
                text = {std::string_view(pos_, static_cast<std::size_t>(last - pos_)), delimiter, atEnd_};
                pos_ = last;
                unended_ = atEnd_ && last[-1] != delimiter;
                return true;
            }
        }
        if (!Fill() && pos_ == end_)
            return false;
    }
}

std::string_view LineReader::SplitLine(const char*& p, const char* end, const Text& text)
{
    const std::size_t available = static_cast<std::size_t>(end - p);
    const std::size_t window = std::min(available, kMaxPiece);
    const char* lineEnd = static_cast<const char*>(std::memchr(p, text.delimiter, window));
    std::size_t length = lineEnd ? static_cast<std::size_t>(lineEnd - p) : window;
    // A "\r" before the "\n", or at the end of an unended last line.
    const bool dropReturn = lineEnd ? text.delimiter == '\n' : text.inputEnd && window == available;
    std::string_view line(p, length);
    if (dropReturn && length > 0 && p[length - 1] == '\r')
        line.remove_suffix(1);
    p = lineEnd ? lineEnd + 1 : p + window;
    return line;
}
