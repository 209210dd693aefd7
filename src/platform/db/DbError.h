#pragma once

#include <QList>
#include <QString>

#include <exception>

// One entry of a connection's error list, in the shape the callers read
// (number, source, description).
struct DbErrorItem {
    long number = 0;
    QString source;
    QString description;
    QString sqlState;
};

// A failed database or component call. Handlers let it escape to the guard,
// which shows the standard notice; saves catch it to roll back.
class DbError : public std::exception {
public:
    DbError(long number, QString source, QString description, QString sqlState = {});
    explicit DbError(const DbErrorItem& item);

    long number() const { return item_.number; }
    const QString& source() const { return item_.source; }
    const QString& description() const { return item_.description; }
    const QString& sqlState() const { return item_.sqlState; }
    const DbErrorItem& item() const { return item_; }

    const char* what() const noexcept override { return what_.constData(); }

private:
    DbErrorItem item_;
    QByteArray what_;
};

// What a user is told when a call gave up waiting for data another
// workstation holds (a read or a save of its own): the description of such a
// DbError, whichever server answered.
QString busyDescription();

// What a user is told when a save failed because the disk that holds the data
// is full (nothing of it was written), whichever server answered.
QString fullDescription();

// What a user is told of a failure: a database error's description, else the
// exception's own text.
QString describeError(const std::exception& e);
