/*
 * Cleans a by-value copy in place, leaving the caller's string unchanged.
 */
#include "ContactNames.h"

#include <CSysBLL.h>

QString ContactNames::Safe(QString text)
{
    CSysBLL::GetSafeString(text);
    return text;
}
