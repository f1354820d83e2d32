/*
 * Draws one application's tile and runs its commands to add, stop, start and open. Adding and
 * toggling write the database first and change the record only when a row was changed; the buttons
 * are then set from the record. Adding a record of FuncStyle 2 can also start a download on the
 * global thread pool, whose progress and result return as calls queued to the window thread. A
 * failed download takes the add back in the database even when the tile is gone, while a tile that
 * still exists corrects its own record and buttons.
 */
#include "CAppItemDlg.h"

#include "AppPackage.h"
#include "AppTileText.h"
#include "AppTypes.h"
#include "CAppInfo.h"
#include "FunIconPainter.h"

#include <CBalloonTip.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinLabel.h>
#include <CSysBLL.h>
#include <ServiceHosts.h>
#include <SkinDraw.h>
#include <SkinPictures.h>
#include <UserLoginRequest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QThreadPool>

namespace {

const QString kCommentRefused = QStringLiteral("您没有添加此应用！欢迎您添加使用后再评论！");
constexpr QSize kCommandButton(60, 24);
constexpr int kIconLeft = 18;
constexpr int kIconTop = 15;
constexpr int kIconSize = 48;

QString Skin(const char* name) { return QStringLiteral("\\Skin2\\") + QLatin1String(name); }

// A failed package takes the add back, on the window thread, whether or not
// its tile still exists. The services go away only at the end of the run.
void WithdrawAdd(CQVMainServices* main, const QString& code)
{
    // This runs from a queued call that may arrive late, so the pointer is compared with the
    // current main window before it is used.
    if (!main || g_pMainDlg != main)
        return;
    CSysBLL bll;
    bll.UpdateAppApply(main->m_db, code, 0);
    bll.UpdateAppUse(main->m_db, code, 0);
}

QFont SongFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("宋体"));
    // The size is in pixels because the tile's rectangles are fixed in pixels too.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace

CAppItemDlg::CAppItemDlg(CQVMainServices& main, QWidget* parent) : QWidget(parent), m_main(main)
{
    // Without tracking, moves would arrive only while a button is held and the hover colour would
    // not follow the mouse.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(width(), kHeight);
    m_starGray = SkinDraw::LoadBitmapFile(m_main.m_strAppFolder + QStringLiteral("Skin2/grade_gray.bmp"));
    m_starFull = SkinDraw::LoadBitmapFile(m_main.m_strAppFolder + QStringLiteral("Skin2/grade_full.bmp"));

    m_status = new CSkinLabel(this);
    m_status->SetFontStyle(12, 6, false, false);
    m_status->hide();
    m_btnHidden = new CSkinBtn(this);
    m_btnHidden->hide();
    m_btnOpen = new CSkinBtn(this);
    m_btnOpen->SetToolTipText(QStringLiteral("点击打开应用"));
    m_btnOpen->setCursor(Qt::PointingHandCursor);
    m_btnComment = new CSkinBtn(QStringLiteral("我要评论"), this);
    m_btnComment->hide();
    m_btnStop = new CSkinBtn(QStringLiteral("停用"), this);
    m_btnStop->resize(kCommandButton);
    m_btnAdd = new CSkinBtn(QStringLiteral("  添加"), this);
    m_btnAdd->resize(kCommandButton);
    m_btnAdd->SetBitmaps(Skin("btn_Add_normal.bmp"), Skin("btn_Add_on.bmp"), Skin("btn_Add_press.bmp"),
                         Skin("btn_Add_disable.bmp"));
    m_btnStop->SetBitmaps(Skin("btn_stop_normal.bmp"), Skin("btn_stop_on.bmp"), Skin("btn_stop_press.bmp"),
                          Skin("btn_stop_disable.bmp"));
    m_balloon = new CBalloonTip(this);
    m_balloon->SetAutoPopDelay(3000);

    connect(m_btnAdd, &QPushButton::clicked, this, &CAppItemDlg::OnButtonAdd);
    connect(m_btnStop, &QPushButton::clicked, this, &CAppItemDlg::OnButtonStop);
    connect(m_btnOpen, &QPushButton::clicked, this, &CAppItemDlg::OnButtonOpen);
    connect(m_btnComment, &QPushButton::clicked, this, &CAppItemDlg::OnButtonComment);
}

