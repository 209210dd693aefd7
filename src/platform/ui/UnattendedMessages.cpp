/*
 * Answers message and input boxes without a user by writing each one to standard error and giving
 * a fixed answer.
 */
#include "UnattendedMessages.h"

#include <cstdio>

namespace {

class UnattendedMessageService : public MessageService {
public:
    // A style with no Escape answer gives 0 from escapeResult, and then the style's default answer
    // is used.
    int msgBox(const QString& prompt, int style, const QString& title) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(prompt));
        std::fflush(stderr);
        const int escape = Msg::escapeResult(style);
        return escape != 0 ? escape : Msg::defaultResult(style);
    }
    QString inputBox(const QString& prompt, const QString& title, const QString&) override
    {
        std::fprintf(stderr, "%s: %s (no answer)\n", qPrintable(title), qPrintable(prompt));
        std::fflush(stderr);
        // An empty string is the answer, the same as a cancelled input box.
        return QString();
    }
};

} // namespace

MessageService& unattendedMessageService()
{
    static UnattendedMessageService service;
    return service;
}
