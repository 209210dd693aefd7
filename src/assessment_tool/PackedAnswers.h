#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A page's answers kept as one text, each answer preceded by "|":
// "|first||third". Nothing is escaped, so the answers themselves never hold a
// bar (the boxes refuse it).
namespace PackedAnswers {

inline QString pack(const QStringList& answers)
{
    QString packed;
    for (const QString& a : answers)
        packed += QLatin1Char('|') + a;
    return packed;
}

// The answers of a packed text; answer k is at position k + 1 of the split,
// position 0 being the empty text before the first bar.
class Unpacked {
public:
    explicit Unpacked(const QString& packed) : parts_(packed.split(QLatin1Char('|'))) {}
    // The answer at a split position; nothing when the text is too short for it.
    std::optional<QString> at(int position) const
    {
        if (position < 0 || position >= parts_.size())
            return std::nullopt;
        return parts_[position];
    }

private:
    QStringList parts_;
};

// A stored tick: "1" ticked, "0" clear; anything else cannot be read.
inline std::optional<bool> tickOf(const QString& part)
{
    bool ok = false;
    const int value = part.trimmed().toInt(&ok);
    if (!ok || (value != 0 && value != 1))
        return std::nullopt;
    return value == 1;
}

// Typed single quotes are kept as back quotes.
inline QString backQuoted(QString text)
{
    return text.replace(QLatin1Char('\''), QLatin1Char('`'));
}

} // namespace PackedAnswers
