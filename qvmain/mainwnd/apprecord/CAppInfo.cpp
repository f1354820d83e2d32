/*
 * Drops an entry's four pictures together by replacing them with null images.
 */
#include "CAppInfo.h"

CAppInfo::~CAppInfo() = default;

void CAppInfo::ClearPictures()
{
    iconPicture = QImage();
    iconBitmap = QImage();
    newMark = QImage();
    hotMark = QImage();
}