CAppItemDlg::~CAppItemDlg()
{
    // Never wait for the worker: it sees the flag at its next block (or at
    // the answer's head) and fails, and the withdraw follows on its own.
    if (m_download) {
        // The worker holds its own reference to this state, so the flag outlives the tile.
        m_download->cancel.store(true);
        // The queued result will find the tile gone and skip OnDownloadDone, so the filter buttons
        // have to be released here or they would stay off.
        if (m_downloading)
            emit filtersEnabled(true);
    }
}

void CAppItemDlg::UpdateButtons()
{
    if (!m_record)
        return;
    // Three states come from two fields: not applied shows Add, applied with IsUse 1 shows 停用, and
    // applied with another value shows 启用. The button that is hidden is disabled as well.
    if (m_record->IsApply == 1) {
        m_btnAdd->hide();
        m_btnAdd->setEnabled(false);
        m_btnStop->show();
        m_btnStop->setEnabled(true);
        if (m_record->IsUse == 1) {
            m_btnStop->setText(QStringLiteral("停用"));
            m_btnStop->SetToolTipText(QStringLiteral("在首页中隐藏图标"));
            m_btnStop->SetBitmaps(Skin("btn_stop_normal.bmp"), Skin("btn_stop_on.bmp"), Skin("btn_stop_press.bmp"),
                                  Skin("btn_stop_disable.bmp"));
            m_btnStop->SetTextColors(SkinColor::Rgb(40, 55, 100), SkinColor::Rgb(40, 55, 100));
        } else {
            m_btnStop->setText(QStringLiteral("启用"));
            m_btnStop->SetToolTipText(QStringLiteral("在首页中显示图标"));
            m_btnStop->SetBitmaps(Skin("btn_start_normal.bmp"), Skin("btn_start_on.bmp"), Skin("btn_start_press.bmp"),
                                  Skin("btn_start_disable.bmp"));
            m_btnStop->SetTextColors(SkinColor::Rgb(0, 0, 0), SkinColor::Rgb(0, 0, 0));
        }
    } else {
        m_btnAdd->setText(QStringLiteral("  添加"));
        m_btnAdd->SetTextColors(SkinColor::Rgb(0, 0, 0), SkinColor::Rgb(0, 0, 0));
        m_btnAdd->show();
        m_btnAdd->setEnabled(true);
        m_btnStop->hide();
        m_btnStop->setEnabled(false);
    }
    if (m_record->IsNetStore == 0)
        m_btnComment->hide();
    const QImage icon = FunIconPainter::Icon(*m_record);
    // One picture serves all four states, so the icon looks the same under the mouse or pressed.
    m_btnOpen->SetBitmapHandles(icon, icon, icon, icon);
    update();
}

void CAppItemDlg::ClearSelection()
{
    // The old state is noted before it is cleared, so a tile that was neither selected nor hovered
    // is not repainted.
    const bool repaint = m_selected || m_hover;
    m_selected = false;
    m_hover = false;
    if (repaint)
        update();
}

// OR-ing the bit in keeps the bits other tiles have set and not yet had handled.
void CAppItemDlg::OrRefreshBit() { m_main.m_nAppGroupMask.fetch_or(AppTypes::RefreshBit(m_record->FuncType)); }

