#pragma once
#include "ChooserLayout.h"

#include <FunIconGrid.h>

#include <QImage>
#include <QString>
#include <QWidget>

#include <vector>

class CAppInfo;
class CQVMainServices;

// One icon grid of the print template chooser: a headline and the kinds'
// icons in rows of the chooser's items-per-row count. Kind 1 holds the
// kinds whose templates were never edited (on a tinted band), kind 2 the
// edited ones. A click on an icon asks the chooser, after the click has
// been handled, to open that kind's template. The records belong to the
// chooser.
class CPrintFuncIconDlg : public QWidget {
    Q_OBJECT
public:
    enum Kind { kNeverEdited = 1, kEdited = 2, kDefault = 4 };
    static constexpr int kHeadLeft = 4;
    static constexpr int kHeadTop = 10;
    static constexpr int kHeadHeight = 24;
    static constexpr int kHeadRightMargin = 60;
    static constexpr int kIconLeft = ChooserLayout::kIconLeft;  // 16 in from the cells' left of 4
    static constexpr int kIconTop = 50;   // 16 below the headline
    static constexpr int kRedrawTop = 40;

    CPrintFuncIconDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CPrintFuncIconDlg() override;

    // Sets the kind and copies the list (not the records).
    void SetIconList(int kind, std::vector<CAppInfo*> items);
    void SetItemsPerRow(int itemsPerRow);

    [[nodiscard]] int Kind() const { return m_kind; }
    [[nodiscard]] const std::vector<CAppInfo*>& Items() const { return m_items; }
    [[nodiscard]] int ItemsPerRow() const { return m_layout.perRow; }
    [[nodiscard]] int Hovered() const { return m_hovered; }
    [[nodiscard]] QRect IconRect(int index) const;
    // The 80 x 80 cell a click or the mouse hits.
    [[nodiscard]] QRect CellRect(int index) const;
    // -1 outside every cell.
    [[nodiscard]] int HitTest(const QPoint& pos) const;
    [[nodiscard]] static QString Headline(int kind);
    [[nodiscard]] QImage Picture();

signals:
    // Delivered queued: the handler may reload the lists.
    void IconClicked(const QString& noteType, const QString& templateFile);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Paint(QPainter& p) const;
    [[nodiscard]] QRect RedrawRect(int index) const;
    void SetHovered(int index);

    CQVMainServices& m_main;
    int m_kind = kDefault;
    std::vector<CAppInfo*> m_items;
    std::vector<FunIconGrid::RecordPictures> m_itemPictures;
    FunIconGrid::Layout m_layout{QPoint(kIconLeft, kIconTop), 1};
    FunIconGrid::Pictures m_pictures;
    int m_hovered = -1;
};
