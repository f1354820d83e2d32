#pragma once
#include <PrintKinds.h>
#include <SysSettings.h>

#include <QString>

// What makes the customers page the suppliers page: texts, company type,
// rights, the setting of the zero filter, print and import kinds, and the
// few places where the two pages behave differently. The page is one class;
// a side is chosen when it is made.
struct PartnerPageSide {
    int companyType;  // CompanyType of Companies: 1 customers, 2 suppliers

    // Texts.
    QString title;        // title button, tab and function name
    QString searchLabel;  // before the search edit
    QString prompt;       // cue text of the empty search edit, read as no filter
    QString allWord;      // the picker's "all" row, read as no filter too
    QString newButton;
    QString codeHeader, nameHeader, amountHeader, payButton;
    QString totalLabel;  // before the formatted total
    QString boxTitle;    // message boxes and tips
    QString reportName;  // the debt report's function name (the link's text)
    QString reportIcon;

    // Rights.
    QString rightNew, rightEdit, rightDelete, rightImport, rightExport, rightPrint, rightReport, rightPay;

    // Setting: 1 hides the partners whose debt is zero.
    const SysSettingDef* hideZero = nullptr;

    // Export, print and import.
    QString exportTitle, exportHeaders;
    const PrintKind* print = nullptr;
    int importKind;

    // The form and the row actions.
    QString nameLabel, curLabel, initLabel, addressLabel;
    QString emptyNameTip, takenNameTip, deletedTip, disableRefusedTip;
    bool receipt;  // the row's money button takes a receipt (else makes a payment)
    // The form's columns: labels from x label1, fields from x field1 to
    // shortEnd (contact, fax) or wideEnd (name, address); the second and
    // third label and field columns; the left edge of 保存(&O).
    struct FormColumns {
        int label1, field1, shortEnd, label2, field2, wideEnd, label3, field3, end3, save;
    } form{};

    // Behaviour the suppliers page has of its own.
    // Toolbar buttons keep their places when a right hides one.
    bool fixedToolbar = false;
    // A click leaves the active cell in column 0 and recolours only the
    // previously highlighted row.
    bool clickToRowNumber = false;
    // A press on the debt column moves the active cell to column 0.
    bool amountPressMoves = true;

    [[nodiscard]] static const PartnerPageSide& Customers();
    [[nodiscard]] static const PartnerPageSide& Suppliers();
};
