// The save of the clothing product panel: the product row with its name and
// code checks, the stock grid and the style type, in one transaction; and
// the cancel.
#include "CProdEditDlg.h"

#include "CProdSkuGrid.h"
#include "ProdEditNames.h"
#include "ProductMatch.h"
#include "ProductNames.h"

#include <CBalloonTip.h>
#include <CClothingBLL.h>
#include <CNumEdit.h>
#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <C_Grid.h>
#include <CppSQLite3Exception.h>
#include <GridView.h>
#include <ScopedTransaction.h>
#include <SkinMsgBox.h>
#include <WaitCursor.h>

namespace PE = ProdEditNames;
using ProductMatch::Match;

// Cleans the fields, saves inside one transaction and then readies the panel for the next product.
// A refusal or a database error returns before ResetForNext, so the entries stay in the fields.
void CProdEditDlg::OnButtonSave()
{
    // An open cell editor is ended first, since the grid retotals when an edit ends and the save
    // must work on the final quantities.
    C_Grid* grid = m_grid->Grid();
    if (grid->view().isEditing())
        grid->view().endEdit(true);
    grid->Cell(0, 0).SetFocus();

    QString name = m_name->text();
    QString code = m_code->text();
    QString category = m_category->text();
    QString unit = m_unit->text();
    QString style = m_style->text();
    QString remark = m_remark->text();
    // The loop works through pointers, so the locals themselves are cleaned, and a name that
    // cleaning leaves empty is refused as empty below.
    for (QString* text : {&name, &code, &category, &unit, &style, &remark})
        CSysBLL::GetSafeString(*text);
    if (name.isEmpty()) {
        Refuse(m_name, PE::kEmptyName);
        return;
    }
    if (unit == PE::kUnitPrompt)
        unit.clear();
    if (category == PE::kCategoryPrompt)
        category.clear();

    CppSQLite3DB& db = m_main.m_db;
    const int editedId = m_productId;
    try {
        ScopedTransaction work(db);
        if (SaveProductAndStyle(editedId, name, code, category, unit, m_price->text(), m_inPrice->text(),
                                m_wholesale->text(), m_curStock->text(), remark, style) == 0) {
            // The product row may already be written when the grid or the style link fails, so a
            // result of 0 undoes the whole save.
            work.rollback();
            return;
        }
        work.commit();
    } catch (const CppSQLite3Exception&) {
        SkinMsgBox(ProductNames::kMsgCaption, PE::kUnknownError, MsgBox::IconWarning, MsgBox::ButtonsOk);
        return;
    }
    // After the commit, so the quick-search lists see the saved state.
    m_main.LoadProdListCache(0);

    // An edit is reported at once and leaves the fields empty. After an add the category, unit and
    // style stay for the next product, and the report waits for the cancel, which finds m_saved
    // set.
    if (editedId != 0) {
        emit EditFinished(1);
        m_grid->ResetSizeColumns();
        ResetForNext(QString(), QString(), QString());
    } else {
        ResetForNext(category, unit, style);
    }
}

void CProdEditDlg::ResetForNext(const QString& category, const QString& unit, const QString& style)
{
    // With id 0 the next save adds a product instead of writing over the one just saved.
    m_productId = 0;
    m_saved = true;
    // ClearSkuGrid leaves the grid's loading flag on, so it is switched off after the clear; while
    // it is on, typing a colour does not filter the colour list.
    m_grid->ClearSkuGrid();
    m_grid->SetLoading(false);
    m_name->SetText(QString());
    m_code->SetText(QString());
    m_category->SetText(category);
    m_unit->SetText(unit);
    for (CNumEdit* e : {m_price, m_inPrice, m_wholesale, m_curStock, m_minStock, m_maxStock})
        e->SetValueText(QString());
    m_curStockText->setText(QString());
    m_initStock->setText(QString());
    m_remark->SetText(QString());
    // Set even when unchanged, so that the grid shows the kept style type.
    if (m_style->text() == style)
        m_style->SetText(QString());
    m_style->SetText(style);
    m_style->setEnabled(true);
    m_styleDrop->setEnabled(true);
    m_name->setFocus();
}

// Reports 1 when a save went through since the last cancel, otherwise 0. The flag is cleared only
// after the signal, which reads it.
void CProdEditDlg::OnButtonCancel()
{
    HidePopups();
    hide();
    emit EditFinished(m_saved ? 1 : 0);
    m_saved = false;
    m_productId = 0;
}

