/*
 * Builds the print dialog's row of buttons and reports their clicks by command id. The constructor
 * creates the buttons as children of the dialog and files them twice: in a hash for lookup by id,
 * and in a list that keeps the order on screen. Layout and NeededWidth walk that list and must
 * agree on margins and gaps. Both take kRestoreStandard as the start of the right-hand group, so
 * the template buttons have to stay last.
 */
#include "PrintDesignerToolbar.h"

#include "PrintDesignerIds.h"
#include "PrintFrameButton.h"

#include <CSkinBtn.h>

namespace Ids = PrintDesignerIds;

namespace {

// Widths in pixels. kGap follows each button, so a tool button takes 24 + 2 = 26 pixels of the
// row.
constexpr int kMenuWidth = 52;
constexpr int kToolWidth = 24;
constexpr int kSplitWidth = 6;
constexpr int kGap = 2;

}  // namespace

PrintDesignerToolbar::PrintDesignerToolbar(QWidget* dialog) : QObject(dialog), m_dialog(dialog)
{
    // The order of these calls is the order from left to right. Ids must differ, because a second
    // button under one id would replace the first in the hash; so the separators count up from
    // kSplitFirst.
    Add(Ids::kMenuFile, QStringLiteral("btn_file"), QStringLiteral("文件"), kMenuWidth);
    Add(Ids::kMenuEdit, QStringLiteral("btn_edit"), QStringLiteral("编辑"), kMenuWidth);
    Add(Ids::kMenuDraw, QStringLiteral("btn_draw"), QStringLiteral("绘图"), kMenuWidth);
    Add(Ids::kMenuAlign, QStringLiteral("btn_opt"), QStringLiteral("对齐"), kMenuWidth);
    Add(Ids::kSplitFirst, QStringLiteral("split"), {}, kSplitWidth);
    Add(Ids::kSave, QStringLiteral("btn_save"), QStringLiteral("保存"), kToolWidth);
    Add(Ids::kPrint, QStringLiteral("btn_print"), QStringLiteral("打印"), kToolWidth);
    Add(Ids::kPreview, QStringLiteral("btn_prtview"), QStringLiteral("打印预览"), kToolWidth);
    AddWords(Ids::kExportPdf, QStringLiteral("导出PDF"), 64);
    Add(Ids::kPrinterSetup, QStringLiteral("btn_printset"), QStringLiteral("打印设置"), kToolWidth);
    Add(Ids::kPageSetup, QStringLiteral("btn_pageset"), QStringLiteral("页面设置"), kToolWidth);
    Add(Ids::kOtherSettings, QStringLiteral("btn_othset"), QStringLiteral("其他设置"), kToolWidth);
    Add(Ids::kChooseMenu, QStringLiteral("btn_backupnote"), QStringLiteral("选择模板"), kToolWidth);
    Add(Ids::kSplitFirst + 1, QStringLiteral("split"), {}, kSplitWidth);
    Add(Ids::kDrawLine, QStringLiteral("drawline"), QStringLiteral("画直线"), kToolWidth);
    Add(Ids::kDrawRect, QStringLiteral("drawrect"), QStringLiteral("画矩形框"), kToolWidth);
    Add(Ids::kDrawText, QStringLiteral("drawtext"), QStringLiteral("画文本框"), kToolWidth);
    Add(Ids::kDrawPicture, QStringLiteral("drawpic"), QStringLiteral("插入图片"), kToolWidth);
    Add(Ids::kSplitFirst + 2, QStringLiteral("split"), {}, kSplitWidth);
    Add(Ids::kAlignLeft, QStringLiteral("leftalign"), QStringLiteral("水平靠左"), kToolWidth);
    Add(Ids::kAlignLeft + 1, QStringLiteral("rightalign"), QStringLiteral("水平靠右"), kToolWidth);
    Add(Ids::kAlignLeft + 2, QStringLiteral("topalign"), QStringLiteral("垂直靠上"), kToolWidth);
    Add(Ids::kAlignLeft + 3, QStringLiteral("bottomalign"), QStringLiteral("垂直靠下"), kToolWidth);
    Add(Ids::kSameHeight, QStringLiteral("sameheigh"), QStringLiteral("相同高度"), kToolWidth);
    Add(Ids::kSameHeight + 1, QStringLiteral("samewidth"), QStringLiteral("相同宽度"), kToolWidth);
    Add(Ids::kSameHeight + 2, QStringLiteral("samewh"), QStringLiteral("相同宽高"), kToolWidth);
    // The template buttons carry their words on the dialogs' plain button.
    const struct {
        int id;
        const char* text;
    } words[] = {{Ids::kRestoreStandard, "恢复标准模板"}, {Ids::kSmallTicket, "小票模板"}, {Ids::kProdCodeLayout, "货品代码模板"}};
    // kRestoreStandard has to come first of the three, since the right-hand group is measured from
    // it to the end of the list.
    for (const auto& w : words)
        AddWords(w.id, QString::fromUtf8(w.text), w.id == Ids::kRestoreStandard ? 92 : 84);
    // These lookups work only after the buttons were added: value() gives a null pointer for an
    // unknown id.
    m_buttons.value(Ids::kSmallTicket)->setEnabled(false);
    m_buttons.value(Ids::kProdCodeLayout)->setEnabled(false);
    SetArrangeEnabled(false);
}

