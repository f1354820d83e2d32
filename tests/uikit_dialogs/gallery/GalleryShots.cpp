// Pictures of the message box, menu, dialog frame, balloon tip, tab strip
// and pop-up list as they look on a desktop, for review:
//   gallery_dialogs <output folder>
#include "CAnchoredPopup.h"
#include "CBalloonTip.h"
#include "CChildPageDlg.h"
#include "CMarluneSkinTab.h"
#include "CMsgBoxDlg.h"
#include "CSkinBtn.h"
#include "CSkinDlg.h"
#include "CSkinEdit.h"
#include "CSkinLabel.h"
#include "CTaskProgressDlg.h"
#include "CSkinMenu.h"
#include "SkinStyle.h"
#include "WebAddressNotice.h"

#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QListView>
#include <QPainter>
#include <QStringListModel>
#include <QTest>
#include <QTextStream>

namespace {

// One window of a picture: where it lies and which part of it is there.
struct Layer {
    // The image holds the widget's own pixels, at is its top left corner within the picture, and
    // mask is in the widget's coordinates. An empty mask means the whole image is drawn.
    QImage image;
    QPoint at;
    QRegion mask;
};

// Layers are painted in list order, so a later one covers an earlier one: callers put the page
// first and its menu, tip or list after it.
QImage Compose(const QSize& size, const QList<Layer>& layers)
{
    // A new QImage starts with undefined pixels; the gradient below fills the whole rectangle
    // before a layer is drawn.
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    QLinearGradient desk(0, 0, 0, size.height());
    desk.setColorAt(0, QColor(0x4F, 0x7C, 0xAC));
    desk.setColorAt(1, QColor(0x2E, 0x58, 0x8A));
    p.fillRect(out.rect(), desk);
    for (const Layer& layer : layers) {
        // Saving and restoring the painter keeps one layer's clip from cutting the next layer.
        p.save();
        // The mask has to be shifted by the same offset as the image. The test for empty matters
        // because an unmasked widget returns an empty region, and clipping to that would draw
        // nothing.
        if (!layer.mask.isEmpty())
            p.setClipRegion(layer.mask.translated(layer.at));
        p.drawImage(layer.at, layer.image);
        p.restore();
    }
    return out;
}

// Both points are in screen coordinates, so separate windows keep their places relative to each
// other. If a page lies at 40,40 and the origin is 20,20, the page is drawn at 20,20. Callers take
// the origin from mapToGlobal rather than from the position they moved the window to, so a window
// frame does not shift the result.
Layer LayerOf(QWidget* w, const QPoint& origin)
{
    return {w->grab().toImage(), w->mapToGlobal(QPoint(0, 0)) - origin, w->mask()};
}

// The window must be on screen and laid out before it is grabbed. The result of the wait is
// dropped on purpose, so a timeout does not end the run; the further 120 ms keep the event loop
// going for late paints.
void Settle(QWidget* w)
{
    w->show();
    (void)QTest::qWaitForWindowExposed(w);
    QTest::qWait(120);
}

QString Skin(const QString& name) { return QStringLiteral("\\Skin2\\") + name; }

// The stem is a path prefix that ends just before the state name: "dialog\\btn_h_" becomes
// \Skin2\dialog\btn_h_normal.bmp, and likewise for on, press and disable. A new stem needs all
// four pictures.
void DialogButton(CSkinBtn* b, const QString& stem)
{
    b->SetBitmaps(Skin(stem + QStringLiteral("normal.bmp")), Skin(stem + QStringLiteral("on.bmp")),
                  Skin(stem + QStringLiteral("press.bmp")), Skin(stem + QStringLiteral("disable.bmp")));
}

CSkinLabel* Label(QWidget* parent, const QString& text, const QRect& r)
{
    auto* l = new CSkinLabel(text, parent);
    l->setGeometry(r);
    return l;
}

// The folder must end in a slash, because the name is appended as it is; main adds one.
bool Save(const QImage& img, const QString& folder, const QString& name)
{
    return img.save(folder + name, "PNG");
}

bool MessageBoxes(const QString& out)
{
    struct Box {
        const char* file;
        int icon;
        int mode;
        QString text;
    };
    const Box boxes[] = {
        {"msgbox_info.png", 96, 0, QStringLiteral("您使用的已经是最新版本，无需升级。")},
        {"msgbox_question.png", 32, 1, QStringLiteral("确定要删除选中的 3 张销售单吗？\r\n删除后不能恢复。")},
        {"msgbox_warning.png", 48, 0, QStringLiteral("库存不足，请先进货。")},
        {"msgbox_error.png", 64, 0, QStringLiteral("保存单据失败！\r\n数据库正忙，请稍后再试。")},
        {"msgbox_web_address.png", 0, 1, WebAddressNotice::Text(QStringLiteral("http://127.0.0.1:9/zhinan/"))},
        {"msgbox_pass.png", 16, 0, QStringLiteral("数据备份成功！")},
        {"msgbox_yesno.png", 32, 4, QStringLiteral("客户\"张三\"还有 1,280.00 元欠款，是否继续停用？")},
    };
    bool ok = true;
    // A failed save clears ok but the loop goes on, so the remaining boxes are still written.
    for (const Box& b : boxes) {
        CMsgBoxDlg box;
        box.Setup(QStringLiteral("提示"), b.text, b.icon, b.mode);
        box.move(60, 60);
        Settle(&box);
        // The origin lies 24 pixels up and left of the box and the picture is 48 larger each way,
        // which gives an even border of 24 pixels of desktop.
        const QPoint origin = box.mapToGlobal(QPoint(0, 0)) - QPoint(24, 24);
        ok &= Save(Compose(box.size() + QSize(48, 48), {LayerOf(&box, origin)}), out, QLatin1String(b.file));
    }
    return ok;
}

// A page of the main window with a title strip and a few fields.
struct Page {
    // The pointers below refer to children of this widget, so they are valid only while the Page
    // lives. Being a member, it already exists when the constructor body starts to add them.
    CChildPageDlg page{nullptr, true};
    CSkinEdit* name = nullptr;
    CSkinEdit* phone = nullptr;
    CSkinBtn* save = nullptr;