// Returns 0 when the caller must roll back, otherwise the result of SaveProductRow. The product
// row comes first because the stock grid and the style link are stored under its id. Without a
// style only the product row is saved.
int CProdEditDlg::SaveProductAndStyle(int id, const QString& name, const QString& code, const QString& category,
                                      const QString& unit, const QString& price, const QString& inPrice,
                                      const QString& wholesale, const QString& curStock, const QString& remark,
                                      const QString& style)
{
    // A database error goes up to the save, which tells the operator.
    int r = SaveProductRow(id, name, code, category, unit, price, inPrice, wholesale, curStock, remark);
    if (r == 0 || style.isEmpty())
        return r;
    if (id == 0) {
        // SaveProductRow does not return the id of a new product, so the row is found again by
        // name and code, whether it was added or taken up again.
        CppSQLite3Query q = CProductsBLL().GetProductByNameCode(m_main.m_db, name, code);
        if (!q.eof())
            id = q.getIntField(QStringLiteral("ProductID"));
    }
    if (!m_grid->save(style, id))
        return 0;
    if (CClothingBLL().SaveProdStyle(m_main.m_db, style, id) < 0) {
        CSuperLog::WriteLog(PE::kStyleBindFailed, LOG_LEVEL_INFO, true);
        return 0;
    }
    return r;
}

// Returns 1 when the row was written and 0 when it was refused. An edit has an id other than 0; a
// new product may be added, replace a match or revive one.
int CProdEditDlg::SaveProductRow(int id, const QString& name, const QString& code, const QString& category,
                                 const QString& unit, const QString& price, const QString& inPrice,
                                 const QString& wholesale, const QString& curStock, const QString& remark)
{
    WaitCursor wait;
    CppSQLite3DB& db = m_main.m_db;
    CProductsBLL bll;
    const std::vector<Match> rows = ProductMatch::Lookup(db, name, code);
    // A refusal: the tip at the field, which gets the focus; nothing saved.
    auto Fail = [this](QWidget* field, const QString& text) {
        Refuse(field, text);
        return 0;
    };
    auto add = [&](bool& duplicate) {
        CppSQLite3Query q =
            bll.AddProducts(db, name, code, category, unit, curStock, inPrice, price, wholesale, true, remark, duplicate);
        q.finalize();
    };

    if (id != 0) {
        // An edit goes on when the lookup finds nothing or just the product itself. For id 7, {}
        // and {7} pass, while {9} and {7, 9} are refused with 9 as the other product.
        if (!rows.empty() && !(rows.size() == 1 && rows.front().id == id)) {
            // The first other product: the edited one may be among the rows.
            Match other;
            for (const Match& m : rows)
                if (m.id != id) {
                    other = m;
                    break;
                }
            if (name == other.name)
                return Fail(m_name, PE::kEditNameClash.arg(other.code, other.name));
            if (!code.isEmpty() && code == other.code)
                return Fail(m_code, PE::kEditCodeClash.arg(other.code, other.name));
            return 0;
        }
        // A match on its own id already proves that the product exists; with no match it is looked
        // up by id, as it may have been deleted meanwhile.
        if (rows.empty()) {
            CppSQLite3Query q = bll.GetProductsByID(db, id);
            const bool gone = q.eof();
            q.finalize();
            if (gone)
                return Fail(m_name, PE::kDeleted);
        }
        // 2 means another product holds this name and code: nothing saved.
        if (bll.UpdateProducts(db, id, name, code, category, unit, curStock, inPrice, price, wholesale, remark) != 1)
            return Fail(m_name, PE::kUpdateFailed);
        return 1;
    }

    if (rows.empty()) {
        bool duplicate = false;
        add(duplicate);
        if (duplicate)
            return Fail(m_name, PE::kAddDuplicate);
        return 1;
    }
    const Match& match = rows.back();
    // A match with isLocal 0 gives way: its row is deleted first, and the entered product is then
    // added as a new row.
    if (match.isLocal == 0) {
        bll.DeleteProducts(db, match.id);
        bool duplicate = false;
        add(duplicate);
        return 1;
    }
    if (match.isLocal != 1)
        return Fail(m_name, PE::kSaveFailed);
    const bool sameCode = code == match.code;
    const bool sameName = name == match.name;
    const bool history = match.isDisable == 1;
    // One equal field is a clash, shown at that field; both equal means the product exists and is
    // refused or, if stopped, revived. When neither is equal, the product is added below.
    if (sameCode && !sameName)
        return Fail(m_code, (history ? PE::kCodeClashHistory : PE::kCodeClash).arg(match.code, match.name));
    if (sameName && !sameCode)
        return Fail(m_name, (history ? PE::kNameClashHistory : PE::kNameClash).arg(match.code, match.name));
    if (sameName && sameCode) {
        if (!history)
            return Fail(m_name, PE::kExists.arg(match.code, match.name));
        // The stopped product is taken up again with the values entered.
        if (bll.UpdateProducts(db, match.id, name, code, category, unit, curStock, inPrice, price, wholesale,
                               remark) != 1)
            return Fail(m_name, PE::kReviveFailed);
        return 1;
    }
    bool duplicate = false;
    add(duplicate);
    return 1;
}
