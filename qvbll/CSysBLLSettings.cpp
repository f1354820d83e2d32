// Key-value settings of SysSetting: plain and typed reads, and the writer
// that adds a key on its first use.
#include "CSysBLL.h"
#include "SysSettings.h"

namespace {

const QString kSettingSql = QStringLiteral("SELECT SettingVal FROM  SysSetting  WHERE SettingType=? ");

}  // namespace

// The default answers for a missing row and, passed on to getIntField, for a NULL value.
int CSysBLL::GetSysSettingForint(CppSQLite3DB& db, const QString& key, int defaultValue)
{
    const CppSQLite3Query q = db.execQuery(kSettingSql, {key});
    return q.eof() ? defaultValue : q.getIntField(0, defaultValue);
}

// The default applies only when the key has no row; a row holding empty text gives that empty text
// back.
QString CSysBLL::GetSysSettingForCString(CppSQLite3DB& db, const QString& key, const QString& defaultValue)
{
    const CppSQLite3Query q = db.execQuery(kSettingSql, {key});
    return q.eof() ? defaultValue : q.fieldValue(0);
}

// A value of -1 means the bill type is still undecided. It is then settled by counting SaleBills:
// 3 bills of type 1 against 5 of type 2 give 2, while a tie, such as no bills at all, gives 1. The
// result is stored, so later calls return it without counting again.
int CSysBLL::GetSysSetting_SaleBillType(CppSQLite3DB& db)
{
    const int stored = GetSysSettingForint(db, SysSettings::kBillType.Key(), SysSettings::kBillType.DefaultInt());
    if (stored != -1)
        return stored;
    const int ordinary = db.execScalar(QStringLiteral("SELECT COUNT(*) AS S  FROM SaleBills WHERE BillType=1;"));
    const int second = db.execScalar(QStringLiteral("SELECT COUNT(*) AS S  FROM SaleBills WHERE BillType=2;"));
    const int kind = ordinary < second ? 2 : 1;
    UpdateSysSetting(db, SysSettings::kBillType.Key(), QString::number(kind));
    return kind;
}

QString CSysBLL::GetSysSetting(CppSQLite3DB& db, const QString& key)
{
    return GetSysSettingForCString(db, key, QStringLiteral("2"));
}

// An existing row is left alone even if its value is empty.
void CSysBLL::KeepSysSettingDefault(CppSQLite3DB& db, const QString& key, const QString& value)
{
    if (db.execScalar(QStringLiteral("SELECT COUNT(*) FROM SysSetting WHERE SettingType=?"), {key}) < 1)
        (void)UpdateSysSetting(db, key, value);
}

int CSysBLL::UpdateSysSetting(CppSQLite3DB& db, const QString& key, const QString& value)
{
    const int rows = db.execScalar(QStringLiteral("SELECT COUNT(*)  FROM  SysSetting  WHERE SettingType=? "), {key});
    if (rows < 1)
        return db.execDML(QStringLiteral("INSERT INTO  SysSetting (SettingType,SettingVal) VALUES(? ,? )"),
                          {key, value});
    // Parameters bind in the order of the question marks, so the value comes before the key here,
    // the reverse of the INSERT.
    return db.execDML(QStringLiteral("UPDATE SysSetting SET SettingVal=? WHERE SettingType=? "), {value, key});
}