    Page()
    {
        // The size must be set before the buttons are placed, since they are measured from the
        // right and bottom edges. At 620 by 380 the save button spans 440 to 515 and the cancel
        // button 525 to 600, both at height 340.
        page.resize(620, 380);
        page.move(40, 40);
        Label(&page, QStringLiteral("客户资料"), QRect(14, 8, 200, 18))->SetFontStyle(12, 0, true, false);
        Label(&page, QStringLiteral("客户名称："), QRect(30, 60, 80, 22));
        name = new CSkinEdit(&page);
        name->setGeometry(110, 60, 220, 22);
        Label(&page, QStringLiteral("联系电话："), QRect(30, 96, 80, 22));
        phone = new CSkinEdit(&page);
        phone->setGeometry(110, 96, 220, 22);
        phone->SetText(QStringLiteral("0571-8888 6666"));
        save = new CSkinBtn(QStringLiteral("保 存"), &page);
        DialogButton(save, QStringLiteral("dialog\\btn_h_"));
        save->setGeometry(page.width() - 180, page.height() - 40, 75, 24);
        auto* cancel = new CSkinBtn(QStringLiteral("取 消"), &page);
        DialogButton(cancel, QStringLiteral("dialog\\btn_l_"));
        cancel->setGeometry(page.width() - 95, page.height() - 40, 75, 24);
    }
};

bool MenuShot(const QString& out)
{
    Page p;
    Settle(&p.page);
    CSkinMenu menu;
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, 1, QStringLiteral("新增客户"));
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, 2, QStringLiteral("修改客户\tCtrl+E"));
    menu.AppendMenu(CSkinMenu::MfGrayed, 3, QStringLiteral("删除客户\tDel"));
    menu.AppendMenu(CSkinMenu::MfSeparator, 0, QString());
    menu.AppendMenu(CSkinMenu::MfChecked, 4, QStringLiteral("显示停用的客户"));
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, 5, QStringLiteral("导出到Excel"));
    auto* print = new CSkinMenu;
    print->AppendMenu(CSkinMenu::MfOwnerDraw, 61, QStringLiteral("打印"));
    print->AppendMenu(CSkinMenu::MfOwnerDraw, 62, QStringLiteral("打印预览"));
    menu.AppendSubMenu(print, QStringLiteral("打印"));
    // popup() returns at once, whereas exec() would block here until the menu was dismissed and
    // the picture could not be taken.
    menu.popup(p.page.mapToGlobal(QPoint(170, 120)));
    QTest::qWait(120);
    // Highlights the entry without moving a mouse. The 2 is the command number given to AppendMenu
    // above, not a row index, and the short wait after it lets the menu repaint.
    menu.setActiveAction(menu.ActionOfCommand(2));
    QTest::qWait(60);
    const QPoint origin = p.page.mapToGlobal(QPoint(0, 0)) - QPoint(20, 20);
    const bool ok = Save(Compose(p.page.size() + QSize(40, 40), {LayerOf(&p.page, origin), LayerOf(&menu, origin)}),
                         out, QStringLiteral("menu_hover.png"));
    menu.close();
    return ok;
}

