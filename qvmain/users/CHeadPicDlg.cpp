/*
 * Runs the avatar dialog with its two pages, one showing the stored photos and one cutting a piece
 * out of a picture file. The constructor builds the controls, then OnInitDialog loads the photos
 * and creates the grid, placeholder and crop frame. On the custom page data runs from LoadPicture
 * to m_picture, through PaintContent onto the dialog, and from there by the crop frame's
 * CropChanged into m_crop and the preview buttons. OnOK picks or writes a file and hands its path
 * to StoreHeadPic. Closing goes through done, which deletes the crop frame, so m_cropDlg is null
 * from then on.
 */
#include "CHeadPicDlg.h"

#include "CHeadPicCropDlg.h"
#include "CHeadPicList.h"
#include "CHeadPicWnd.h"

#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinLabel.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <CUtil.h>
#include <ProgramFolder.h>
#include <SkinDraw.h>
#include <SkinMsgBox.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QPainter>

#include <initializer_list>

namespace {

const QString kCaption = QStringLiteral("更换头像");
const QString kPhotoFolder = QStringLiteral("Skin2/myphoto/");

CSkinBtn* skinButton(QWidget* parent, const QString& name, const QString& text, const QString& stem)
{
    auto* b = new CSkinBtn(text, parent);
    b->setObjectName(name);
    if (!stem.isEmpty()) {
        const QString base = ProgramFolder::path() + stem;
        b->SetBitmaps(base + QStringLiteral("normal.bmp"), base + QStringLiteral("on.bmp"),
                      base + QStringLiteral("press.bmp"), base + QStringLiteral("disable.bmp"));
    }
    // QDialog makes its push buttons auto-default, which would let Enter press the one that has
    // the focus.
    b->setAutoDefault(false);
    return b;
}

CSkinBtn* previewButton(QWidget* parent, const QString& name)
{
    auto* b = new CSkinBtn(parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->SetEdgeWidth(0);
    b->hide();
    return b;
}

void setPictures(CSkinBtn* b, const QImage& image)
{
    b->SetBitmapHandles(image, image, image, image);
    b->update();
}

// Read back, so a file that did not land whole is not stored.
bool writtenWhole(const QString& path, const QSize& size)
{
    QImageReader reader(path);
    return reader.canRead() && reader.size() == size;
}

// A JFIF file starts with the bytes FF D8 FF E0 00 10, then JFIF and a zero. From offset 0 the
// text ends before byte 4; from offset 5 it is the byte 10 followed by JFIF, so the word is found.
// An offset past the end gives an empty text and no match.
bool contains(const QByteArray& head, int from, const char* word)
{
    // The text from that offset up to the next zero byte.
    const int end = head.indexOf('\0', from);
    const QByteArray text = head.mid(from, end < 0 ? -1 : end - from);
    return text.contains(word);
}

bool hasWordAt(const QByteArray& head, int from, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (contains(head, from, word))
            return true;
    return false;
}

}  // namespace

CHeadPicDlg::CHeadPicDlg(CQVMainServices* main, CHeadPicList* store, QWidget* parent)
    : CCaptionlessDlg(parent), m_main(main ? main : g_pMainDlg), m_store(store)
{
    setObjectName(QStringLiteral("headPicDlg"));
    setWindowTitle(kCaption);
    setModal(true);
    setFixedSize(kWidth, kHeight);
    m_look.back = SkinColor::Rgb(247, 252, 255);
    // Magenta stays at the rim, so the frame's round corners are cut out.
    m_look.backMargins = QMargins(5, 5, 5, 5);
    // A store made here starts empty, so its frame pictures must be loaded before the layout reads
    // their heights and widths.
    if (!m_store) {
        m_ownStore = std::make_unique<CHeadPicList>();
        m_ownStore->LoadSkinImages();
        m_store = m_ownStore.get();
    }

    m_previewFrame = m_store->FrameImage(CHeadPicList::Preview);
    m_titleTab = SkinDraw::LoadBitmapFile(ProgramFolder::path() + QStringLiteral("Skin2/headpic/titletab.bmp"));

    m_tabPhotos = skinButton(this, QStringLiteral("tabPhotos"), QStringLiteral("系统头像"), {});
    m_tabCustom = skinButton(this, QStringLiteral("tabCustom"), QStringLiteral("自定义头像"), {});
    m_btnChoose = skinButton(this, QStringLiteral("choose"), QStringLiteral("选择图片"),
                             QStringLiteral("\\Skin2\\dialog\\btn_h_"));
    m_btnChoose->hide();
    m_lblPreview = new CSkinLabel(QStringLiteral("预览："), this);
    m_lblPreview->setObjectName(QStringLiteral("previewLabel"));
    m_btnLarge = previewButton(this, QStringLiteral("previewLarge"));
    m_btnSmall = previewButton(this, QStringLiteral("previewSmall"));
    m_btnOK = skinButton(this, QStringLiteral("ok"), QStringLiteral("确定"), QStringLiteral("\\Skin2\\dialog\\btn_h_"));
    m_btnCancel =
        skinButton(this, QStringLiteral("cancel"), QStringLiteral("取消"), QStringLiteral("\\Skin2\\dialog\\btn_l_"));
    m_btnClose = skinButton(this, QStringLiteral("close"), {}, QStringLiteral("\\Skin2\\dialog\\btn_close_"));
    m_btnClose->setFocusPolicy(Qt::NoFocus);

    connect(m_tabPhotos, &QPushButton::clicked, this, &CHeadPicDlg::OnTabPhotos);
    connect(m_tabCustom, &QPushButton::clicked, this, &CHeadPicDlg::OnTabCustom);
    connect(m_btnChoose, &QPushButton::clicked, this, &CHeadPicDlg::OnChoosePicture);
    connect(m_btnOK, &QPushButton::clicked, this, &CHeadPicDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
    OnInitDialog();
}

CHeadPicDlg::~CHeadPicDlg() = default;

void CHeadPicDlg::OnInitDialog()
{
    SetTabPictures();
    // Reading the folder for each new dialog picks up photos saved through an earlier one.
    m_store->LoadPhotos();
    const int line = m_store->HeadLineWidth();
    // The grid lies inside the frame that PaintContent draws at PictureArea: further in by the
    // side line's width, and by the heights of the Head corner pictures at top and bottom. At
    // width 560 the right edge is 448 - 20 - line.
    const QRect grid = FromLTRB(line + 10, m_store->BackTLHeight() + m_store->HeadTLHeight() + 5,
                                4 * width() / 5 - 20 - line,
                                height() - m_store->BackBLHeight() - m_store->HeadBLHeight() - 25);
    m_grid = new CHeadPicWnd(this);
    m_grid->setObjectName(QStringLiteral("photoGrid"));
    m_grid->setGeometry(grid);
    m_grid->SetPicList(m_store);
    // Gets no list: it takes the grid's place on the custom page while no picture is loaded.
    m_placeholder = new CHeadPicWnd(this);
    m_placeholder->setObjectName(QStringLiteral("placeholder"));
    m_placeholder->setGeometry(grid);
    m_placeholder->hide();
    m_cropDlg = new CHeadPicCropDlg(this);
    m_cropDlg->setFocusPolicy(Qt::NoFocus);
    connect(m_cropDlg, &CHeadPicCropDlg::CropChanged, this, &CHeadPicDlg::OnCropChanged);
    LayoutControls();
}

void CHeadPicDlg::showEvent(QShowEvent* event)
{
    CCaptionlessDlg::showEvent(event);
    if (!m_bInitDone) {
        m_bInitDone = true;
        LayoutControls();
    }
}

void CHeadPicDlg::resizeEvent(QResizeEvent* event)
{
    CCaptionlessDlg::resizeEvent(event);
    LayoutControls();
}

void CHeadPicDlg::LayoutControls()
{
    // The close button is the last control the constructor builds, so a layout asked for earlier
    // finds it null and stops before using missing ones.
    if (!m_btnClose)
        return;
    const int r = width();
    const int b = height();
    m_tabPhotos->setGeometry(10, 34, 69, 26);
    m_tabCustom->setGeometry(79, 34, 69, 26);
    m_btnChoose->setGeometry(10, b - 32, 75, 22);
    m_btnCancel->setGeometry(r - 85, b - 32, 75, 22);
    m_btnOK->setGeometry(r - 170, b - 32, 75, 22);
    m_btnClose->setGeometry(r - 39, 0, 39, 24);
    // The previews sit where the photo page shows the selected photo.
    const int p = m_store->FrameImage(CHeadPicList::Preview).width();
    m_lblPreview->setGeometry(r - p - 56, 34, 60, 18);
    // With a preview frame 100 wide the small button lands at (439, 69). PaintContent widens that
    // by 10 on each side and draws the frame picture at (429, 59), 60 x 60.
    m_btnSmall->setGeometry(r - p - 21, 69, 40, 40);
    m_btnLarge->setGeometry(r - p - 40, 140, 68, 68);
}

void CHeadPicDlg::SetTabPictures()
{
    CSkinBtn* chosen = m_bPhotoPage ? m_tabPhotos : m_tabCustom;
    CSkinBtn* other = m_bPhotoPage ? m_tabCustom : m_tabPhotos;
    chosen->SetBitmapHandles(m_titleTab, m_titleTab, m_titleTab, m_titleTab);
    other->SetBitmapHandles(QImage(), QImage(), m_titleTab, m_titleTab);
    chosen->update();
    other->update();
}

QRect CHeadPicDlg::PictureArea() const
{
    return FromLTRB(10, m_store->BackTLHeight() + 5, 4 * width() / 5 - 20, height() - m_store->BackBLHeight() - 25);
}

QRect CHeadPicDlg::InnerArea() const { return PictureArea().adjusted(3, 3 + 22, -3, -3); }

QSize CHeadPicDlg::FitSize(const QSize& picture, const QSize& area)
{
    if (picture.isEmpty() || area.isEmpty())
        return {};
    // Both sides must be strictly smaller to keep the size: a picture of exactly the area's size
    // is shrunk by at least one step.
    if (picture.width() < area.width() && picture.height() < area.height())
        return picture;
    // 800 x 600 in an area of 400 x 250 goes through 590, 580 and so on down to 250, where the
    // width is 800 * 250 / 600 = 333. A picture up to 10 pixels high that does not fit has no step
    // left and gives the empty size. The 64-bit product keeps large pictures from overflowing.
    for (int h = picture.height() - 10; h > 0; h -= 10) {
        const int w = int(qint64(picture.width()) * h / picture.height());
        if (w <= area.width() && h <= area.height())
            return QSize(w, h);
    }
    return {};
}

QRect CHeadPicDlg::PictureRect() const
{
    if (m_picture.isNull())
        return {};
    const QRect inner = InnerArea();
    const QSize size = FitSize(m_picture.size(), inner.size());
    if (size.isEmpty())
        return {};
    QRect r(QPoint(0, 0), size);
    r.moveCenter(inner.center());
    return r;
}

// Also the source of the avatar: the crop frame takes its piece from this painting, so the result
// has the drawn scale, not the file's, and a change here changes what gets saved.
void CHeadPicDlg::PaintContent(QPainter& p) const
{
    const int w = width();
    if (m_bPhotoPage)
        m_store->DrawPreview(p, w);
    const QRect area = PictureArea();
    m_store->DrawFrame(p, area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
    if (const QRect at = PictureRect(); !at.isEmpty())
        SkinDraw::DrawTransBitmap(p, m_picture, at, SkinColor::kBlack, 255);
    if (!m_bPhotoPage && !m_previewFrame.isNull())
        SkinDraw::DrawTransBitmap(p, m_previewFrame, m_btnSmall->geometry().adjusted(-10, -10, 10, 10),
                                  SkinColor::kMagenta, 255);
}

// m_picture and m_crop are kept, so OnTabCustom can bring the custom page back with them.
void CHeadPicDlg::OnTabPhotos()
{
    m_bPhotoPage = true;
    m_grid->show();
    m_placeholder->hide();
    m_btnLarge->hide();
    m_btnSmall->hide();
    if (m_cropDlg)
        m_cropDlg->hide();
    m_btnChoose->hide();
    SetTabPictures();
    update();
}

void CHeadPicDlg::OnTabCustom()
{
    m_bPhotoPage = false;
    m_grid->hide();
    m_placeholder->setVisible(m_picture.isNull());
    m_btnChoose->show();
    if (m_cropDlg && !m_picture.isNull()) {
        m_cropDlg->show();
        m_cropDlg->raise();
    }
    const bool previews = m_cropDlg && m_cropDlg->isVisible();
    m_btnLarge->setVisible(previews);
    m_btnSmall->setVisible(previews);
    SetTabPictures();
    update();
}

void CHeadPicDlg::OnChoosePicture()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QString(), QString(), // Both letter cases: names on Linux are matched exactly.
        QStringLiteral("支持图片格式(*.jpg *.jpeg *.BMP *.gif *.JPG *.JPEG *.bmp *.GIF)"), nullptr);
    // Cancel gives an empty path and keeps the picture already loaded; LoadPicture would drop it
    // first.
    if (!path.isEmpty())
        LoadPicture(path);
}

bool CHeadPicDlg::HasPictureSignature(const QByteArray& head)
{
    const QByteArray first = head.left(32);
    return hasWordAt(first, 0, {"BM", "GIF89a"}) || hasWordAt(first, 5, {"JFIF", "xif"});
}

bool CHeadPicDlg::LoadPicture(const QString& path)
{
    m_placeholder->hide();
    // The previous picture goes first: a failed load leaves the area empty.
    m_picture = QImage();
    m_crop = QImage();
    if (m_cropDlg)
        m_cropDlg->hide();
    m_btnLarge->hide();
    m_btnSmall->hide();
    update();
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        Warn(QStringLiteral("加载图片文件不存在！"));
        return false;
    }
    if (!HasPictureSignature(file.read(32))) {
        Warn(QStringLiteral("图片文件格式错误！"));
        return false;
    }
    file.close();
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
        Warn(QStringLiteral("加载图片文件失败！文件格式错误。"));
        return false;
    }
    // RGB32 has no alpha channel, so transparent pixels of the file become opaque.
    m_picture = image.convertToFormat(QImage::Format_RGB32);
    setPictures(m_btnLarge, QImage());
    setPictures(m_btnSmall, QImage());
    m_btnLarge->show();
    m_btnSmall->show();
    m_cropDlg->show();
    m_cropDlg->raise();
    // Must follow the assignment of m_picture: centring takes the first crop from the dialog's
    // painting and, on the custom page, fills the previews through OnCropChanged.
    m_cropDlg->CenterOnParent();
    update();
    return true;
}

