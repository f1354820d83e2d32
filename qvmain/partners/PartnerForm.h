#pragma once
#include <QList>
#include <QString>

class CNumEdit;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class QFont;
class QWidget;
struct PartnerPageSide;

// The values of one partner as the form shows them; the code is kept but
// not shown, the amounts are money texts.
struct PartnerFormValues {
    QString name, code, contact, tel, fax, qq, email, address, postCode, remark;
    QString curAmount, initAmount;
};

// The partner form of the customers and suppliers pages: labels, edits
// with their limits, the current debt as a number entry, the opening debt
// as a label, 保存 and 取消; placed on the page from y 89 in the side's
// columns. It keeps no values: the page writes and reads them.
class PartnerForm {
public:
    static constexpr int kTop = 89;
    static constexpr int kRowStep = 35;
    static constexpr int kRowHeight = 25;

    PartnerForm(QWidget* page, const PartnerPageSide& side, const QFont& font, int moneyDecimals);

    void Place();
    void SetVisible(bool shown);
    void Write(const PartnerFormValues& values);
    // Every value but the code, which the form does not hold.
    [[nodiscard]] PartnerFormValues Read() const;
    // Every edit and the opening debt emptied.
    void Clear();
    // The ten edits, in tab order.
    [[nodiscard]] QList<QWidget*> Edits() const;

    CSkinEdit* name = nullptr;
    CNumEdit* curAmount = nullptr;
    CSkinLabel* initAmount = nullptr;
    CSkinEdit* contact = nullptr;
    CSkinEdit* tel = nullptr;
    CSkinEdit* fax = nullptr;
    CSkinEdit* qq = nullptr;
    CSkinEdit* email = nullptr;
    CSkinEdit* address = nullptr;
    CSkinEdit* postCode = nullptr;
    CSkinEdit* remark = nullptr;
    CSkinBtn* save = nullptr;
    CSkinBtn* cancel = nullptr;

private:
    const PartnerPageSide& m_side;
    // name, current, opening, contact, telephone, fax, QQ, e-mail, address,
    // post code, remark.
    CSkinLabel* m_labels[11] = {};
};