// The size-column dialog of the clothing trade, on the skinned pop-up base.
class SizeDialog : public CSkinDlg {
public:
    // The buttons are placed from width() and height(), so resize has to come first. At 360 wide
    // the two lower buttons start at 190 and 275, and the close button spans 321 to 360, flush
    // with the top right corner.
    SizeDialog()
    {
        setWindowTitle(QStringLiteral("添加尺码"));
        resize(360, 236);
        Label(this, QStringLiteral("尺码名称："), QRect(36, 58, 76, 22));
        auto* name = new CSkinEdit(this);
        name->setGeometry(112, 58, 200, 22);
        name->SetText(QStringLiteral("XXL"));
        Label(this, QStringLiteral("排 序 号："), QRect(36, 96, 76, 22));
        auto* order = new CSkinEdit(this);
        order->setGeometry(112, 96, 200, 22);
        order->SetPromptText(QStringLiteral("不填时排在最后"));
        Label(this, QStringLiteral("提示：尺码名称不能与已有的尺码重复。"), QRect(36, 136, 290, 22))
            ->SetTextColor(0x808080);
        auto* ok = new CSkinBtn(QStringLiteral("确 定"), this);
        DialogButton(ok, QStringLiteral("dialog\\btn_h_"));
        ok->setGeometry(width() - 170, height() - 32, 75, 22);
        auto* cancel = new CSkinBtn(QStringLiteral("取 消"), this);
        DialogButton(cancel, QStringLiteral("dialog\\btn_l_"));
        cancel->setGeometry(width() - 85, height() - 32, 75, 22);
        auto* close = new CSkinBtn(QString(), this);
        DialogButton(close, QStringLiteral("dialog\\btn_close_"));
        close->setGeometry(width() - 39, 0, 39, 24);
    }
};

bool SkinDialogShot(const QString& out)
{
    SizeDialog dlg;
    dlg.move(60, 60);
    Settle(&dlg);
    const QPoint origin = dlg.mapToGlobal(QPoint(0, 0)) - QPoint(24, 24);
    return Save(Compose(dlg.size() + QSize(48, 48), {LayerOf(&dlg, origin)}), out, QStringLiteral("skindlg.png"));
}

bool BalloonShot(const QString& out)
{
    Page p;
    Settle(&p.page);
    p.name->setFocus();
    auto* tip = new CBalloonTip(&p.page);
    tip->SetAutoPopDelay(0);
    // The tip points into the name field, 20 pixels from its left edge and 6 above its bottom, so
    // at 16 of its 22 pixels of height. The point is passed in screen coordinates.
    tip->ShowHelpTooltip(p.name->mapToGlobal(QPoint(20, p.name->height() - 6)),
                         QStringLiteral("客户名称不能为空！\r\n请输入客户的名称后再保存。\r\n\r\n<b>                    "
                                        "<a msg=\"我知道了\">我知道了</a></b>"));
    QTest::qWait(120);
    const QPoint origin = p.page.mapToGlobal(QPoint(0, 0)) - QPoint(20, 20);
    return Save(Compose(p.page.size() + QSize(40, 40), {LayerOf(&p.page, origin), LayerOf(tip, origin)}), out,
                QStringLiteral("balloon_link.png"));
}

// The long-task window while an export moves, and a restore past the point
// where it can stop.
bool TaskProgressShot(const QString& out)
{
    // Opens the window straight on a prepared TaskProgress, with no RunTask and no job behind it,
    // so the numbers stand still for the picture. The window is local to the call and is gone
    // before the progress it refers to.
    const auto shoot = [&out](TaskProgress& progress, bool cancellable, const QString& title, const QString& name) {
        CTaskProgressDlg dlg(nullptr, title, progress, cancellable);
        dlg.move(60, 60);
        Settle(&dlg);
        dlg.Refresh();
        QTest::qWait(60);
        const QPoint origin = dlg.mapToGlobal(QPoint(0, 0)) - QPoint(24, 24);
        return Save(Compose(dlg.size() + QSize(48, 48), {LayerOf(&dlg, origin)}), out, name);
    };
    TaskProgress exporting;
    // Step sets the total and SetDone the amount reached: 83255 of 199780 is about 41.7 percent
    // here, and 120900 of 186000 below is 65 percent.
    exporting.Step(QStringLiteral("正在导出……"), 199780);
    exporting.SetDone(83255);
    TaskProgress writing;
    writing.Step(QStringLiteral("正在写入数据……"), 186000);
    writing.SetDone(120900);
    writing.Uncancellable(QStringLiteral("正在写入数据，不能取消"));
    // Both windows are opened as cancellable; the second differs through the Uncancellable call on
    // its progress, as it does for a job that reaches such a point midway. If the first picture
    // cannot be saved, the second is not taken.
    return shoot(exporting, true, QStringLiteral("导出"), QStringLiteral("task-progress-export.png")) &&
           shoot(writing, true, QStringLiteral("恢复数据"), QStringLiteral("task-progress-restore-writing.png"));
}

