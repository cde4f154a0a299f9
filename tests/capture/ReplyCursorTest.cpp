#include "ProcedureFixture.h"

#include "capture/ReplyCursor.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace {

std::string BeDouble(double v) { return BigEndianBytes(&v, 8); }
std::string BeInt64(std::int64_t v) { return BigEndianBytes(&v, 8); }

// One take on a reply: what it gave (a number, 0 for text and separators, the byte
// count of a block) and the bytes left after it.
struct TakeCase {
    const char* name;
    std::string reply;
    std::function<std::optional<double>(ReplyCursor&)> take;
    std::optional<double> taken;
    std::size_t left;
};

void PrintTo(const TakeCase& c, std::ostream* os)
{
    *os << c.name;
}

std::optional<double> DoubleTake(ReplyCursor& c) { return c.TakeDouble(); }
std::optional<double> Int64Take(ReplyCursor& c)
{
    const auto v = c.TakeInt64();
    return v ? std::optional<double>(double(*v)) : std::nullopt;
}
std::optional<double> Uint32Take(ReplyCursor& c)
{
    const auto v = c.TakeUint32();
    return v ? std::optional<double>(double(*v)) : std::nullopt;
}
std::optional<double> Hash18Take(ReplyCursor& c) { return c.TakeHash18(); }
std::optional<double> SeparatorTake(ReplyCursor& c) { return c.TakeSeparator() ? std::optional<double>(0) : std::nullopt; }
std::optional<double> Hash14Take(ReplyCursor& c) { return c.TakeText("#14") ? std::optional<double>(0) : std::nullopt; }
std::optional<double> BlockTake(ReplyCursor& c)
{
    const auto block = c.TakeBlock();
    return block ? std::optional<double>(double(block->Remaining())) : std::nullopt;
}
// Two records of a double and a 64-bit integer.
std::optional<double> TwoRecordsTake(ReplyCursor& c)
{
    double sum = 0;
    const std::size_t taken = c.TakeRecords<16>(2, [&sum](ReplyCursor& record) {
        EXPECT_EQ(record.Remaining(), 16u);
        sum += record.TakeDouble().value_or(0) + double(record.TakeInt64().value_or(0));
        EXPECT_FALSE(record.TakeSeparator());
    });
    return taken == 2 ? std::optional<double>(sum) : std::nullopt;
}

const std::string kValue = BeDouble(-1.25e7);
const std::string kStamp = BeInt64(-5);
const std::string kWord = "\x01\x02\x03\x04";
const std::string kHash18 = "#18" + kValue;

