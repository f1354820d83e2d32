#include "BillPageSave.h"

#include "BillHead.h"
#include "BillKinds.h"
#include "BillLines.h"
#include "BillSaveRules.h"
#include "CNumEdit.h"
#include "CPurBLL.h"
#include "CQVMainServices.h"
#include "CSaleBLL.h"
#include "CSkinEdit.h"
#include "CSkinLabel.h"
#include "CSysBLL.h"
#include "CppSQLite3Exception.h"
#include "NumberText.h"
#include "PartnerStanding.h"
#include "ScopedTransaction.h"
#include "SkinMsgBox.h"

#include <QDateEdit>

#include <cmath>

namespace BillPageSave {

using namespace BillHead;

QStringList ReadHead(const HeadForm& form, const QString& amount, bool isReturn)
{
    return BillHead::Make(CSysBLL::CTime2CString(form.date->date().startOfDay()), form.code->text(),
                          form.remark->text(), amount, form.due->text(), form.rate->text(), form.paid->text(),
                          isReturn);
}

namespace {

// The head as the rules read it; the amounts parsed as the page shows them.
BillSaveRules::Head ReadHeadValues(const QString& mode, const QString& prompt, const QString& partner,
                                   const PartnerStanding& standing, const QStringList& head, bool stored)
{
    const auto money = [](QString text) {
        double v = 0;
        ParseMoney(text, v);
        return v;
    };
    return {mode,
            prompt,
            partner,
            standing,
            head[kAmount],
            StringToDouble(head[kAmount]),
            money(head[kDue]),
            money(head[kPaid]),
            head[kDue],
            head[kPaid],
            stored};
}

}  // namespace

bool PassHead(CQVMainServices& main, const QString& mode, const QString& prompt, CBalloonTip* tip,
              const BillTips::HeadFields& at, double zero, bool stored, QString& partner, QStringList& head,
              bool& newPartner)
{
    const PartnerStanding standing = ReadPartnerStanding(main.m_db, partner);
    const SaveCheck refusal = BillSaveRules::CheckHead(ReadHeadValues(mode, prompt, partner, standing, head, stored));
    if (BillTips::ShowHeadRefusal(tip, refusal, at))
        return false;
    newPartner = standing.missing;
    if (partner.isEmpty())
        partner = mode == QStringLiteral("销售") ? QStringLiteral("零售客户") : QStringLiteral("零散供应商");
    if (std::fabs(StringToDouble(head[kAmount])) < zero) {
        head[kDue] = QStringLiteral("0");
        head[kPaid] = QStringLiteral("0");
    }
    return true;
}

bool ConfirmPartner(const QString& mode, bool stored, const QString& storedPartner, const QString& partner,
                    QWidget* partnerField)
{
    if (!stored)
        return true;
    // Compared in the form the store keeps names in, as the partner is.
    QString from = storedPartner;
    CSysBLL::GetSafeString(from);
    const QString question = BillSaveRules::PartnerChangeQuestion(mode, from, partner);
    if (question.isEmpty() || SkinMsgBox(mode + QStringLiteral("单"), question, MsgBox::IconQuestion,
                                         MsgBox::ButtonsYesNo | MsgBox::DefaultSecond) == MsgBox::ResultOk)
        return true;
    partnerField->setFocus();
    return false;
}

QStringList MakeLine(const CQVMainServices& main, const LineCells& cells, int columns)
{
    QStringList line(columns);
    line[BillLine::kProductCode] = cells.code;
    line[BillLine::kProductName] = cells.name;
    line[BillLine::kUnitName] = cells.unit;
    line[BillLine::kPrice] = FormatDecimal(cells.price, main.m_nPriceDecimals);
    line[BillLine::kCount] = FormatDecimal(cells.qty, main.m_nCountDecimals);
    line[BillLine::kAmount] = FormatDecimal(cells.amount, main.m_nMoneyDecimals);
    line[BillLine::kRemark] = cells.remark;
    // After the remark: the product's id, which the stores do not read.
    line[BillLine::kRemark + 1] = cells.productId;
    return line;
}

bool Store(CQVMainServices& main, const StoreRun& run, QString& billId, QString& billCode, const StoreCall& store,
           const PointCall& point)
{
    const bool saved = BillKinds::IsStored(billId);
    const QString caption = BillSaveRules::StoreCaption(saved);
    QString errText;
    try {
        ScopedTransaction tx(main.m_db);
        const int result = store(saved, errText);
        if (result < 0) {
            tx.rollback();
            // A line the store could not resolve is pointed at; any other
            // failure is told, and the page keeps what was entered.
            if (!point(saved, result, errText))
                SkinMsgBox(caption, BillSaveRules::StoreFailureText(saved, errText), MsgBox::IconError);
            return false;
        }
        // The counter of the month the bill now belongs to: always for a new
        // bill, for a saved one only when it moved to another month.
        if (!saved || run.codeMonthDate.left(7) != run.startDate.left(7))
            CSysBLL().UpDateBillCode(main.m_db, BillKinds::CodePrefix(run.mode), run.date);
        // Read back before the commit: what the page shows and prints from
        // now on is the bill as stored.
        const QString storedCode = run.mode == QStringLiteral("销售")
                                       ? CSaleBLL().QueryBillCodeByID(main.m_db, result)
                                       : CPurBLL().QueryBillCodeByID(main.m_db, result);
        tx.commit();
        billId = QString::number(result);
        billCode = storedCode;
        return true;
    } catch (const CppSQLite3Exception& e) {
        SkinMsgBox(caption, BillSaveRules::StoreFaultText(saved, errText, e.errorMessage()), MsgBox::IconError);
    } catch (...) {
        SkinMsgBox(caption, QStringLiteral("失败！"), MsgBox::IconError);
    }
    return false;
}

QString ShowStoredCode(const StoredCode& code, QString& startCode)
{
    code.label->setText(code.stored);
    code.label->RedrawInParent();
    if (code.inStartMonth)
        startCode = code.stored;
    QStringList notes;
    for (const QString& note : {BillTips::CodeTakenText(code.shown, code.stored), code.newPartner})
        if (!note.isEmpty())
            notes.append(note);
    const QString note = notes.join(QStringLiteral("\r\n"));
    BillTips::ShowSavedNote(code.tip, code.label, note);
    return note;
}

}  // namespace BillPageSave
