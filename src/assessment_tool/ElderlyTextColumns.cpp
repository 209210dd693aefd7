/*
 * Keeps the elderly pages within their columns: typing into the statement is limited, and packed
 * answers are measured before anything is written. allPagesFit checks pages 1 to 16 in order
 * through pageFits, so at most one message shows.
 */
#include "ElderlyTextColumns.h"

#include "ElderlyPages.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/TextLimit.h"

namespace ElderlyTextColumns {

void limitBoxes(QWidget* tab)
{
    // Text16 holds 8000, but the statement also goes to the interview's
    // txtSWAssesment, which holds 4000.
    limitTexts(tab, {{"rtfElderlyForm", 4000}});
}

bool pageFits(QWidget* root, int n)
{
    // The bars count: answers "ab", "" and "c" pack to "|ab||c", six characters.
    const qsizetype length = ElderlyPages::pack(root, n).size();
    if (length <= PageLength)
        return true;
    MsgBox(QStringLiteral("Page \"%1\" was not saved: its answers take %2 characters, and the page holds at most %3. "
                          "Shorten them and save again.")
               .arg(ElderlyPages::menuCaption(n))
               .arg(length)
               .arg(PageLength),
           Msg::Exclamation, QStringLiteral("Message"));
    return false;
}

bool allPagesFit(QWidget* root)
{
    for (int n = 1; n <= ElderlyPages::PageCount; ++n)
        if (!pageFits(root, n))
            return false;
    return true;
}

} // namespace ElderlyTextColumns