void CHeadPicDlg::OnCropChanged(const QImage& crop)
{
    if (m_bPhotoPage)
        return;
    m_crop = crop;
    setPictures(m_btnLarge, crop);
    setPictures(m_btnSmall, crop);
}

QString CHeadPicDlg::WriteCustomPhoto()
{
    const QString folder = ProgramFolder::path() + kPhotoFolder;
    if (!QDir().mkpath(folder))
        return {};
    // The pair shares one base name; LoadPhotos lists it by the -1 file and then looks for the -2
    // partner.
    const QString base = QStringLiteral("sys_") + CUtil::CreateGuidString();
    const QString large = folder + base + QStringLiteral("-2.bmp");
    const QString small = folder + base + QStringLiteral("-1.bmp");
    QImage thumb(kSmallSide, kSmallSide, QImage::Format_RGB32);
    thumb.fill(SkinColor::ToQColor(m_look.back));
    {
        // The block ends the painter, so nothing is still drawing on thumb when it is saved.
        QPainter p(&thumb);
        SkinDraw::DrawTransBitmap(p, m_crop, thumb.rect(), SkinColor::kBlack, 255);
    }
    // The chain stops at the first failure: when the large file fails the small one is not
    // started, and removing a file that does not exist just returns false.
    const bool ok = SkinDraw::SaveBitmapFile(m_crop, large) == 0 && writtenWhole(large, m_crop.size()) &&
                    SkinDraw::SaveBitmapFile(thumb, small) == 0 && writtenWhole(small, thumb.size());
    if (ok)
        return large;
    // Half a pair would show up as a broken photo.
    QFile::remove(large);
    QFile::remove(small);
    CSuperLog::WriteLog(QStringLiteral("CHeadPicDlg: could not write %1").arg(large), LOG_LEVEL_ERROR, true);
    return {};
}

