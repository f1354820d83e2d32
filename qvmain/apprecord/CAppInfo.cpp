/*
 * Picks a record's mark by IsHot and drops its pictures all together.
 */
#include "CAppInfo.h"

CAppInfo::~CAppInfo() = default;

QImage CAppInfo::Mark() const { return IsHot == 1 ? newMark : IsHot == 2 ? hotMark : QImage(); }

void CAppInfo::ClearPictures()
{
    iconPicture = QImage();
    iconBitmap = QImage();
    newMark = QImage();
    hotMark = QImage();
}
