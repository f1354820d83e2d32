#pragma once
#include <QString>

// What the bill list of one kind ("销售" or "进货") says and needs: its
// titles and column words, the rights codes of its buttons, its print and
// export names. Any other kind gets empty texts and lists nothing.
struct BillListKind {
    QString kind;
    bool sale = false;
    bool purchase = false;
    QString title;
    QString prompt;
    QString partnerHeader;
    QString amountHeader;
    QString paidHeader;
    QString exportPartnerCaption;
    QString idField;
    QString rightEdit;
    QString rightDelete;
    QString rightPrint;
    QString rightExport;
    QString printName;
    QString printCaption;
    QString printTemplate;
    int companyType = 0;
    // The clothing trade: bills with colour, style and size lines.
    bool clothing = false;

    [[nodiscard]] static BillListKind Of(const QString& kind, bool clothing = false);
    [[nodiscard]] bool Known() const { return sale || purchase; }
};
