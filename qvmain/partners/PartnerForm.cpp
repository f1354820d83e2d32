/*
 * Creates the widgets of the partner form and moves one partner's values into and out of them. The
 * constructor leaves everything hidden and without geometry, so the page calls Place for the
 * layout and SetVisible to show the form. Label texts and column positions come from the side
 * given at construction, while Write and Read exchange plain texts with the page.
 */
#include "PartnerForm.h"

#include "DebtPageParts.h"
#include "PartnerPageSide.h"

#include <CNumEdit.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>

namespace {
constexpr int kAmountDigits = 12;

// Row 0 starts at y 89 and row 5, with the buttons, at 89 + 5 * 35 = 264.
int RowTop(int row) { return PartnerForm::kTop + row * PartnerForm::kRowStep; }
}  // namespace

// The side is kept as a reference and read again in Place, so it must outlive the form; a
// temporary would dangle.
PartnerForm::PartnerForm(QWidget* page, const PartnerPageSide& side, const QFont& font, int moneyDecimals)
    : m_side(side)
{
    // Place picks labels by their index here, so a change of order must be made in both.
    const QString texts[11] = {side.nameLabel,           side.curLabel,
                               side.initLabel,           QStringLiteral("联系人："),
                               QStringLiteral("联系电话："), QStringLiteral("传真："),
                               QStringLiteral("QQ号码："),   QStringLiteral("电子邮箱："),
                               side.addressLabel,        QStringLiteral("邮政编码："),
                               QStringLiteral("备注：")};
    for (int i = 0; i < 11; ++i)
        m_labels[i] = new CSkinLabel(texts[i], page);
    // A limit of 0 means none is set, and the edit keeps its own default.
    auto edit = [&](int maxChars) {
        auto* e = new CSkinEdit(page);
        e->setFont(font);
        if (maxChars > 0)
            e->setMaxLength(maxChars);
        return e;
    };
    name = edit(50);
    curAmount = new CNumEdit(page);
    curAmount->setFont(font);
    curAmount->SetDecimals(moneyDecimals);
    curAmount->SetIntDigits(kAmountDigits);
    initAmount = new CSkinLabel(page);
    initAmount->SetFont(font);
    contact = edit(0);
    tel = edit(0);
    fax = edit(20);
    qq = edit(0);
    email = edit(0);
    address = edit(100);
    postCode = edit(0);
    remark = edit(100);
    save = DebtPageParts::MakeButton(page, QStringLiteral("保存(&O)"), DebtPageParts::Skin::Plain);
    cancel = DebtPageParts::MakeButton(page, QStringLiteral("取消(&C)"), DebtPageParts::Skin::Plain);
    SetVisible(false);
}

void PartnerForm::Place()
{
    const PartnerPageSide::FormColumns& c = m_side.form;
    const int h = kRowHeight;
    // Takes the right edge, not a width: on the customers side the name runs from 109 to 544 and
    // is 435 wide.
    auto put = [h](QWidget* w, int left, int right, int row, int down = 0) {
        w->setGeometry(left, RowTop(row) + down, right - left, h);
    };
    // Labels: the first column on every row, the second on rows 2 and 3,
    // the third on rows 1 to 4.
    put(m_labels[0], c.label1, c.field1, 0);
    put(m_labels[3], c.label1, c.field1, 1);
    put(m_labels[5], c.label1, c.field1, 2);
    put(m_labels[8], c.label1, c.field1, 3);
    put(m_labels[10], c.label1, c.field1, 4);
    put(m_labels[4], c.label2, c.field2, 1);
    put(m_labels[6], c.label2, c.field2, 2);
    put(m_labels[1], c.label3, c.field3, 0);
    put(m_labels[2], c.label3, c.field3, 1);
    put(m_labels[7], c.label3, c.field3, 2);
    put(m_labels[9], c.label3, c.field3, 3);

    put(name, c.field1, c.wideEnd, 0);
    put(curAmount, c.field3, c.end3, 0);
    put(contact, c.field1, c.shortEnd, 1);
    put(tel, c.field2, c.wideEnd, 1);
    // Set 5 pixels lower than its row, at 89 + 35 + 5 = 129.
    put(initAmount, c.field3, c.end3, 1, 5);
    put(fax, c.field1, c.shortEnd, 2);
    put(qq, c.field2, c.wideEnd, 2);
    put(email, c.field3, c.end3, 2);
    put(address, c.field1, c.wideEnd, 3);
    put(postCode, c.field3, c.end3, 3);
    put(remark, c.field1, c.end3, 4);
    put(save, c.save, c.save + 60, 5);
    put(cancel, c.save + 70, c.save + 130, 5);
}

void PartnerForm::SetVisible(bool shown)
{
    for (CSkinLabel* l : m_labels)
        l->setVisible(shown);
    // Edits leaves out the opening debt and the two buttons, which therefore get a loop of their
    // own.
    for (QWidget* w : Edits())
        w->setVisible(shown);
    for (QWidget* w : std::initializer_list<QWidget*>{initAmount, save, cancel})
        w->setVisible(shown);
}

QList<QWidget*> PartnerForm::Edits() const
{
    // SetVisible relies on this list too, so an edit missing here would not be hidden with the
    // form.
    return {name, curAmount, contact, tel, fax, qq, email, address, postCode, remark};
}

void PartnerForm::Write(const PartnerFormValues& v)
{
    name->setText(v.name);
    curAmount->SetValueText(v.curAmount);
    initAmount->setText(v.initAmount);
    contact->setText(v.contact);
    tel->setText(v.tel);
    fax->setText(v.fax);
    qq->setText(v.qq);
    email->setText(v.email);
    address->setText(v.address);
    postCode->setText(v.postCode);
    remark->setText(v.remark);
}

PartnerFormValues PartnerForm::Read() const
{
    // The code stays empty in the result; a page that needs it has to fill it in from the partner
    // it is editing.
    PartnerFormValues v;
    v.name = name->text();
    v.curAmount = curAmount->text();
    v.initAmount = initAmount->text();
    v.contact = contact->text();
    v.tel = tel->text();
    v.fax = fax->text();
    v.qq = qq->text();
    v.email = email->text();
    v.address = address->text();
    v.postCode = postCode->text();
    v.remark = remark->text();
    return v;
}

void PartnerForm::Clear()
{
    Write(PartnerFormValues());
    // Cleared once more by itself, so the amount ends up blank whatever SetValueText makes of an
    // empty text.
    curAmount->clear();
}
