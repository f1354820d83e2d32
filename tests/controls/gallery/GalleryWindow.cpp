/*
 * Lays out sample controls at fixed positions in one window and paints the panels behind them. The
 * constructor creates the controls as children of the window and collects those to be shown
 * hovered or pressed in two lists. ShowStates later walks these lists, sends enter events, holds
 * buttons down and fills the search field, which needs the window to be on screen. paintEvent
 * draws the panels, their titles and the pictures that are not widgets. Panels and controls are
 * tied only by their numbers, so moving a panel means moving its contents in the other methods
 * too.
 */
#include "GalleryWindow.h"

#include "CAutoCompleteEdit.h"
#include "CAutoCompleteList.h"
#include "CBorderEdit.h"
#include "CColorPalette.h"
#include "CColorPickerBtn.h"
#include "CGrapRadioBox.h"
#include "CNumEdit.h"
#include "CSkinBtn.h"
#include "CSkinComboBox.h"
#include "CSkinEdit.h"
#include "CSkinLabel.h"
#include "CSkinLink.h"
#include "SkinDraw.h"
#include "SkinFont.h"
#include "SkinPictures.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>

namespace {

// COLORREF order, blue in the high byte: red 0xF7, green 0xFC, blue 0xFF.
constexpr COLORREF kBack = 0xFFFCF7;

// The title is kept as UTF-8 bytes and decoded when it is painted.
struct Section {
    QRect rect;
    const char* title;
};

// Two columns of panels 456 wide with 16 pixels around them. The left one ends at 472 and the
// right one runs from 488 to 944, which with the margin gives the window width of 960. The lowest
// panels end at 796, giving a height of 812.
const Section kSections[] = {
    {{16, 16, 456, 200}, "按钮：正常、悬停、按下、禁用"},
    {{16, 232, 456, 84}, "复选框与单选框"},
    {{16, 332, 456, 160}, "编辑框"},
    {{16, 508, 456, 76}, "下拉框"},
    {{16, 600, 456, 196}, "消息框外观"},
    {{488, 16, 456, 236}, "自动完成（输入 ab）"},
    {{488, 268, 456, 150}, "标签、进度条与链接"},
    {{488, 434, 456, 200}, "颜色选择"},
    {{488, 650, 456, 146}, "图标与标题按钮"},
};

// Takes ASCII names only, since the bytes are read as Latin-1. Callers pass subfolders with either
// kind of slash.
QString Skin(const char* name) { return QStringLiteral("\\Skin2\\") + QLatin1String(name); }

// Builds the four picture names from a common stem, in the order normal, hover, pressed, disabled.
// The stem "btn/btn_" gives btn/btn_normal.bmp for the first. The pointers from qPrintable live
// until the end of the whole statement, long enough for Skin to copy the text.
void ButtonSet(CSkinBtn* b, const char* stem)
{
    const QString s = QLatin1String(stem);
    b->SetBitmaps(Skin(qPrintable(s + QStringLiteral("normal.bmp"))), Skin(qPrintable(s + QStringLiteral("on.bmp"))),
                  Skin(qPrintable(s + QStringLiteral("press.bmp"))), Skin(qPrintable(s + QStringLiteral("disable.bmp"))));
}

// The parent owns the label, so most callers drop the result. The default colour is a COLORREF:
// red 0x6E, green 0x7B, blue 0x8C.
CSkinLabel* Caption(QWidget* parent, const QString& text, const QRect& r, COLORREF color = 0x8C7B6E)
{
    auto* l = new CSkinLabel(text, parent);
    l->SetTextColor(color);
    l->setGeometry(r);
    return l;
}

// The skinned pop-up frame as the message box paints it: magenta outside,
// the dialog background, the frame pieces, logo, title, icon, text and
// the separator, the corners cut away.
class FramePreview : public QWidget {
public:
    // ButtonSet needs the exact button type, while the members serve only for placing, so plain
    // QWidget pointers are enough for them.
    explicit FramePreview(QWidget* parent) : QWidget(parent)
    {
        auto* ok = new CSkinBtn(QStringLiteral("确 定"), this);
        auto* cancel = new CSkinBtn(QStringLiteral("取 消"), this);
        auto* close = new CSkinBtn(this);
        ButtonSet(ok, "dialog/btn_h_");
        ButtonSet(cancel, "dialog/btn_l_");
        ButtonSet(close, "dialog/btn_close_");
        m_ok = ok;
        m_cancel = cancel;
        m_close = close;
    }

protected:
    // Ties the buttons to the right edge, and the lower two to the bottom as well. At 392 by 156
    // the cancel button starts at x 307, the OK button at 222, which leaves 10 pixels between
    // them, and both at y 124.
    void resizeEvent(QResizeEvent*) override
    {
        const int W = width();
        const int H = height();
        m_cancel->setGeometry(W - 85, H - 32, 75, 22);
        m_ok->setGeometry(W - 170, H - 32, 75, 22);
        m_close->setGeometry(W - 39, 0, 39, 24);
    }
    void paintEvent(QPaintEvent*) override
    {
        const int W = width();
        const int H = height();
        // The frame is composed in an image first, because the corner step at the end needs the
        // finished pixels. A new QImage has undefined contents, so the magenta fill must cover all
        // of it.
        QImage img(size(), QImage::Format_RGB32);
        QPainter p(&img);
        p.fillRect(rect(), SkinColor::ToQColor(SkinColor::kMagenta));
        // Leaves the top 10 rows and a one-pixel rim on the other sides magenta, for the frame
        // pieces to cover or the corner step to see.
        p.fillRect(QRect(1, 10, W - 2, H - 11), SkinColor::ToQColor(kBack));
        const auto pic = [](const char* name) { return SkinDraw::LoadBitmapFile(Skin(name)); };
        const QImage tl = pic("dialog\\frame_topleft.bmp"), tr = pic("dialog\\frame_topright.bmp"),
                     tm = pic("dialog\\frame_topmid.bmp"), bl = pic("dialog\\frame_bottomleft.bmp"),
                     br = pic("dialog\\frame_bottomright.bmp"), bm = pic("dialog\\frame_bottommid.bmp"),
                     lm = pic("dialog\\frame_leftmid.bmp"), rm = pic("dialog\\frame_rightmid.bmp");
        const COLORREF mg = SkinColor::kMagenta;
        // The corner pieces keep their own size and the top and bottom strips span what is left
        // between them. With corners 10 wide in a frame of 392, a strip would run from x 10 for
        // 372 pixels.
        SkinDraw::DrawTransBitmap(p, tl, QRect(0, 0, tl.width(), tl.height()), mg, 255);
        SkinDraw::DrawTransBitmap(p, tr, QRect(W - tr.width(), 0, tr.width(), tr.height()), mg, 255);
        // Takes its height from the right corner piece, not from its own picture, so the strip and
        // that corner end on the same row.
        SkinDraw::DrawTransBitmap(p, tm, QRect(tl.width(), 0, W - tl.width() - tr.width(), tr.height()), 0, 255);
        SkinDraw::DrawTransBitmap(p, bl, QRect(0, H - bl.height(), bl.width(), bl.height()), mg, 255);
        SkinDraw::DrawTransBitmap(p, br, QRect(W - br.width(), H - br.height(), br.width(), br.height()), mg, 255);
        SkinDraw::DrawTransBitmap(p, bm, QRect(bl.width(), H - bm.height(), W - bl.width() - br.width(), bm.height()),
                                  0, 255);
        // The sides are 5 wide and leave out 26 rows at the top and 40 at the bottom. At a height
        // of 156 they cover rows 26 to 115.
        SkinDraw::DrawTransBitmap(p, lm, QRect(0, 26, 5, H - 66), mg, 255);
        SkinDraw::DrawTransBitmap(p, rm, QRect(W - 5, 26, 5, H - 66), mg, 255);
        SkinDraw::DrawTransBitmap(p, pic("frame_logo.bmp"), QRect(6, 6, 16, 16), mg, 255);
        // Painted after the sides, whose rows it crosses. At a height of 156 it lies on rows 112
        // and 113, above the buttons at 124.
        SkinDraw::DrawTransBitmap(p, pic("dialog\\bg-line.bmp"), QRect(1, H - 44, W - 2, 2), 0, 255);
        const QFont f = SkinFont::Make(QStringLiteral("宋体"), 13);
        p.setFont(f);
        p.setPen(SkinColor::ToQColor(0x643228));
        // Starts to the right of the logo, which ends at x 21, and stops 120 pixels before the
        // right edge, clear of the 39-pixel close button.
        p.drawText(QRect(32, 7, W - 152, 20), Qt::AlignVCenter, QStringLiteral("钧衡簿提示"));
        const QImage icon = pic("info.bmp");
        // Centres the icon 10 pixels above the middle, to make up for the button row. An icon 32
        // high in a frame of 156 starts at 78 - 16 - 10 = 52.
        SkinDraw::DrawTransBitmap(p, icon, QRect(20, H / 2 - icon.height() / 2 - 10, icon.width(), icon.height()), mg,
                                  255);
        // The text area ends 7 pixels before the right edge, and at a height of 156 its last row
        // is 106, above the separator. Longer text wraps inside this width.
        p.drawText(QRect(92, 41, W - 99, H - 90), Qt::AlignVCenter | Qt::TextWordWrap,
                   QStringLiteral("数据备份完成！\n备份文件已保存到 jhbData 文件夹。"));
        // The painter has to let go of the image before the image is used below.
        p.end();
        SkinDraw::SetCornerRegion(this, img, mg, 0);
        // A painter on the widget itself is allowed only inside the paint event. Qt paints the
        // child buttons afterwards, on top of this image.
        QPainter(this).drawImage(0, 0, img);
    }

private:
    // Child widgets, deleted by Qt together with the preview. The pointers are kept for
    // resizeEvent.
    QWidget* m_ok;
    QWidget* m_cancel;
    QWidget* m_close;
};

}  // namespace