// A database error is logged and gives false, and the main window reloads its avatar only after
// the save went through. OnOK does not look at the result, so the dialog closes with Accepted
// either way.
bool CHeadPicDlg::StoreHeadPic(const QString& path)
{
    if (!m_main)
        return false;
    try {
        CSysBLL().SaveHeadPic(m_main->m_db, m_main->m_strUserName, path);
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("CHeadPicDlg::OnOK() %1").arg(e.errorMessage()), LOG_LEVEL_INFO, true);
        return false;
    }
    m_main->RefreshHeadInfo();
    return true;
}

void CHeadPicDlg::OnOK()
{
    if (m_bPhotoPage) {
        // LoadPhotos keeps the selection, so the index can lie past the end once the folder holds
        // fewer photos; -1 means none was picked. Both cases close the dialog without storing.
        const int selected = m_store->Selected();
        if (selected >= 0 && selected < m_store->Count())
            StoreHeadPic(m_store->SmallPath(selected));
    } else if (!m_crop.isNull()) {
        const QString large = WriteCustomPhoto();
        if (large.isEmpty()) {
            // The crop stays, so the operator can try again or cancel.
            Warn(QStringLiteral("保存头像图片失败！"));
            return;
        }
        m_strSavedPath = large;
        StoreHeadPic(large);
    }
    accept();
}

void CHeadPicDlg::FreeBitmaps()
{
    m_picture = QImage();
    m_crop = QImage();
    setPictures(m_btnLarge, QImage());
    setPictures(m_btnSmall, QImage());
}

void CHeadPicDlg::done(int result)
{
    // accept and reject both come through here. With the frame deleted first, no further
    // CropChanged can refill m_crop, and the null pointer is what the tab handlers test for.
    delete m_cropDlg;
    m_cropDlg = nullptr;
    FreeBitmaps();
    CCaptionlessDlg::done(result);
}

void CHeadPicDlg::Warn(const QString& text)
{
    SkinMsgBox(QStringLiteral("提示信息"), text, MsgBox::IconWarning, MsgBox::ButtonsOk);
}