bool TabShot(const QString& out)
{
    QWidget host;
    host.resize(800, 120);
    host.move(40, 40);
    host.setStyleSheet(QStringLiteral("background: #FFFFFF;"));
    auto* strip = new CMarluneSkinTab(&host);
    strip->setGeometry(0, 0, 800, 27);
    strip->SetTabSize(CMarluneSkinTab::Horizontal, QSize(102, 27), -3);
    strip->SetBackBitmap(Skin(QStringLiteral("Tab_Back.bmp")));
    strip->SetTabBitmaps(Skin(QStringLiteral("Tab_normal.bmp")), Skin(QStringLiteral("Tab_on.bmp")),
                         Skin(QStringLiteral("Tab_press.bmp")), Skin(QStringLiteral("tab_closeIcon_normal.bmp")),
                         Skin(QStringLiteral("tab_closeIcon_on.bmp")));
    // The arrows have no third picture of their own, so the normal one is passed again.
    strip->SetLeftArrowBitmaps(Skin(QStringLiteral("tab_leftbtn_normal.png")),
                               Skin(QStringLiteral("tab_leftbtn_on.png")),
                               Skin(QStringLiteral("tab_leftbtn_normal.png")));
    strip->SetRightArrowBitmaps(Skin(QStringLiteral("tab_rightbtn_normal.png")),
                                Skin(QStringLiteral("tab_rightbtn_on.png")),
                                Skin(QStringLiteral("tab_rightbtn_normal.png")));
    strip->AddTab(QStringLiteral(" 首 页 "), QString(), nullptr, false, false);
    // Together with the first tab this makes nine; at 102 pixels each they need more than the
    // strip's 800, so the picture shows a strip that is too full. The names are not Latin-1, so
    // they must be read with fromUtf8.
    for (const char* t : {"销售单", "进货单", "库存流水", "客户与欠款", "货品库存", "资金流水", "利润统计报告",
                          "应收欠款报告"})
        strip->AddTab(QString::fromUtf8(t), QString(), nullptr, true, false);
    strip->SetCurSel(1);
    Settle(&host);
    // Comes after Settle, because the tab needs its final place before the pointer can be put on
    // it. Tab 1 is selected and tab 3 hovered, so both looks appear beside the plain one.
    QTest::mouseMove(strip, strip->TabRect(3).center());
    QTest::qWait(60);
    const QPoint origin = host.mapToGlobal(QPoint(0, 0)) - QPoint(20, 20);
    // The picture is 80 high while the host is 120 and starts at 20, so just its upper 60 rows are
    // seen, enough for the 27 of the strip.
    return Save(Compose(QSize(840, 80), {LayerOf(&host, origin)}), out, QStringLiteral("tabstrip.png"));
}

bool PopupShot(const QString& out)
{
    Page p;
    Settle(&p.page);
    p.name->setFocus();
    p.name->SetText(QStringLiteral("张"));
    // Declared after p, so it is destroyed before the page it was built on.
    CAnchoredPopup popup(&p.page);
    auto* view = new QListView;
    // The view is the model's parent, so the model is deleted along with it.
    view->setModel(new QStringListModel({QStringLiteral("张三五金店"), QStringLiteral("张记批发部"),
                                         QStringLiteral("张家港服装城"), QStringLiteral("小张便利店")},
                                        view));
    popup.SetView(view);
    popup.ShowBelow(p.name, QSize(p.name->width() + 18, 120));
    popup.MoveSelection(1);
    popup.MoveSelection(1);
    QTest::qWait(120);
    const QPoint origin = p.page.mapToGlobal(QPoint(0, 0)) - QPoint(20, 20);
    return Save(Compose(p.page.size() + QSize(40, 40), {LayerOf(&p.page, origin), LayerOf(&popup, origin)}), out,
                QStringLiteral("popup_list.png"));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SkinStyle::Apply(app);
    QTextStream err(stderr);
    // Checked after QApplication was built, which takes its own options such as -platform out of
    // argc. What is left must be the program name and the folder.
    if (argc != 2) {
        err << "usage: gallery_dialogs <output folder>\n";
        return 2;
    }
    // absolutePath drops a trailing slash, so "shots" and "shots/" both end up with the single
    // slash that Save relies on.
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    // The result is not needed here: if the folder could not be made, the first Save fails and the
    // program ends with 1.
    QDir().mkpath(out);
    // Stops at the first group that fails, so later pictures are then not written.
    const bool ok = MessageBoxes(out) && MenuShot(out) && SkinDialogShot(out) && BalloonShot(out) && TabShot(out) &&
                    PopupShot(out) && TaskProgressShot(out);
    if (!ok)
        err << "cannot write the pictures to " << out << "\n";
    return ok ? 0 : 1;
}
