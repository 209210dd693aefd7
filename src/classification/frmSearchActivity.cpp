/*
 * Sets the shared catalogue picker to the activity procedure and table, with removal by click, the
 * last top node expanded, and no search band.
 */
#include "frmSearchActivity.h"

frmSearchActivity::frmSearchActivity()
    : CataloguePicker({QStringLiteral("Servies"), QStringLiteral("lstactivity"),
                       QStringLiteral("QEL..sp_QEL_GetActivity"), QStringLiteral("QEL..tbQELActivity"),
                       /*removeOnClick*/ true, /*expandLastTopNode*/ true, /*searchFrame*/ false})
{
}
