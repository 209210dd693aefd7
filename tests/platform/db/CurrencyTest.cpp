/*
 * Checks how the workstation reads numeric text and how the fixed-point Currency type behaves.
 * Currency holds amounts as raw ten-thousandths and is checked for parsing, rounding, formatting,
 * range limits, spreading a total over weights and dividing into shares. The workstation's numeric
 * check is looser than Currency::parse: it lets a comma through anywhere after the first digit,
 * while parse takes commas only between groups of three.
 */
#include "platform/db/Currency.h"
#include "platform/db/Workstation.h"

#include <gtest/gtest.h>

#include <limits>

TEST(NumericText, Cases)
{
    struct Case { const char* text; bool numeric; double value; };
    // A comma after a digit is dropped rather than checked, so "1,5" and "1,,5" both read as 15. A
    // leading comma, a second point, an inner space, a lone sign or an exponent are refused.
    const Case cases[] = {
        {"", false, 0}, {"   ", false, 0}, {"12", true, 12}, {" 12 ", true, 12},
        {"-3.5", true, -3.5}, {"+4", true, 4}, {"1,500", true, 1500}, {"1,234,567.25", true, 1234567.25},
        {".5", true, 0.5}, {"5.", true, 5}, {"1.2.3", false, 0}, {"12a", false, 0}, {"a12", false, 0},
        {",5", false, 0}, {"5,", true, 5}, {"1,,5", true, 15}, {"1,5", true, 15}, {"1,.5", true, 1.5}, {"1.5,0", false, 0}, {"-", false, 0},
        {"--5", false, 0}, {"1 2", false, 0}, {"1e5", false, 0}, {"0017", true, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto& ws = Workstation::current();
        EXPECT_EQ(ws.isNumeric(QString::fromUtf8(c.text)), c.numeric);
        if (c.numeric) {
            EXPECT_DOUBLE_EQ(*ws.toNumber(QString::fromUtf8(c.text)), c.value);
        }
    }
}

TEST(CurrencyRounding, Cases)
{
    // Raw is the amount in ten-thousandths: "1500" is 15000000. A fifth decimal rounds half to
    // even: "1.23455" is 12345.5 raw, which goes to 12346.
    struct Case { const char* text; qint64 raw; const char* plain; const char* amount; };
    const Case cases[] = {
        {"0", 0, "0", "0.00"},
        {"1500", 15000000, "1500", "1,500.00"},
        {"1,500.5", 15005000, "1500.5", "1,500.50"},
        {"1.23455", 12346, "1.2346", "1.23"},     // tie at the fifth decimal: to even (6)
        {"1.23445", 12344, "1.2344", "1.23"},     // tie: to even (4)
        {"1.234451", 12345, "1.2345", "1.23"},    // past the tie: up
        {"-2.00005", -20000, "-2", "-2.00"},
        {"0.125", 1250, "0.125", "0.12"},         // display rounding ties to even too
        {"0.135", 1350, "0.135", "0.14"},
        {"1234567.899", 12345678990, "1234567.899", "1,234,567.90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = Currency::parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(v->raw(), c.raw);
        EXPECT_EQ(v->toString(), QString::fromUtf8(c.plain));
        EXPECT_EQ(Workstation::current().formatAmount(*v), QString::fromUtf8(c.amount));
    }
    EXPECT_FALSE(Currency::parse(QStringLiteral("abc")).has_value());
    // The double 0.1 + 0.2 lands just above 0.3, so it rounds to 3000 raw.
    EXPECT_EQ(Currency::fromDouble(0.1 + 0.2).raw(), 3000);
    // 1.5 × 0.3333 is 0.49995, or 4999.5 raw; the tie goes to the even 5000.
    EXPECT_EQ((Currency::parse(QStringLiteral("1.5")).value() * Currency::parse(QStringLiteral("0.3333")).value()).raw(), 5000);  // 0.49995: tie to even
    // Raw 5 is 0.0005, which the "0.00" pattern shows as 0.00.
    EXPECT_EQ(Workstation::current().formatNumber(Currency::fromRaw(5), QStringLiteral("0.00")), QStringLiteral("0.00"));
}

TEST(CurrencyParse, ThousandsSeparatorsCountOnlyBetweenGroupsOfThree)
{
    struct Case { const char* text; const char* plain; };  // plain null: no amount
    const Case cases[] = {
        {"1,500.50", "1500.5"}, {"-1,500", "-1500"}, {"+12,345,678.9", "12345678.9"}, {"999,999", "999999"},
        {" 1,500 ", "1500"}, {"1500,50", nullptr}, {"1,5", nullptr}, {"1,5,0,0", nullptr}, {"1,500,", nullptr},
        {"1234,567", nullptr}, {"1,,500", nullptr}, {"1,50,000", nullptr}, {"1.500,50", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = Currency::parse(QString::fromUtf8(c.text));
        ASSERT_EQ(v.has_value(), c.plain != nullptr);
        if (v) {
            EXPECT_EQ(v->toString(), QString::fromUtf8(c.plain));
        }
        // Being typed, such a text still counts as numeric ("1," on the way to "1,500").
        EXPECT_EQ(Workstation::current().isNumeric(QString::fromUtf8(c.text)), QByteArray(c.text) != "1.500,50");
    }
}

TEST(CurrencyParse, AnAmountBeyondTheRangeIsNoAmountRatherThanWrappedRound)
{
    // The largest qint64, 9223372036854775807 raw, is 922337203685477.5807. One ten-thousandth
    // more is refused rather than wrapped.
    EXPECT_EQ(Currency::parse(QStringLiteral("922337203685477.5807"))->raw(), std::numeric_limits<qint64>::max());
    EXPECT_FALSE(Currency::parse(QStringLiteral("922337203685477.5808")));
    EXPECT_FALSE(Currency::parse(QStringLiteral("99999999999999999999")));
    EXPECT_FALSE(Currency::parse(QStringLiteral("-99999999999999999999")));
}

TEST(CurrencySpread, SharesAddUpToTheTotalToTheCent)
{
    // Dereferences each parse, so every text given to this helper must be a valid amount.
    const auto money = [](std::initializer_list<const char*> texts) {
        QList<Currency> list;
        for (const char* t : texts)
            list.append(*Currency::parse(QString::fromUtf8(t)));
        return list;
    };
    struct Case {
        const char* name;
        const char* total;
        QList<Currency> weights;
        QList<Currency> shares;
    };
    // Shares follow the weights to the cent, and the last line takes what rounding leaves: 100
    // over three equal weights gives 33.33, 33.33, 33.34. Zero weights put the whole total on the
    // last line. A single line keeps the total as given, 12.345.
    const Case cases[] = {
        {"in proportion", "200", money({"300", "100"}), money({"150", "50"})},
        {"the remainder on the last", "100", money({"50", "50", "50"}), money({"33.33", "33.33", "33.34"})},
        {"a negative total", "-100", money({"1", "1", "1"}), money({"-33.33", "-33.33", "-33.34"})},
        {"a negative weight", "100", money({"300", "-100"}), money({"150", "-50"})},
        {"zero weights", "100", money({"0", "0"}), money({"0", "100"})},
        {"one line", "12.345", money({"7"}), money({"12.345"})},
        {"no lines", "100", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Currency::spread(*Currency::parse(QString::fromUtf8(c.total)), c.weights), c.shares);
    }
}

TEST(CurrencyShare, DividesExactlyAndRoundsAHalfAwayFromZero)
{
    // Share divides the exact amount by parts and rounds once to the given decimals, half away
    // from zero: 29500.5 / 4 = 7375.125 gives 7375.13. 0.0149 / 3 = 0.004966… goes straight to 0,
    // never first to 0.0050. Zero parts give 0.
    struct Case { const char* amount; qint64 parts; int decimals; const char* share; };
    const Case cases[] = {
        {"29500.5", 4, 2, "7375.13"},      // 7375.125
        {"-29500.5", 4, 2, "-7375.13"},
        {"29500.5", -4, 2, "-7375.13"},
        {"0.0049", 1, 2, "0"},             // just below a half cent: down
        {"0.0149", 3, 2, "0"},             // 0.004966...: never first to 0.0050, then up
        {"100", 3, 2, "33.33"},
        {"200", 3, 2, "66.67"},
        {"2.5", 1, 0, "3"},
        {"1500", 2, 2, "750"},
        {"1500", 0, 2, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount + std::string(" / ") + std::to_string(c.parts));
        EXPECT_EQ(Currency::parse(QString::fromUtf8(c.amount))->share(c.parts, c.decimals).toString(),
                  QString::fromUtf8(c.share));
    }
}