CSkinBtn* PrintDesignerToolbar::Add(int id, const QString& stem, const QString& tip, int width)
{
    auto* b = new CSkinBtn(m_dialog);
    b->setObjectName(QStringLiteral("ctl_%1").arg(id));
    const QString base = QStringLiteral("\\Skin2\\print\\") + stem + QLatin1Char('_');
    if (stem == QLatin1String("split")) {
        // A separator is a disabled button, so one picture serves for its four states. It gets no
        // click connection and cannot take the focus.
        const QString only = base + QStringLiteral("normal.bmp");
        b->SetBitmaps(only, only, only, only);
        b->setEnabled(false);
        b->setFocusPolicy(Qt::NoFocus);
    } else {
        b->SetBitmaps(base + QStringLiteral("normal.bmp"), base + QStringLiteral("on.bmp"),
                      base + QStringLiteral("press.bmp"), base + QStringLiteral("disable.bmp"));
        // The id is captured by value, so the one Clicked signal can tell the buttons apart.
        connect(b, &QPushButton::clicked, this, [this, id] { emit Clicked(id); });
    }
    b->SetEdgeWidth(3);
    // Push buttons in a QDialog are auto-default otherwise, and Enter could click one of them
    // unasked.
    b->setAutoDefault(false);
    b->setDefault(false);
    if (!tip.isEmpty())
        b->SetToolTipText(tip);
    b->setFixedSize(width, kButtonHeight);
    m_buttons.insert(id, b);
    m_order.append(id);
    return b;
}

// Unlike Add, this leaves the name, the pictures and the default flags to PrintFrameButton, and
// fixes only the width, not the height.
CSkinBtn* PrintDesignerToolbar::AddWords(int id, const QString& text, int width)
{
    CSkinBtn* b = PrintFrameButton(text, id, QStringLiteral("btn_l"), m_dialog);
    b->SetToolTipText(text);
    connect(b, &QPushButton::clicked, this, [this, id] { emit Clicked(id); });
    m_buttons.insert(id, b);
    m_order.append(id);
    b->setFixedWidth(width);
    return b;
}

namespace {

constexpr int kMargin = 6;
// Between the tools and the template buttons, at the least.
constexpr int kTemplateGap = 8;

}  // namespace

void PrintDesignerToolbar::Layout(int top, int width)
{
    // The template buttons end at the right margin.
    int templates = 0;
    // Sums the widths and gaps from kRestoreStandard to the end of the list: 92 + 84 + 84 + 3 * 2
    // = 266. If the button were not in the list, indexOf would give -1 and the loop would not run.
    for (qsizetype i = m_order.indexOf(Ids::kRestoreStandard); i >= 0 && i < m_order.size(); ++i)
        templates += m_buttons.value(m_order.at(i))->width() + kGap;
    int x = kMargin;
    for (int id : m_order) {
        CSkinBtn* b = m_buttons.value(id);
        // The group moves right until its last button ends at the margin. The sum holds one gap
        // too many, after the last button, which + kGap takes back: at width 1200 the group starts
        // at 1200 - 6 - 266 + 2 = 928 and ends at 1194. In a narrow dialog it follows the tools
        // instead and may run past the edge.
        if (id == Ids::kRestoreStandard)
            x = qMax(x + kTemplateGap, width - kMargin - templates + kGap);
        b->move(x, top);
        x += b->width() + kGap;
    }
}

// Mirrors Layout with the template buttons directly behind the tools. The result is the width at
// which both sides of the qMax in Layout are equal; a change to the gaps or margins there has to
// be made here too.
int PrintDesignerToolbar::NeededWidth() const
{
    int width = kMargin;
    for (int id : m_order) {
        if (id == Ids::kRestoreStandard)
            width += kTemplateGap;
        width += m_buttons.value(id)->width() + kGap;
    }
    // The loop adds a gap after the last button as well; the right margin takes its place.
    return width - kGap + kMargin;
}

void PrintDesignerToolbar::SetArrangeEnabled(bool on)
{
    // Runs through 1591 to 1597 without a break, so each id in that range must have a button, or
    // value() would give a null pointer.
    for (int id = Ids::kAlignLeft; id <= Ids::kSameHeight + 2; ++id)
        m_buttons.value(id)->setEnabled(on);
}

void PrintDesignerToolbar::SetPrinterEnabled(bool on)
{
    for (int id : {Ids::kPrinterSetup, Ids::kPageSetup})
        m_buttons.value(id)->setEnabled(on);
}

// The ranges cover the four menu buttons (1579 to 1582) and the tools from line drawing to equal
// size (1587 to 1597). Other ids answer false, among them kOtherSettings, kChooseMenu and the two
// disabled template buttons.
bool PrintDesignerToolbar::TakesEnter(int id)
{
    return (id >= Ids::kMenuFile && id <= Ids::kMenuAlign) || id == Ids::kSave || id == Ids::kPrint ||
           id == Ids::kPreview || id == Ids::kExportPdf || id == Ids::kPrinterSetup || id == Ids::kPageSetup ||
           (id >= Ids::kDrawLine && id <= Ids::kSameHeight + 2) || id == Ids::kRestoreStandard || id == Ids::kClose;
}