void CAppItemDlg::OnButtonAdd()
{
    // A second add during a running download would start another transfer to the same target.
    if (!m_record || m_downloading)
        return;
    CSysBLL bll;
    // The count of changed rows: none means the code is unknown or the
    // database refused.
    if (bll.UpdateAppApply(m_main.m_db, m_record->FuncCode, 1) <= 0)
        return;
    bll.UpdateAppUse(m_main.m_db, m_record->FuncCode, 1);
    m_record->IsApply = 1;
    m_record->IsUse = 1;
    UpdateButtons();
    OrRefreshBit();
    // The other styles have no package, so their add is finished here.
    if (m_record->FuncStyle != 2)
        return;
    const QString target = AppPackage::Target(m_main.m_strAppFolder, m_record->FuncURL);
    if (target.isEmpty()) {
        // A name that could leave the program folder is no package.
        WithdrawAdd(&m_main, m_record->FuncCode);
        // No download is running at this point, so this only resets the record and the buttons and
        // emits no filtersEnabled.
        OnDownloadDone(false);
        return;
    }
    // A file already there under that name is kept, and the add stands without a download.
    if (!QFileInfo::exists(target))
        StartDownload(m_record->FuncURL, target);
}

void CAppItemDlg::StartDownload(const QString& url, const QString& target)
{
    m_record->workState = 3;
    m_status->show();
    m_status->SetMode(CSkinLabel::ModeProgress, QStringLiteral("下载进度"));
    m_status->SetProgress(0);
    emit filtersEnabled(false);
    m_downloading = true;
    // The tile and the worker share this state; whichever lets go last frees it.
    auto state = std::make_shared<DownloadState>();
    m_download = state;
    // These guarded pointers turn null when the widgets are destroyed. They are tested only inside
    // calls queued to qApp, on the window thread, because a worker must not touch widgets.
    const QPointer<CAppItemDlg> self(this);
    const QPointer<CSkinLabel> label(m_status);
    CQVMainServices* main = &m_main;
    // Code and certificate path are copied now, since the tile and its record may be gone when the
    // worker ends.
    const QString code = m_record->FuncCode;
    const QString caFile = ServiceHosts::Load(m_main.m_strAppFolder).caFile;
    // The lambda uses copied locals and no member, so it does not depend on the tile staying
    // alive.
    QThreadPool::globalInstance()->start([=] {
        const auto progress = [label](int percent) {
            QMetaObject::invokeMethod(
                qApp,
                [label, percent] {
                    if (label)
                        label->SetProgress(percent);
                },
                Qt::QueuedConnection);
        };
        const bool ok = AppPackage::Fetch(url, target, caFile, state->cancel, progress);
        QMetaObject::invokeMethod(
            qApp,
            [=] {
                // The database is put right first and whether or not the tile exists.
                if (!ok)
                    WithdrawAdd(main, code);
                // The comparison lets a result reach the tile only if it belongs to the download
                // the tile is still holding.
                if (self && self->m_download == state)
                    self->OnDownloadDone(ok);
            },
            Qt::QueuedConnection);
    });
}

void CAppItemDlg::OnDownloadDone(bool ok)
{
    // The running state is remembered before it is cleared, so filtersEnabled(true) answers only a
    // filtersEnabled(false) sent by StartDownload.
    const bool wasRunning = m_downloading;
    m_downloading = false;
    m_download.reset();
    if (m_record) {
        m_record->workState = 0;
        if (!ok) {
            // The record is set back to match what WithdrawAdd wrote, and UpdateButtons then
            // brings the Add button back.
            m_record->IsApply = 0;
            m_record->IsUse = 0;
            m_status->hide();
            UpdateButtons();
        }
    }
    // The signal goes out last, when the record and the buttons are already settled.
    if (wasRunning)
        emit filtersEnabled(true);
}

void CAppItemDlg::OnButtonStop()
{
    if (!m_record)
        return;
    // Any value other than 1 counts as off and is switched to 1.
    const int value = m_record->IsUse == 1 ? 0 : 1;
    // When no row changed, the record and the button keep their old state, in step with the
    // database.
    if (CSysBLL().UpdateAppUse(m_main.m_db, m_record->FuncCode, value) <= 0)
        return;
    m_record->IsUse = value;
    UpdateButtons();
    OrRefreshBit();
}

