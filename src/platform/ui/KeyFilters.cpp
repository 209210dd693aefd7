/*
 * Types one printable key into the line edit in upper case, and takes the key only when that
 * changes what is typed.
 */
#include "KeyFilters.h"

#include <QKeyEvent>
#include <QLineEdit>

bool typeUpperCase(QLineEdit* box, const QKeyEvent* event, bool quoteAsBackQuote)
{
    const QString typed = event->text();
    if (typed.size() != 1 || !typed.at(0).isPrint()
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    QString filtered = typed.toUpper();
    if (quoteAsBackQuote)
        filtered.replace(QLatin1Char('\''), QChar(96));
    // An unchanged key, such as a digit or a capital letter, is left to the box's own typing.
    if (filtered == typed)
        return false;
    box->insert(filtered);
    return true;
}
