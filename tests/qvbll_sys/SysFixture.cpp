#include "SysFixture.h"

namespace {

const char* const kDataTables[] = {
    "CREATE TABLE BillCode (BillType VARCHAR(30) NULL, PreCode VARCHAR(30) NULL, YearMonth VARCHAR(30) NULL,"
    " LastNO INTEGER DEFAULT 0)",
    "CREATE TABLE SysSetting (SettingType VARCHAR(20) NOT NULL, SettingVal VARCHAR(20) NOT NULL)",
    "CREATE TABLE SystemInfo (Industry VARCHAR(30) NULL, CompanyName VARCHAR(100) NULL, OperMode VARCHAR(30) NULL,"
    " Area VARCHAR(100) NULL, Age VARCHAR(30) NULL, Degree VARCHAR(30) NULL, Sex VARCHAR(30) NULL,"
    " IsIncludeNet INTEGER DEFAULT 0, TotalHour NUMERIC(20,4) DEFAULT 0, Version VARCHAR(30) DEFAULT '1.0.0.1',"
    " StoreAddress VARCHAR(100), Contact VARCHAR(100), WebSite VARCHAR(100), Email VARCHAR(100),"
    " SafeEmail VARCHAR(100), Field1 VARCHAR(100) NULL, Field2 VARCHAR(100) NULL, Field3 VARCHAR(100) NULL,"
    " Field4 VARCHAR(100) NULL, Field5 VARCHAR(100) NULL, Field6 VARCHAR(100) NULL, Field7 VARCHAR(100) NULL,"
    " SysGUID VARCHAR(100) NULL, CreateDate VARCHAR(30) NULL, LastUpdateDate VARCHAR(30) NULL)",
    "CREATE TABLE OnlineUser (UserName VARCHAR(30) NOT NULL PRIMARY KEY, Password VARCHAR(100) NULL,"
    " UserNumber VARCHAR(30) NULL, CompanyName VARCHAR(100) NULL, Address VARCHAR(100) NULL,"
    " PostCode VARCHAR(30) NULL, Contactor VARCHAR(30) NULL, Mobile VARCHAR(30) NULL, Tel VARCHAR(30) NULL,"
    " Fax VARCHAR(30) NULL, Email VARCHAR(100) NULL, IsDisable INTEGER DEFAULT 0, IsDelete INTEGER DEFAULT 0,"
    " CreateDate VARCHAR(30) NULL, LastUpdateDate VARCHAR(30) NULL)",
    "CREATE TABLE SaleBills (SaleID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, BillCode VARCHAR(30) DEFAULT '',"
    " BillType INTEGER DEFAULT 0, CompanyID INTEGER DEFAULT 0, CompanyCode VARCHAR(30) DEFAULT '',"
    " CompanyName VARCHAR(100) DEFAULT '', BillAmount NUMERIC(10,2) DEFAULT 0.00,"
    " DiscountAmount NUMERIC(10,2) DEFAULT 0.00, DiscountRate NUMERIC(10,6) DEFAULT 1.00,"
    " GetAmount NUMERIC(10,2) DEFAULT 0.00, OweAmount NUMERIC(10,2) DEFAULT 0.00, BillDate VARCHAR(30) DEFAULT '',"
    " IsDelete INTEGER DEFAULT 0, IsSystem INTEGER DEFAULT 0, SyncState INTEGER DEFAULT 0,"
    " UserID INTEGER DEFAULT 0, UserName VARCHAR(30) DEFAULT '', CreateDate VARCHAR(30) DEFAULT '',"
    " LastUpdateDate VARCHAR(30) DEFAULT '', Remark VARCHAR(300) DEFAULT '')",
    "CREATE TABLE PurBills (PurID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, BillCode VARCHAR(30) DEFAULT '',"
    " BillType INTEGER DEFAULT 0, CompanyID INTEGER DEFAULT 0, CompanyCode VARCHAR(30) DEFAULT '',"
    " CompanyName VARCHAR(100) DEFAULT '', BillAmount NUMERIC(10,2) DEFAULT 0.00,"
    " DiscountAmount NUMERIC(10,2) DEFAULT 0.00, DiscountRate NUMERIC(10,6) DEFAULT 1.00,"
    " GetAmount NUMERIC(10,2) DEFAULT 0.00, OweAmount NUMERIC(10,2) DEFAULT 0.00, BillDate VARCHAR(30) DEFAULT '',"
    " IsDelete INTEGER DEFAULT 0, IsSystem INTEGER DEFAULT 0, SyncState INTEGER DEFAULT 0,"
    " UserID INTEGER DEFAULT 0, UserName VARCHAR(30) DEFAULT '', CreateDate VARCHAR(30) DEFAULT '',"
    " LastUpdateDate VARCHAR(30) DEFAULT '', Remark VARCHAR(300) DEFAULT '')",
    "CREATE TABLE Products (ProductID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, ServerID INTEGER NULL,"
    " ProductName VARCHAR(100), ProductCode VARCHAR(30) NULL, Spec VARCHAR(100) NULL, SearchCode VARCHAR(30) NULL,"
    " UnitID INTEGER NULL, UnitName VARCHAR(30) NULL, TypeID INTEGER NULL, TypeName VARCHAR(30) NULL,"
    " StyleID INTEGER NULL, StyleType VARCHAR(30) NULL, WareHouseID INTEGER DEFAULT 0,"
    " WareHouseName VARCHAR(100) NULL, InPrice NUMERIC(10,4) DEFAULT 0, OutPrice NUMERIC(10,4) DEFAULT 0,"
    " Price NUMERIC(10,4) DEFAULT 0, WholesalePrice NUMERIC(10,4) DEFAULT 0, NetPrice NUMERIC(10,4) DEFAULT 0,"
    " InitStock NUMERIC(10,4) NULL, InitAmount NUMERIC(10,2) NULL, CurStock NUMERIC(10,4) NULL,"
    " HighStock NUMERIC(10,4) DEFAULT 0, LowStock NUMERIC(10,4) DEFAULT 0, IsLocal INTEGER DEFAULT 1,"
    " IsDisable INTEGER DEFAULT 0, IsDelete INTEGER DEFAULT 0, SyncState INTEGER NULL, UserID INTEGER DEFAULT 0,"
    " UserName VARCHAR(30) DEFAULT '', CreateDate VARCHAR(30) NULL, LastUpdateDate VARCHAR(30) NULL,"
    " Remark VARCHAR(300))",
    "CREATE TABLE UserSelProdType (ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, TypeName VARCHAR(100) NOT NULL,"
    " Industry VARCHAR(100) NOT NULL, IsImport INTEGER DEFAULT 0, CreateDate VARCHAR(30) NULL,"
    " LastUpdateDate VARCHAR(30) NULL)",
    "CREATE TABLE SystemProdType (ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, TypeName VARCHAR(100) NOT NULL,"
    " SearchCode VARCHAR(30) NULL, ParentID INTEGER DEFAULT 0, Code VARCHAR(30) NULL, CreateDate VARCHAR(30) NULL)",
    "CREATE TABLE NoteType (FID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, FCode VARCHAR(10) NOT NULL,"
    " FNoteTypeName VARCHAR(30) NOT NULL, FNoteFileName VARCHAR(30) NULL, FIsEdited INTEGER DEFAULT 0,"
    " FSmallIcon VARCHAR(30) NULL, FBigIcon VARCHAR(30) NULL, FOrderNO INTEGER DEFAULT 0,"
    " FPrintSetup VARCHAR(2048000) NULL, FEntrysPerNote INTEGER DEFAULT 0, OtherPrintSet VARCHAR(1000) NULL,"
    " FNotePrintID INTEGER DEFAULT 0, FInUse INTEGER DEFAULT 0, FPrintTable VARCHAR(30), FLeft INTEGER DEFAULT 0,"
    " FTop INTEGER DEFAULT 0)",
    "CREATE TABLE NoteCitation (FID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, FNoteType VARCHAR(10) NOT NULL,"
    " FCode VARCHAR(30) NOT NULL, FCitationName VARCHAR(50) NOT NULL, FInEntry INTEGER DEFAULT 0,"
    " FIsMoney INTEGER DEFAULT 0)",
    "CREATE TABLE SysPrintData (RecordNo INTEGER DEFAULT 0, EntryNo INTEGER DEFAULT 0,"
    " KeyWordName VARCHAR(50) DEFAULT '', KeyWordValue VARCHAR(50) DEFAULT '', BillType VARCHAR(30) DEFAULT '')",
    "ALTER TABLE SysPrintData ADD KeyWordType VARCHAR(100) NULL",
    "CREATE TABLE SysPrintTestData (RecordNo INTEGER DEFAULT 0, EntryNo INTEGER DEFAULT 0,"
    " KeyWordName VARCHAR(50) DEFAULT '', KeyWordValue VARCHAR(50) DEFAULT '', BillType VARCHAR(30) DEFAULT '',"
    " KeyWordType VARCHAR(100) NULL)",
};

const char* const kDataSeeds[] = {
    "INSERT INTO BillCode(BillType,PreCode,YearMonth,LastNO) VALUES('XSD','XSD','201004',0)",
    "INSERT INTO BillCode(BillType,PreCode,YearMonth,LastNO) VALUES('JHD','JHD','201004',0)",
    "INSERT INTO BillCode(BillType,PreCode,YearMonth,LastNO) VALUES('SKD','SKD','201004',0)",
    "INSERT INTO BillCode(BillType,PreCode,YearMonth,LastNO) VALUES('FKD','FKD','201004',0)",
    "INSERT INTO BillCode(BillType,PreCode,YearMonth,LastNO) VALUES('SZD','SZD','201004',0)",
    "INSERT INTO SysSetting(SettingType,SettingVal) VALUES('PriceDecimalDot','2')",
    "INSERT INTO SysSetting(SettingType,SettingVal) VALUES('CountDecimalDot','2')",
    "INSERT INTO SysSetting(SettingType,SettingVal) VALUES('MoneyDecimalDot','2')",
    "INSERT INTO SysSetting(SettingType,SettingVal) VALUES('AccountMode','1')",
    "INSERT INTO SystemInfo VALUES('','','','广东','30-40','中等教育','男',1,0,'3.1.9.0','','','','','','','','',"
    "'','','','3.1.9.0','','2013-05-01 08:00:00','2013-05-01 08:00:00')",
    "INSERT INTO NoteType(FCode,FNoteTypeName,FInUse) VALUES('001','销售单',1)",
    "INSERT INTO NoteCitation(FNoteType,FCode,FCitationName,FInEntry,FIsMoney) VALUES('001','ProductName','@品名',1,0)",
    "INSERT INTO NoteCitation(FNoteType,FCode,FCitationName,FInEntry,FIsMoney) VALUES('001','BillAmount','@单据金额',0,1)",
};

}  // namespace

void SysTest::SetUp()
{
    db.open(folder.file(QStringLiteral("data.db")));
    for (const char* sql : kDataTables)
        db.execDML(QString::fromUtf8(sql));
    for (const char* sql : kDataSeeds)
        db.execDML(QString::fromUtf8(sql));
    statDb.open(folder.file(QStringLiteral("syscfg")));
    statDb.execDML(QStringLiteral("CREATE TABLE OperateInfo (UseDate VARCHAR(30) NOT NULL, FunNo VARCHAR(30) NOT NULL,"
                                  " UseTimes INTEGER DEFAULT 0)"));
    m_oldNotifier = BllNotifier::Install(&notifier);
    m_oldStore = SecretStore::Install(&secrets);
}

void SysTest::TearDown()
{
    SecretStore::Install(m_oldStore);
    BllNotifier::Install(m_oldNotifier);
}

QString SysTest::Scalar(const QString& sql, const SqlParams& params) { return db.execScalarStr(sql, params); }

int SysTest::Count(const QString& sql, const SqlParams& params) { return db.execScalar(sql, params); }