GalleryWindow::GalleryWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("钧衡簿 控件一览"));
    setFixedSize(960, 812);

    // Buttons in four states, three picture sets.
    const char* sets[3] = {"dialog/btn_h_", "dialog/btn_l_", "btn/btn_"};
    const QString texts[3] = {QStringLiteral("确 定"), QStringLiteral("取 消"), QStringLiteral("保存单据")};
    // Rows are picture sets and columns are states. Columns step by 108 from x 32, so the last
    // button ends at 440, inside the panel that ends at 472.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 4; ++i) {
            auto* b = new CSkinBtn(texts[row], this);
            ButtonSet(b, sets[row]);
            b->setGeometry(32 + i * 108, 48 + row * 36, 84, row == 2 ? 26 : 24);
            // Without focus the samples show only the state meant for them, and clicking them does
            // not take the focus from the search field.
            b->setFocusPolicy(Qt::NoFocus);
            // Hover and press are only noted here and applied by ShowStates. Disabling needs no
            // event and is done at once.
            if (i == 1)
                m_hovered << b;
            if (i == 2)
                m_pressed << b;
            if (i == 3)
                b->setEnabled(false);
        }
    auto* remember = new CSkinBtn(QStringLiteral("不再提醒"), this);
    remember->SetCheckBitmaps(Skin("checkbox1a.bmp"), Skin("checkbox1a.bmp"), Skin("checkbox2a.bmp"),
                              Skin("checkbox2a.bmp"), true);
    remember->setGeometry(32, 164, 90, 24);
    remember->setFocusPolicy(Qt::NoFocus);
    // Header tool buttons: a side picture and a right-aligned caption.
    const auto tool = [this](const QString& text, const char* normal, const char* hover, int x) {
        auto* b = new CSkinBtn(text, this);
        b->SetIcon(Skin(normal), Skin(hover), 5, 1, false);
        b->SetAlignRight(true);
        b->SetTextColors(0x8C6E5A, 0x8C6E5A);
        b->setGeometry(x, 166, 48, 20);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    tool(QStringLiteral("设置"), "main\\sys_set_normal.bmp", "main\\sys_set_on.bmp", 140);
    CSkinBtn* help = tool(QStringLiteral("帮助"), "main\\help_on.bmp", "main\\help_normal.bmp", 200);
    m_hovered << help;
    Caption(this, QStringLiteral("勾选按钮与带图标的按钮"), QRect(272, 168, 190, 16));

    // Check and radio boxes.
    auto* c1 = new CGrapChexBox(QStringLiteral("含税价格"), CGrapChexBox::KindCheck, this);
    auto* c2 = new CGrapChexBox(QStringLiteral("显示停用货品"), CGrapChexBox::KindCheck, this);
    c2->SetCheck(1);
    auto* r1 = new CGrapRadioBox(QStringLiteral("退出程序"), this);
    auto* r2 = new CGrapRadioBox(QStringLiteral("最小化到托盘"), this);
    r1->SetCheck(1);
    c1->setGeometry(32, 264, 90, 18);
    c2->setGeometry(132, 264, 110, 18);
    r1->setGeometry(262, 264, 80, 18);
    r2->setGeometry(352, 264, 110, 18);
    auto* c3 = new CGrapChexBox(QStringLiteral("悬停"), CGrapChexBox::KindCheck, this);
    auto* r3 = new CGrapRadioBox(QStringLiteral("悬停的单选框"), this);
    c3->setGeometry(32, 290, 90, 18);
    r3->setGeometry(132, 290, 120, 18);
    // These two join the list so that the hover look can be compared with the idle boxes in the
    // row above.
    m_hovered << c3 << r3;
    // The list mixes two classes, and a braced list in a range loop needs one element type, hence
    // the casts.
    for (QWidget* w : {static_cast<QWidget*>(c1), static_cast<QWidget*>(c2), static_cast<QWidget*>(r1),
                       static_cast<QWidget*>(r2), static_cast<QWidget*>(c3), static_cast<QWidget*>(r3)})
        w->setFocusPolicy(Qt::NoFocus);

    // Edits.
    const int ex = 112;
    Caption(this, QStringLiteral("客户名称："), QRect(32, 364, 80, 22), SkinColor::kText);
    auto* prompt = new CSkinEdit(this);
    prompt->SetPromptText(QStringLiteral("请输入客户名称或拼音码"));
    prompt->setGeometry(ex, 364, 200, 22);
    Caption(this, QStringLiteral("联系人："), QRect(32, 394, 80, 22), SkinColor::kText);
    auto* hovered = new CSkinEdit(this);
    hovered->setText(QStringLiteral("张记五金店"));
    hovered->setGeometry(ex, 394, 200, 22);
    m_hovered << hovered;
    Caption(this, QStringLiteral("悬停时边框变蓝"), QRect(322, 397, 140, 16));
    Caption(this, QStringLiteral("单价："), QRect(32, 424, 80, 22), SkinColor::kText);
    auto* price = new CSkinEdit(this);
    price->SetNumeric(true, 2);
    price->setText(QStringLiteral("1280.00"));
    price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    price->setGeometry(ex, 424, 96, 22);
    auto* disabled = new CSkinEdit(this);
    disabled->setText(QStringLiteral("不可编辑"));
    disabled->setEnabled(false);
    disabled->setGeometry(ex + 104, 424, 96, 22);
    Caption(this, QStringLiteral("数量："), QRect(32, 454, 80, 22), SkinColor::kText);
    auto* qty = new CNumEdit(this);
    qty->SetIntDigits(9);
    qty->setText(QStringLiteral("12.50"));
    qty->setGeometry(ex, 454, 96, 22);
    auto* border = new CBorderEdit(this);
    border->setText(QStringLiteral("从价格库添加"));
    border->setGeometry(ex + 104, 454, 96, 22);
    Caption(this, QStringLiteral("数字框与普通框"), QRect(322, 457, 140, 16));

    // Combo boxes.
    const QStringList customers = {QStringLiteral("零售客户"), QStringLiteral("张记五金店"),
                                   QStringLiteral("城西批发部")};
    auto* combo = new CSkinComboBox(this);
    // Each item's value is its row here, which makes both 0, 1 and 2.
    for (int i = 0; i < customers.size(); ++i)
        combo->AddString(customers[i], i);
    combo->setGeometry(32, 540, 130, 22);
    auto* comboHover = new CSkinComboBox(this);
    comboHover->AddString(QStringLiteral("按货品统计"), 0);
    comboHover->setGeometry(176, 540, 130, 22);
    m_hovered << comboHover;
    auto* editable = new CSkinComboBox(this);
    editable->setEditable(true);
    editable->addItems({QStringLiteral("件"), QStringLiteral("箱"), QStringLiteral("千克")});
    editable->setGeometry(320, 540, 130, 22);

    auto* frame = new FramePreview(this);
    frame->setGeometry(48, 628, 392, 156);

    // Autocomplete.
    m_search = new CAutoCompleteEdit(this);
    m_search->setGeometry(504, 50, 260, 20);
    // As the price search sets it up: bar-separated suggestions, then token
    // mode with the backslash as separator.
    m_search->SetMode(CAutoCompleteEdit::ModeBarSeparated);
    m_search->SetSeparator(QStringLiteral("\\"));
    // Seven of the eight codes contain "ab" when case is ignored, at the start, inside or at the
    // end. QT does not, which gives the search for "ab" a row to leave out.
    const QStringList products = {
        QStringLiteral("ABS|ABS塑料管|管材"),      QStringLiteral("AB01|A型不锈钢螺栓|五金"),
        QStringLiteral("JAB|加厚铝板|板材"),        QStringLiteral("LABJ|蓝色包边胶带|辅料"),
        QStringLiteral("CAB|铜芯电缆 2.5 平方|电料"), QStringLiteral("XAB|橡胶密封垫圈|五金"),
        QStringLiteral("QT|其他|杂项"),             QStringLiteral("ZABS|重型 ABS 工具箱|工具")};
    for (const QString& p : products)
        m_search->AddString(p);
    auto* search2 = new CAutoCompleteEdit(this);
    search2->setGeometry(504, 222, 260, 20);
    Caption(this, QStringLiteral("空的搜索框显示提示"), QRect(776, 224, 160, 16));

    // Labels, progress bars and links.
    Caption(this, QStringLiteral("本月销售额：￥12,800.00"), QRect(504, 298, 260, 18), SkinColor::kText);
    auto* bar = new CSkinLabel(this);
    bar->SetProgressMode(0x787878);
    bar->SetMode(CSkinLabel::ModeProgress, QStringLiteral("下载进度"));
    bar->SetProgress(45);
    bar->setGeometry(504, 324, 306, 22);
    auto* done = new CSkinLabel(this);
    done->SetProgressMode(0x787878);
    done->SetMode(CSkinLabel::ModeProgress, QStringLiteral("数据备份进度"));
    // Reaching 100 replaces the caption set in the line above by the finished one.
    done->SetProgress(100);
    done->setGeometry(504, 354, 200, 22);
    Caption(this, QStringLiteral("完成后显示“完成”"), QRect(716, 357, 200, 16));
    auto* link = new CSkinLink(QStringLiteral("访问钧衡簿网站"), this);
    link->SetURL(QStringLiteral("http://127.0.0.1/"));
    link->SetNormalColor(0x9C5A1E);
    link->setGeometry(504, 390, 120, 18);
    auto* linkHover = new CSkinLink(QStringLiteral("悬停的链接"), this);
    linkHover->SetURL(QStringLiteral("http://127.0.0.1/"));
    linkHover->SetNormalColor(0x9C5A1E);
    linkHover->setGeometry(640, 390, 120, 18);
    m_hovered << linkHover;

    // Colour pickers and the palette.
    const COLORREF colors[4] = {0x0000FF, 0x00A000, 0xC06000, SkinColor::kButtonFace};
    for (int i = 0; i < 4; ++i) {
        auto* pick = new CColorPickerBtn(this);
        pick->SetColor(colors[i]);
        pick->setGeometry(504, 468 + i * 36, 44, 24);
        Caption(this, QStringList{QStringLiteral("红色"), QStringLiteral("绿色"), QStringLiteral("蓝色"),
                                  QStringLiteral("按钮色")}[i],
                QRect(556, 472 + i * 36, 60, 16));
    }
    auto* palette = new CColorPalette(this, false);
    // Only moved, not resized, so the palette keeps its own size.
    palette->move(640, 466);
    palette->SetColors(CColorPalette::CellColor(2));
}

