/*
 * Checks clsPercentages, whose ShowPercent takes a mode ("Up", "Down" or "None") and a typed text,
 * returns the text to show and leaves the fraction read in decPercent. fromFraction and
 * fractionText turn a stored fraction into shown text and back again.
 */
#include "classification/clsPercentages.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* mode;
    const char* text;
    const char* result;
    double fraction;
};

// The arrows step by one point and stay within 0 % to 100 %; a typed number
// reads as that many percent, with or without its "%".
const Case kCases[] = {
    {"Up", "25%", "26%", 0.26},
    {"Down", "1%", "0%", 0.0},
    {"Down", "0%", "0%", 0.0},
    {"Up", "100%", "100%", 1.0},
    {"Up", "99%", "100%", 1.0},
    {"Down", "100%", "99%", 0.99},
    {"Up", "12.5%", "13.5%", 0.135},
    {"Up", "5", "6%", 0.06},
    {"Down", "5", "4%", 0.04},
    {"Up", "", "1", 0.01},
    {"Down", "", "0", 0.0},
    {"Up", "abc", "1", 0.01},
    {"None", "25", "25%", 0.25},
    {"None", "25%", "25%", 0.25},
    {"None", " 25 % ", "25%", 0.25},
    {"None", "7", "7%", 0.07},
    {"None", "100", "100%", 1.0},
    {"None", "12.5", "12.5%", 0.125},
    {"None", "0", "0%", 0.0},
};

TEST(clsPercentages, ShowPercentReadsAndStepsPercentTexts)
{
    for (const Case& c : kCases) {
        clsPercentages p;
        // No case expects -9, so each row shows that ShowPercent overwrote the field rather than
        // kept it.
        p.decPercent = -9;
        EXPECT_EQ(p.ShowPercent(QString::fromLatin1(c.mode), QString::fromLatin1(c.text)), QString::fromLatin1(c.result))
            << c.mode << " \"" << c.text << "\"";
        EXPECT_DOUBLE_EQ(p.decPercent, c.fraction) << c.mode << " \"" << c.text << "\"";
        // Comparing the texts as well means 0.135 must print the same however the step's
        // floating-point sum rounds.
        EXPECT_EQ(clsPercentages::fractionText(p.decPercent), clsPercentages::fractionText(c.fraction));
    }
}

TEST(clsPercentages, UnreadableTextOrUnknownModeLeavesTheFraction)
{
    clsPercentages p;
    p.decPercent = 0.3;
    // Neither call reads a percentage: "abc" under "None" and an unknown mode both return an empty
    // text.
    EXPECT_EQ(p.ShowPercent(QStringLiteral("None"), QStringLiteral("abc")), QString());
    EXPECT_EQ(p.ShowPercent(QStringLiteral("Sideways"), QStringLiteral("25%")), QString());
    EXPECT_DOUBLE_EQ(p.decPercent, 0.3);
}

TEST(clsPercentages, FractionsShowAsPlainPercentTexts)
{
    EXPECT_EQ(clsPercentages::fromFraction(QStringLiteral("0.25")), QStringLiteral("25%"));
    EXPECT_EQ(clsPercentages::fromFraction(QStringLiteral("0.125")), QStringLiteral("12.5%"));
    EXPECT_EQ(clsPercentages::fromFraction(QStringLiteral("0.07")), QStringLiteral("7%"));  // no 7.000000000000001
    EXPECT_EQ(clsPercentages::fromFraction(QStringLiteral("0")), QStringLiteral("0%"));
    EXPECT_EQ(clsPercentages::fromFraction(QString()), QString());
    // fractionText gives the shortest form, with no trailing zeros, and no decimal point for a
    // whole number.
    EXPECT_EQ(clsPercentages::fractionText(0.145), QStringLiteral("0.145"));
    EXPECT_EQ(clsPercentages::fractionText(1), QStringLiteral("1"));
}

} // namespace
