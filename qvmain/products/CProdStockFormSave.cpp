// The product form of the products and stock page: the save with its
// duplicate checks, the hints at the fields, and the cancel.
#include "CProdStockDlg.h"
#include "CProdStockForm.h"
#include "ProdStockFormNames.h"
#include "ProductMatch.h"
#include "ProductNames.h"

#include <CBalloonTip.h>
#include <CNumEdit.h>
#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSysBLL.h>
#include <IniFile.h>
#include <NumberText.h>
#include <ScopedTransaction.h>
#include <ShellNames.h>
#include <SkinMsgBox.h>
#include <WaitCursor.h>

#include <vector>

namespace PF = ProdStockFormNames;

using ProductMatch::Lookup;
using ProductMatch::Match;

void CProdStockForm::ShowFieldHint(const QString& text, const QString& iniKey, QWidget* field)
{
    CBalloonTip* tip = m_page.m_tip;
    if (!tip || !field)
        return;
    const QString ini = m_page.m_pMainDlg->m_strAppFolder + ShellNames::kMainIni;
    if (IniFile::readInt(ini, PF::kHintSection, iniKey, 1) != 1)
        return;
    tip->SetAutoPopDelay(CBalloonTip::kDefaultDelay);
    tip->ShowHelpTooltip(field->mapToGlobal(QPoint(10, field->height() - 10)), text);
}

bool CProdStockForm::Refuse(QWidget* field, const QString& iniKey, const QString& text)
{
    // The focus first: the balloon hides when its window takes input.
    field->setFocus();
    ShowFieldHint(text, iniKey, field);
    return false;
}

void CProdStockForm::OnButtonSave()
{
    if (!SaveProduct(m_nEditProductID, m_name->text(), m_code->text(), m_category->text(), m_unit->text(),
                     m_price->text(), m_inPrice->text(), m_wholesale->text(), m_stock->text(), m_remark->text()))
        return;
    if (m_bNewProduct) {
        // Ready for the next product of the same category and unit.
        ClearAfterSave();
        m_name->setFocus();
        SelectName();
        return;
    }
    CloseForm();
    m_category->clear();
    m_unit->clear();
    ClearAfterSave();
}

void CProdStockForm::ClearAfterSave()
{
    m_page.FillGrid(m_page.m_strCurType);
    m_nEditProductID = 0;
    m_name->clear();
    m_code->clear();
    // Zero in the shop's decimals, as a new product's form starts.
    const CQVMainServices& main = *m_page.m_pMainDlg;
    const QString price = FormatDecimal(0, main.m_nPriceDecimals);
    const QString count = FormatDecimal(0, main.m_nCountDecimals);
    for (QLineEdit* e : {static_cast<QLineEdit*>(m_price), static_cast<QLineEdit*>(m_inPrice),
                         static_cast<QLineEdit*>(m_wholesale)})
        e->setText(price);
    m_stock->setText(count);
    m_initStock->setText(count);
    m_remark->clear();
}

void CProdStockForm::CloseForm()
{
    EnableListActions(true);
    m_page.m_bFormOpen = false;
    m_page.m_bFormShown = false;
    m_page.LayoutControls(false);
}

void CProdStockForm::OnButtonCancel()
{
    DestroyUnitDrop();
    CloseForm();
    m_page.FillGrid(m_page.m_strCurType);
}

// What the form holds at the save, made safe for the statements.
struct CProdStockForm::ProductValues {
    QString name, code, category, unit, remark, curStock, inPrice, price, wholesale;

    // A new product with these values; true when the name was taken meanwhile.
    [[nodiscard]] bool Add(CppSQLite3DB& db) const
    {
        bool duplicate = false;
        CppSQLite3Query q = CProductsBLL().AddProducts(db, name, code, category, unit, curStock, inPrice, price,
                                                       wholesale, true, remark, duplicate);
        q.finalize();
        return duplicate;
    }
    [[nodiscard]] int Update(CppSQLite3DB& db, int productId) const
    {
        return CProductsBLL().UpdateProducts(db, productId, name, code, category, unit, curStock, inPrice, price,
                                             wholesale, remark);
    }
};

