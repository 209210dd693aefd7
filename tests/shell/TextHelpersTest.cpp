#include "shell/TextHelpers.h"

#include <gtest/gtest.h>

TEST(TextHelpers, RightLeftMidSpaces)
{
    struct Case { QString got; QString want; };
    // Edge rows pin the limits. A count of 0 gives an empty text, and a count past the length
    // gives the whole text. MidFrom takes a 1-based start as text, so "3" starts at C, "7" is past
    // six letters, and "x" gives empty. IntToText pads non-negatives with a space where a minus
    // would go. CleanUpper trims spaces but keeps the tab.
    const Case cases[] = {
        {RightText(QStringLiteral("ABCDEF"), 2), QStringLiteral("EF")},
        {RightText(QStringLiteral("ABC"), 0), QString()},
        {RightText(QStringLiteral("ABC"), 10), QStringLiteral("ABC")},
        {LeftText(QStringLiteral("ABCDEF"), 2), QStringLiteral("AB")},
        {LeftText(QStringLiteral("ABC"), 0), QString()},
        {LeftText(QStringLiteral("ABC"), 10), QStringLiteral("ABC")},
        {MidFrom(QStringLiteral("ABCDEF"), QStringLiteral("1")), QStringLiteral("ABCDEF")},
        {MidFrom(QStringLiteral("ABCDEF"), QStringLiteral("3")), QStringLiteral("CDEF")},
        {MidFrom(QStringLiteral("ABCDEF"), QStringLiteral("7")), QString()},
        {MidFrom(QStringLiteral("ABCDEF"), QStringLiteral("x")), QString()},
        {Spaces(3), QStringLiteral("   ")},
        {Spaces(0), QString()},
        {CharFromCode(65), QStringLiteral("A")},
        {CharFromCode(0xD1), QStringLiteral("Ñ")},
        {CharFromCode(0x80), QStringLiteral("€")},
        {IntToText(7), QStringLiteral(" 7")},
        {IntToText(-7), QStringLiteral("-7")},
        {IntToText(0), QStringLiteral(" 0")},
        {CleanUpper(QStringLiteral("  dela cruz  ")), QStringLiteral("DELA CRUZ")},
        {CleanUpper(QStringLiteral("\tx ")), QStringLiteral("\tX")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(TextHelpers, NumbersFromText)
{
    struct Case { const char* text; qint64 raw; double number; };
    // raw is the value scaled by 10000: " 1,500.25 " gives 15002500. "1.23456" rounds to 12346,
    // but "0.00005" gives 0. Empty or partly non-numeric text gives 0 from both functions.
    const Case cases[] = {
        {"", 0, 0}, {"abc", 0, 0}, {"12a", 0, 0}, {" 1,500.25 ", 15002500, 1500.25},
        {"-3", -30000, -3}, {"1.23456", 12346, 1.23456}, {"0.00005", 0, 0.00005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToCurrency(QString::fromUtf8(c.text)).raw(), c.raw);
        EXPECT_DOUBLE_EQ(ToDouble(QString::fromUtf8(c.text)), c.number);
    }
}
