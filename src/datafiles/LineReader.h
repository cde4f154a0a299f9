#pragma once
// Lines of a text file, read in large blocks: the reader of the data files.

#include <cstddef>
#include <cstdio>
#include <string_view>
#include <vector>

class LineReader {
public:
    // A line longer than this comes in pieces of this many characters, each returned
    // as a line of its own, so no line of a damaged file is ever held whole.
    static constexpr std::size_t kMaxPiece = 4096;

    // Reads from the file from its current position on (not owned, not closed).
    explicit LineReader(std::FILE* file);
    // Reads the text (not copied: it must outlive the reader).
    explicit LineReader(std::string_view text);
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line without its end ("\n" or "\r\n"; in a text whose first line end
    // is a lone "\r", as old editors wrote them, "\r"); the last line needs no end.
    // The view stays valid until the next call. False at the end of the input or on a
    // read error.
    bool Next(std::string_view& line);
    // The lines that follow as one text, as many as the buffer holds whole (at least
    // one): SplitLine takes them from it one by one as Next would give them. Valid until
    // the next call. False at the end of the input or on a read error.
    struct Text {
        std::string_view text;
        char delimiter = '\n';   // a line end; before a "\n", a "\r" is dropped
        bool inputEnd = false;   // the text ends the input (its last line may be unended)
    };
    bool NextText(Text& text);
    // The first line of a text from NextText whose rest (p to the text's end) starts
    // with a line; advances p past it. Also any point of the text after a line end
    // starts a line, so pieces of a text can be split apart.
    static std::string_view SplitLine(const char*& p, const char* end, const Text& text);
    // Whether the last line returned was the end of the input without a line end
    // (also after Next has returned false).
    bool LastLineUnended() const { return unended_; }

private:
    // The next line when the buffer holds it (or the input's end makes it the last):
    // true; false when more must be read first.
    bool Take(std::string_view& line);
    // Moves the unread rest to the front and reads more; false when nothing came.
    bool Fill();
    // Decides from the first line end in the window whether lines end with "\n" (or
    // "\r\n") or with a lone "\r"; false when the byte after a "\r" is still unread.
    bool LearnLineEnds(std::size_t window);

    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    const char* pos_ = nullptr;
    const char* end_ = nullptr;
    bool atEnd_ = false;
    bool unended_ = false;
    enum class Ends { Unknown, LineFeed, CarriageReturn } ends_ = Ends::Unknown;
};