bool CProdStockForm::SaveEdited(CppSQLite3DB& db, int productId, const std::vector<Match>& rows,
                                const ProductValues& v)
{
    const bool conflict = !rows.empty() && !(rows.size() == 1 && rows.front().id == productId);
    if (conflict) {
        // The first other product the lookup found: the edited one itself
        // may be among the rows.
        Match other;
        for (const Match& m : rows)
            if (m.id != productId) {
                other = m;
                break;
            }
        const QString text = PF::kEditClash.arg(other.code, other.name);
        if (other.name != v.name && !v.code.isEmpty() && other.code == v.code)
            return Refuse(m_code, PF::kKeyCode, text);
        return Refuse(m_name, PF::kKeyName, text);
    }
    if (rows.empty()) {
        CppSQLite3Query q = CProductsBLL().GetProductsByID(db, productId);
        const bool gone = q.eof();
        q.finalize();
        if (gone)
            return Refuse(m_name, PF::kKeyName, PF::kDeleted);
    }
    if (v.Update(db, productId) != 1)
        return Refuse(m_name, PF::kKeyName, PF::kUpdateFailed);
    return true;
}

bool CProdStockForm::SaveNew(CppSQLite3DB& db, const std::vector<Match>& rows, const ProductValues& v)
{
    if (rows.empty()) {
        if (v.Add(db))
            return Refuse(m_name, PF::kKeyName, PF::kAddDuplicate);
        return true;
    }
    const Match& kept = rows.back();
    if (!kept.local) {
        // A catalogue product of this name or code gives way to the shop's own.
        CProductsBLL().DeleteProducts(db, kept.id);
        if (v.Add(db))
            return Refuse(m_name, PF::kKeyName, PF::kAddDuplicate);
        return true;
    }
    const bool sameCode = v.code == kept.code;
    const bool sameName = v.name == kept.name;
    if (sameCode && !sameName)
        return Refuse(m_code, PF::kKeyCode,
                      (kept.disabled ? PF::kCodeClashHistory : PF::kCodeClash).arg(kept.code, kept.name));
    if (!sameCode && sameName)
        return Refuse(m_name, PF::kKeyName,
                      (kept.disabled ? PF::kNameClashHistory : PF::kNameClash).arg(kept.code, kept.name));
    if (sameCode && sameName) {
        if (!kept.disabled)
            return Refuse(m_name, PF::kKeyName, PF::kExists);
        // The stopped product comes back with the values entered.
        if (v.Update(db, kept.id) != 1)
            return Refuse(m_name, PF::kKeyName, PF::kAddFailed);
        return true;
    }
    (void)v.Add(db);
    return true;
}

bool CProdStockForm::SaveProduct(int productId, const QString& nameIn, const QString& codeIn,
                                 const QString& /*category*/, const QString& /*unit*/, const QString& price,
                                 const QString& inPrice, const QString& wholesale, const QString& curStock,
                                 const QString& /*remark*/)
{
    WaitCursor wait;
    // Name, category, unit and remark as the fields hold them now (a pick
    // in a drop-down may have changed them since the call was made).
    ProductValues v{m_name->text(), codeIn, m_category->text(), m_unit->text(), m_remark->text(),
                    curStock, inPrice, price, wholesale};
    Q_UNUSED(nameIn);
    for (QString* text : {&v.name, &v.code, &v.category, &v.unit, &v.remark})
        CSysBLL::GetSafeString(*text);
    if (v.unit == PF::kUnitPrompt)
        v.unit.clear();
    if (v.category == PF::kCategoryPrompt)
        v.category.clear();
    if (v.name.isEmpty())
        return Refuse(m_name, PF::kKeyName, PF::kEmptyName);

    CQVMainServices& main = *m_page.m_pMainDlg;
    CppSQLite3DB& db = main.m_db;
    try {
        const std::vector<Match> rows = Lookup(db, v.name, v.code);
        // One unit of work per save: committed only when the step succeeded,
        // rolled back by the scope on a refusal or a database error.
        ScopedTransaction work(db);
        if (!(productId != 0 ? SaveEdited(db, productId, rows, v) : SaveNew(db, rows, v)))
            return false;
        work.commit();
    } catch (const CppSQLite3Exception& e) {
        SkinMsgBox(ProductNames::kMsgCaption, e.errorMessage(), 48, 0);
        return false;
    }
    // After the commit, so the quick-search lists see the new state.
    main.LoadProdListCache(0);
    return true;
}
