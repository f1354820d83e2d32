#pragma once
#include "CProdEditDlg.h"
#include "ProductsFixture.h"

#include <QList>
#include <QWidget>

// The seeded shop with product codes on, the style type 风衣 (S, M, L), and
// the clothing product panel as the child of a stand-in page, shown at
// 820 x 500 and active; the page keeps what the panel told it.
class ProdEditFixture : public ProductsFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The panel filled for a new product (id 0) or for a stored one, as
    // the page does from its list.
    void OpenNew(const QString& name = QString(), const QString& code = QString(), const QString& style = QString());
    void OpenStored(int productId);
    // A local product with that code; its ProductID.
    int AddCoded(const QString& name, const QString& code, bool disabled = false);
    [[nodiscard]] int Count(const QString& name);
    [[nodiscard]] QWidget* Focus() const;

    std::unique_ptr<QWidget> host;
    CProdEditDlg* panel = nullptr;
    QList<int> finished;
};
