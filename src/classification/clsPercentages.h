#pragma once

#include <QString>

#include <optional>

// A percent text of the scheme editor: read it ("25", "25%", "12.5 %"), or
// step it by one percentage point within 0 % to 100 %. decPercent holds the
// fraction of the text that ShowPercent last produced (0.25 for "25%").
class clsPercentages {
public:
    double decPercent = 0.0;

    // mode "Up" or "Down": the text one point higher or lower, kept within 0 %
    // to 100 %; an empty or unreadable text goes up to "1" (0.01) and down to
    // "0" (0). mode "None": the text as a percent text ("25" gives "25%"),
    // empty when it is unreadable (decPercent then keeps its value). Any other
    // mode: an empty text, decPercent unchanged.
    QString ShowPercent(const QString& mode, const QString& strPercent);

    // The number of a percent text: a numeric text with or without a trailing
    // "%" (25 for "25%"); nothing when it does not read as one.
    static std::optional<double> readPercent(const QString& text);
    // "25%" for 25, "12.5%" for 12.5: a plain number of at most 15
    // significant digits followed by "%".
    static QString percentText(double percent);
    // The percent text of a fraction text ("0.25" gives "25%"); empty when
    // the fraction text is not a number.
    static QString fromFraction(const QString& fractionText);
    // A fraction written as the scheme stores it: "0.25", "0.125", "0", "1".
    static QString fractionText(double fraction);
};
