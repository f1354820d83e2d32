/*
 * Reads the print kinds from the database into records the caller owns. Each row is copied field
 * by field, given its icon and then appended, so the result keeps the query's order.
 */
#include "NoteTypeRecords.h"

#include <CAppInfo.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <FunIconPainter.h>
#include <FuncRecordFromQuery.h>

namespace {

// The function whose icon a kind borrows, from its icon file's name.
QString IconFunction(const QString& iconFile) { return iconFile.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('.'), 0, 0); }

}  // namespace

std::vector<std::unique_ptr<CAppInfo>> LoadNoteTypeRecords(CppSQLite3DB& db, int edited)
{
    std::vector<std::unique_ptr<CAppInfo>> records;
    try {
        for (CppSQLite3Query q = CSysBLL().GetNoteInfo(db, edited); !q.eof(); q.nextRow()) {
            auto r = std::make_unique<CAppInfo>();
            r->FuncCode = q.getStringField(QStringLiteral("FCode"));
            // A code that is not a number gives ID 0; FuncCode still holds the text.
            r->ID = r->FuncCode.toInt();
            r->FuncType = q.getStringField(QStringLiteral("FNoteFileName"));
            r->FuncName = q.getStringField(QStringLiteral("FNoteTypeName"));
            r->SmallIcon = q.getStringField(QStringLiteral("FSmallIcon"));
            r->BigIcon = q.getStringField(QStringLiteral("FBigIcon"));
            LoadRecordIcon(r.get());
            // Drawn only when loading left neither picture nor bitmap. "F1030_S.bmp" and
            // "F1030.bmp" both lead to F1030.
            if (r->iconPicture.isNull() && r->iconBitmap.isNull())
                r->iconPicture = FunIconPainter::Drawn(IconFunction(r->SmallIcon), r->FuncName);
            // Taken before the push, so the size is this record's own index: 0 for the first.
            r->listIndex = int(records.size());
            records.push_back(std::move(r));
        }
    } catch (const CppSQLite3Exception& e) {
        // The failure is logged, not passed on; a caller sees just a shorter or empty list.
        CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
    }
    return records;
}