void CAppItemDlg::OnButtonOpen()
{
    if (!m_record)
        return;
    m_main.OpenFunction(m_record->FuncType == QLatin1String("3") ? 1 : 7, m_record->FuncName, 1);
}

void CAppItemDlg::OnButtonComment()
{
    if (!m_record)
        return;
    if (m_record->IsApply != 1) {
        m_balloon->ShowHelpTooltip(m_btnAdd->mapToGlobal(QPoint(10, 1)), kCommentRefused);
        return;
    }
    if (m_record->storeUrl.isEmpty())
        return;
    QString account;
    QString password;
    m_main.GetOnlineAccount(account, password);
    if (!account.isEmpty())
        BuildUserLoginRequest(account, password, m_record->storeUrl, QString());
}

QRect CAppItemDlg::IconRect() const { return {kIconLeft, kIconTop + 1, kIconSize, kIconSize}; }

QRect CAppItemDlg::NameRect() const
{
    const QRect icon = IconRect();
    // QRect's right() is the last pixel inside, 18 + 48 - 1 = 65 for the icon. The name therefore
    // runs from x 86 to 285 and y 11 to 40, which is 200 by 30.
    return QRect(QPoint(icon.right() + 1 + 20, icon.top() - 5), QPoint(icon.right() + 220, icon.top() + 24));
}

QRect CAppItemDlg::DescRect() const
{
    // The text starts 45 below the name, at y 56, and ends at 135, 80 rows in all. Its width
    // follows the tile and leaves the right side to the rating and the buttons.
    const QRect name = NameRect().translated(0, 45);
    return QRect(name.topLeft(), QPoint(width() - 285 - 1, name.bottom() + 50));
}

QRect CAppItemDlg::RatingRect() const
{
    const int left = width() - 240;
    // With the description starting at 56, top is 46 and the rating takes y 24 to 35, 12 rows like
    // its stars.
    const int top = DescRect().top() - 10;
    return QRect(QPoint(left, top - 22), QPoint(left + 122, top - 11));
}

void CAppItemDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Add and Stop share one place, since UpdateButtons shows one of them at a time. Being 60
    // wide, they end 30 pixels before the right edge.
    m_btnAdd->move(width() - 90, 15);
    m_btnStop->move(width() - 90, 15);
    m_btnOpen->setGeometry(IconRect());
    const QRect rating = RatingRect();
    const QRect value(QPoint(rating.left() + 55, rating.top()), rating.bottomRight());
    const QRect comment = value.adjusted(0, -2, 0, 2).translated(10, 22);
    m_btnComment->setGeometry(comment);
    m_status->setGeometry(QRect(QPoint(rating.left() + 2, comment.bottom() + 3), QPoint(width() - 19, comment.bottom() + 18)));
}

