#pragma once
#include "CPriceSearchDlg.h"
#include "HeadlessMainServices.h"
#include "ProductsFixture.h"
#include "SchemaFixture.h"

#include <memory>

// Records the message boxes and answers them with `answer`.
class AnsweringMsgBox : public MsgBoxRecorder {
public:
    unsigned Answer(const MsgBoxRequest& request) override
    {
        MsgBoxRecorder::Answer(request);
        return answer;
    }
    unsigned answer = MsgBox::ResultOk;
};

// A seeded shop with the main window's services (the administrator logged
// in, product codes shown) and the price search page on it, 900 x 400,
// shown and active. The first-use hint is off unless a test turns it on.
class PriceSearchFixture : public SchemaFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // An own product through the library; its ID.
    int AddProduct(const QString& name, const QString& code, const QString& stock = QStringLiteral("10"),
                   const QString& inPrice = QStringLiteral("3"), const QString& price = QStringLiteral("5"),
                   const QString& wholesale = QStringLiteral("4"), const QString& unit = QStringLiteral("瓶"));
    // A product of the industry product library (IsLocal 0); its ID.
    int AddLibraryProduct(const QString& name, const QString& code);
    // Makes a new page (after a settings or rights change) of that size.
    void MakePage(int width = 900, int height = 400);
    // Searches and lets the 100-ms hint timer fire.
    void Search(const QString& keyword);
    // The index of the product's row on the page, -1 when absent.
    [[nodiscard]] int RowOf(int productId) const;
    void Hover(int row);
    // Opens the row editor over the row by a double click.
    CLibProdEditDlg* OpenEditor(int row);
    [[nodiscard]] int Field(const QString& sql, const SqlParams& params = {});
    [[nodiscard]] QString Text(const QString& sql, const SqlParams& params = {});
    [[nodiscard]] QString HintIni() const;

    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<CPriceSearchDlg> page;
    AnsweringMsgBox boxes;
};