const TakeCase kCases[] = {
    {"DoubleExactly", kValue, DoubleTake, -1.25e7, 0},
    {"DoubleOneByteShort", kValue.substr(0, 7), DoubleTake, std::nullopt, 7},
    {"DoubleEmpty", "", DoubleTake, std::nullopt, 0},
    {"DoubleLeavesTheRest", kValue + ",", DoubleTake, -1.25e7, 1},
    {"Int64Exactly", kStamp, Int64Take, -5.0, 0},
    {"Int64OneByteShort", kStamp.substr(0, 7), Int64Take, std::nullopt, 7},
    {"Uint32Exactly", kWord, Uint32Take, double(0x01020304u), 0},
    {"Uint32OneByteShort", kWord.substr(0, 3), Uint32Take, std::nullopt, 3},
    {"Uint32Empty", "", Uint32Take, std::nullopt, 0},
    {"RecordsExactly", kValue + kStamp + kValue + kStamp, TwoRecordsTake, 2 * (-1.25e7 - 5), 0},
    {"RecordsLeaveTheRest", kValue + kStamp + kValue + kStamp + ",", TwoRecordsTake, 2 * (-1.25e7 - 5), 1},
    {"RecordsOneByteShort", kValue + kStamp + kValue + kStamp.substr(0, 7), TwoRecordsTake, std::nullopt, 31},
    {"RecordsEmpty", "", TwoRecordsTake, std::nullopt, 0},
    {"Hash18Exactly", kHash18, Hash18Take, -1.25e7, 0},
    {"Hash18OneByteShort", kHash18.substr(0, 10), Hash18Take, std::nullopt, 10},
    {"Hash18PrefixOnly", "#18", Hash18Take, std::nullopt, 3},
    {"Hash18Empty", "", Hash18Take, std::nullopt, 0},
    {"Hash18WrongDigit", "#28" + kValue, Hash18Take, std::nullopt, 11},
    {"Hash18OtherWidth", "#14" + kValue, Hash18Take, std::nullopt, 11},
    {"Hash18NoHash", "x18" + kValue, Hash18Take, std::nullopt, 11},
    {"SeparatorExactly", ",", SeparatorTake, 0.0, 0},
    {"SeparatorEmpty", "", SeparatorTake, std::nullopt, 0},
    {"TextExactly", "#14", Hash14Take, 0.0, 0},
    {"TextOneByteShort", "#1", Hash14Take, std::nullopt, 2},
    {"TextOther", "#18", Hash14Take, std::nullopt, 3},
    {"BlockExactly", "#15abcde", BlockTake, 5.0, 0},
    {"BlockOneByteShort", "#15abcd", BlockTake, std::nullopt, 7},
    {"BlockLeavesTheRest", "#12ab,x", BlockTake, 2.0, 2},
    {"BlockEmptyPayload", "#10", BlockTake, 0.0, 0},
    {"BlockTwoDigitCount", "#210" + std::string(10, 'x'), BlockTake, 10.0, 0},
    {"BlockHeaderOnly", "#15", BlockTake, std::nullopt, 3},
    {"BlockCountDigitsMissing", "#2", BlockTake, std::nullopt, 2},
    {"BlockZeroDigitCount", "#0", BlockTake, std::nullopt, 2},
    {"BlockDigitCountNotADigit", "#a5abcde", BlockTake, std::nullopt, 8},
    {"BlockCountNotDecimal", "#31x0abc", BlockTake, std::nullopt, 8},
    {"BlockHugeCount", "#9999999999", BlockTake, std::nullopt, 11},
    {"BlockNoHash", "15abcde", BlockTake, std::nullopt, 7},
    {"BlockHashOnly", "#", BlockTake, std::nullopt, 1},
    {"BlockEmpty", "", BlockTake, std::nullopt, 0},
};

class ReplyCursorTake : public ::testing::TestWithParam<TakeCase> {};

} // namespace

TEST_P(ReplyCursorTake, TakesWhatFitsAndNothingElse)
{
    const TakeCase& c = GetParam();
    // Exactly the reply's bytes on the heap, so a read past them is caught.
    const std::vector<unsigned char> bytes(c.reply.begin(), c.reply.end());
    ReplyCursor cursor(bytes.empty() ? nullptr : bytes.data(), bytes.size());
    EXPECT_EQ(c.take(cursor), c.taken);
    EXPECT_EQ(cursor.Remaining(), c.left);
    EXPECT_EQ(cursor.Position(), bytes.empty() ? nullptr : bytes.data() + bytes.size() - c.left);
}

INSTANTIATE_TEST_SUITE_P(Edges, ReplyCursorTake, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplyCursor, TakesInsideABlockStopAtItsEnd)
{
    const std::string text = "#18" + kValue + "#14" + kWord;
    const std::vector<unsigned char> bytes(text.begin(), text.end());
    ReplyCursor cursor(bytes.data(), bytes.size());
    auto block = cursor.TakeBlock();
    ASSERT_TRUE(block);
    EXPECT_EQ(block->Position(), bytes.data() + 3);
    EXPECT_EQ(block->TakeDouble(), -1.25e7);
    EXPECT_EQ(block->TakeSeparator(), false);
    EXPECT_EQ(cursor.Remaining(), 7u);
    EXPECT_TRUE(cursor.TakeText("#14"));
    EXPECT_EQ(cursor.TakeUint32(), 0x01020304u);
    EXPECT_EQ(cursor.TakeSeparator(), false);
}

TEST(ReplyCursor, NullDataHoldsNothing)
{
    ReplyCursor cursor(nullptr, 16);
    EXPECT_EQ(cursor.Remaining(), 0u);
    EXPECT_FALSE(cursor.TakeBlock());
    EXPECT_FALSE(cursor.TakeHash18());
}