void CAppItemDlg::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.fillRect(rect(), m_hover ? QColor(236, 246, 255) : QColor(Qt::white));
    // Painting ends the selection that a press set, so the next press can emit clicked again;
    // until then m_selected holds back a repeat.
    m_selected = false;
    if (!m_record)
        return;
    m_btnComment->hide();
    p.setPen(QColor(239, 243, 252));
    p.drawLine(0, 0, width() - 1, 0);

    const QRect icon = IconRect();
    // The added 1 turns QRect's inclusive edges into the end just past the icon, 18 + 48 = 66.
    SkinDraw::DrawImageItem(p, m_record->iconPicture, m_record->iconBitmap, icon.left(), icon.top(), icon.right() + 1,
                            icon.bottom() + 1);
    const QImage mark = m_record->Mark();
    if (!mark.isNull())
        SkinDraw::DrawTransBitmap(p, mark, QRect(QPoint(icon.left(), icon.top() - 13), QPoint(icon.left() + 21, icon.top() - 2)),
                                  SkinColor::kMagenta, 255);

    const QRect name = NameRect();
    p.setFont(SongFont(12, true));
    p.setPen(QColor(56, 56, 56));
    p.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(m_record->FuncName, Qt::ElideRight, name.width()));

    p.setFont(SongFont(12));
    const QRect priceLabel(name.left(), name.top() + 25, 180, name.height());
    p.setPen(QColor(98, 119, 110));
    p.drawText(priceLabel, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("价格："));
    const AppTileText::Price price = AppTileText::PriceOf(*m_record);
    const QRect priceRect = priceLabel.translated(35, 0);
    p.setPen(price.color);
    p.drawText(priceRect, Qt::AlignLeft | Qt::AlignTop, price.text);
    // The date starts 5 pixels after the measured price, so a longer price pushes it right instead
    // of running into it.
    const int dateLeft = priceRect.left() + p.fontMetrics().horizontalAdvance(price.text) + 5;
    p.setPen(QColor(98, 119, 110));
    p.drawText(QRect(dateLeft, priceRect.top(), 180, priceRect.height()), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("更新日期：%1").arg(m_record->ReleaseDate));

    // The text is kept out of the tile's last four rows, even where DescRect reaches lower.
    const QRect desc = DescRect().intersected(rect().adjusted(0, 0, 0, -4));
    p.setPen(Qt::black);
    const QFontMetrics fm = p.fontMetrics();
    // Word-wrapped into the room there is, the cut marked with an ellipsis.
    const auto fits = [&](const QString& t) {
        // The text is measured in a rectangle 10000 high, so the result is the height the wrapped
        // text needs and can be compared with the room there is.
        return fm.boundingRect(QRect(0, 0, desc.width(), 10000), Qt::TextWordWrap, t).height() <= desc.height();
    };
    QString text = m_record->Desc;
    if (!fits(text)) {
        // The ellipsis is measured along with the text because it can itself force one more line.
        // The size check ends the loop at one character, even when that does not fit.
        while (text.size() > 1 && !fits(text + QChar(0x2026)))
            text.chop(1);
        text += QChar(0x2026);
    }
    p.drawText(desc, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);

    const QRect rating = RatingRect();
    p.setPen(QColor(98, 119, 110));
    p.drawText(QRect(QPoint(rating.left() + 55, rating.top()), rating.bottomRight()), Qt::AlignCenter,
               AppTileText::RatingText(m_record->Rating));
    const int lit = AppTileText::LitStars(m_record->Rating);
    for (int i = 0; i < 5; ++i) {
        const QRect star(rating.left() + 12 * i, rating.top(), 9, 12);
        // The grey star is drawn for all five places and the full one over it for the lit ones, 12
        // pixels apart.
        SkinDraw::DrawTransBitmap(p, m_starGray, star, SkinColor::kMagenta, 255);
        if (i < lit)
            SkinDraw::DrawTransBitmap(p, m_starFull, star, SkinColor::kMagenta, 255);
    }
}

void CAppItemDlg::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    // Moves arrive in quick succession; repainting just on the change saves drawing the whole tile
    // for each of them.
    if (!m_hover) {
        m_hover = true;
        update();
    }
}

void CAppItemDlg::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_hover) {
        m_hover = false;
        update();
    }
}

void CAppItemDlg::mousePressEvent(QMouseEvent* event)
{
    m_hover = false;
    // Only the left button selects and reports the record's list index, while a press of any
    // button asks for the panel to get the focus.
    if (event->button() == Qt::LeftButton && !m_selected) {
        m_selected = true;
        if (m_record)
            emit clicked(m_record->listIndex);
        update();
    }
    emit wantsPanelFocus();
}

void CAppItemDlg::mouseReleaseEvent(QMouseEvent* /*event*/) { emit wantsPanelFocus(); }