// Fakes the pointer and keyboard states that a still window would not have. No leave or release
// event follows from here, so the states stay until real input changes them.
void GalleryWindow::ShowStates()
{
    for (QWidget* w : m_hovered) {
        // The global position is worked out from where the window stands at this moment, so it is
        // right only after the window has been placed on screen.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(w, &enter);
    }
    // The list holds plain widgets, and anything that is not a CSkinBtn is passed over. setDown
    // changes only the look and emits no click.
    for (QWidget* w : m_pressed)
        if (auto* b = qobject_cast<CSkinBtn*>(w))
            b->setDown(true);
    // The field has the focus before the text arrives, as it would when someone types.
    m_search->setFocus();
    m_search->setText(QStringLiteral("ab"));
    // There may be no list, so the pointer is tested. Rows count from 0, so this marks the second
    // suggestion.
    if (CAutoCompleteList* list = m_search->List())
        list->SetCurrentRow(1);
}

void GalleryWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Covers the whole window first. The child controls are painted by Qt after this method, on
    // top of the panels.
    p.fillRect(rect(), SkinColor::ToQColor(kBack));
    const QFont title = SkinFont::Make(QStringLiteral("宋体"), 12, 700);
    for (const Section& s : kSections) {
        // Set again in each round, because the title below switches the pen to the text colour.
        p.setPen(QColor(0xC9, 0xD6, 0xE4));
        p.setBrush(Qt::white);
        // Half a pixel inwards on each side puts the middle of the one-pixel line on pixel
        // centres: x 16 to 472 becomes 16.5 to 471.5, so the outline stays inside the panel.
        p.drawRoundedRect(QRectF(s.rect).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setFont(title);
        p.setPen(SkinColor::ToQColor(SkinColor::kText));
        p.drawText(s.rect.adjusted(12, 8, -12, 0), Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(s.title));
    }
    // Message icons, the logo and the main window's caption buttons.
    const char* icons[] = {"info.bmp", "question.bmp", "warning.bmp", "pass.bmp"};
    // Icons start every 60 pixels, at x 504, 564, 624 and 684, each in its own size.
    for (int i = 0; i < 4; ++i) {
        const QImage img = SkinDraw::LoadBitmapFile(Skin(icons[i]));
        SkinDraw::DrawTransBitmap(p, img, QRect(504 + i * 60, 684, img.width(), img.height()), SkinColor::kMagenta,
                                  255);
    }
    const QImage logo = SkinDraw::LoadBitmapFile(Skin("frame_logo.bmp"));
    SkinDraw::DrawTransBitmap(p, logo, QRect(750, 700, 16, 16), SkinColor::kMagenta, 255);
    const QImage head = SkinDraw::LoadBitmapFile(Skin("main\\main_top_mid.bmp"));
    SkinDraw::DrawTransBitmap(p, head, QRect(790, 684, 140, 30), 0, 255);
    const char* caption[] = {"main\\btn_min_normal.bmp", "main\\btn_max_on.bmp", "main\\btn_close_on.bmp"};
    // Starts 90 pixels before the right end of the strip drawn above, at x 840. Each picture moves
    // x on by its own width, so three of 30 pixels would end exactly at 930, the strip's edge.
    int x = 790 + 140 - 90;
    for (const char* name : caption) {
        const QImage img = SkinDraw::LoadBitmapFile(Skin(name));
        SkinDraw::DrawTransBitmap(p, img, QRect(x, 684, img.width(), img.height()), SkinColor::kMagenta, 255);
        x += img.width();
    }
    p.setPen(QColor(0x8C, 0x7B, 0x6E));
    p.setFont(SkinFont::Default());
    // With a point, drawText takes y as the baseline, so the text stands above 752.
    p.drawText(QPoint(504, 752), QStringLiteral("信息、询问、警告、成功；标志；主窗口标题按钮"));
}
