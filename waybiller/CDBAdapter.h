#pragma once
#include "WaybillRecord.h"

#include <CppSQLite3DB.h>

#include <QString>

class QComboBox;

// The waybill program's store, printdata.db of the program folder: its
// waybills, saved senders and receivers, areas, couriers with their print
// templates and the data of a print run. The only class that touches the
// file; one instance per process, used on the user-interface thread. Every
// outside value is a bound parameter. Failures are logged and become the
// operation's failure result; no transaction is ever left open.
class CDBAdapter {
public:
    static CDBAdapter& GetInstance();
    static void ReleaseInstance();

    void OpenDB();
    void CloseDB();
    [[nodiscard]] CppSQLite3DB& Db() { return m_db; }

    // Creates what is missing, with its seed rows, and adds the bill columns
    // an older store lacks, in one unit.
    void CreatTable();
    void InitAreaInfo();
    int UpdateAreaInfo();
    int DropNoteTables();

    // ---- Waybills ----
    [[nodiscard]] CppSQLite3Query GetExpressBillforPrint(bool all);
    [[nodiscard]] CppSQLite3Query GetExpressBillByID(const QString& id);
    int InsertExpressBill(const WaybillRecord& record);
    int UpdateExpressBill(const WaybillRecord& record, const QString& id);
    int DeleteExpressBill(const QString& id);
    int IncreasePrintCount(const QString& id);
    int UpdateBillCourier(const QString& courier, const QString& expressId, const QString& id);

    // ---- Senders and receivers ----
    int SaveExpSender(const WaybillRecord& record);
    int SaveBuyer(const WaybillRecord& record);
    [[nodiscard]] CppSQLite3Query GetExpressUserByNameType(const QString& text, int type);
    [[nodiscard]] CppSQLite3Query GetExpressUserByName(const QString& name, int type);

    // ---- Areas ----
    [[nodiscard]] CppSQLite3Query GetCityInfo(const QString& areaName);

    // ---- Couriers and print data ----
    [[nodiscard]] CppSQLite3Query GetNoteType();
    void InitGdsComBox(QComboBox* box);
    int GetDefaultNoteType(QString& name, QString& code);
    int SetDefaultNoteType(const QString& name);
    [[nodiscard]] QString GetNoteNameByCode(const QString& code);
    [[nodiscard]] QString GetNoteFileName(const QString& name);
    [[nodiscard]] CppSQLite3Query AddKeyWords(const QString& name, int& count);
    [[nodiscard]] CppSQLite3Query GetPrintSetup(const QString& name);
    int UpdatePrintSetup(const QString& setup, int entriesPerNote, int left, int top, const QString& other,
                         const QString& name);
    // Marks the courier's template as edited by the user (FIsEdited).
    int SetNoteEdited(const QString& name, int edited);
    void InsertPrintData(const WaybillRecord& record, int recordNo);
    [[nodiscard]] CppSQLite3Query GetQueryData(const QString& courier, const QString& cited, int recordNo,
                                               int entryNo, bool sample);
    int DeleteSysPrintData();

    // ---- Print jobs ----
    // Stores every waybill of a job (JSON, see the job format) as a new,
    // unprinted bill, all or none; 0 when stored, -1 otherwise.
    int ParseJsonData2DB(const QString& text);

private:
    CDBAdapter() = default;
    int SavePerson(const WaybillRecord& r, int type, const char* operation);
    void AddMissingBillColumns();
    void SeedTestData();
    void SeedCitations();
    void SeedCouriers();

    CppSQLite3DB m_db;
    QString m_lastSql;
};
