#pragma once
// The sale bill list's statement as the bill library runs it, for the
// floors that run it bare: ?1 and ?2 the dates, ?3 the LIKE pattern of the
// search ("%%" for none).
namespace BareSqlite {

inline constexpr const char* kSaleBillListSql =
    "SELECT * FROM SaleBills WHERE SaleID IN (SELECT DISTINCT A.SaleID FROM SaleBills A, SaleBillItems B, "
    "Companies C WHERE B.BillCode=A.BillCode AND A.BillDate BETWEEN ?1 AND ?2 AND C.CompanyName=A.CompanyName "
    "AND C.CompanyType IN (1,2) AND A.IsDelete=0 AND A.IsSystem=0 AND (A.BillCode LIKE ?3 OR A.CompanyCode "
    "LIKE ?3 OR A.CompanyName LIKE ?3 OR A.Remark LIKE ?3 OR B.ProductName LIKE ?3 OR B.SearchCode LIKE ?3 OR "
    "C.SearchCode LIKE ?3 OR B.Remark LIKE ?3)) ORDER BY BillDate DESC, BillCode DESC;";

}  // namespace BareSqlite
