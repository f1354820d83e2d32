#pragma once
#include <CCaptionlessDlg.h>

#include <QImage>
#include <QRect>
#include <QString>

#include <memory>

class CHeadPicCropDlg;
class CHeadPicList;
class CHeadPicWnd;
class CQVMainServices;
class CSkinBtn;
class CSkinLabel;

// "更换头像": the logged-in operator picks an avatar from the photos of
// Skin2/myphoto (tab 系统头像) or cuts a square out of a picture file with
// the crop frame (tab 自定义头像). OK stores the choice as the operator's
// head picture and has the main window reload its avatar; Accepted means an
// avatar may have been saved. Every way of closing drops the crop frame
// and the pictures.
class CHeadPicDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 400;
    static constexpr int kSmallSide = 42;

    // The store is the application's; without one the dialog keeps its own.
    explicit CHeadPicDlg(CQVMainServices* main = nullptr, CHeadPicList* store = nullptr,
                         QWidget* parent = nullptr);
    ~CHeadPicDlg() override;

    // What the first 32 bytes of a picture file say: a BMP, a GIF89a or a
    // JPEG (JFIF or Exif) is taken.
    [[nodiscard]] static bool HasPictureSignature(const QByteArray& head);
    // The size a picture is drawn in to fit the inner area: its own when it
    // is smaller in both directions, else shrunk in 10-pixel steps of
    // height. Empty when nothing fits.
    [[nodiscard]] static QSize FitSize(const QSize& picture, const QSize& area);

    // Loads the picture for the custom page (the file dialog's choice), with
    // the warnings of a missing, foreign or broken file; true when loaded.
    bool LoadPicture(const QString& path);

    [[nodiscard]] bool IsPhotoPage() const { return m_bPhotoPage; }
    [[nodiscard]] const QImage& Picture() const { return m_picture; }
    [[nodiscard]] const QImage& CroppedSquare() const { return m_crop; }
    // The rectangle the picture is drawn in; empty without a picture.
    [[nodiscard]] QRect PictureRect() const;
    // Inside the frame: the picture area, and the inner area pictures fit in.
    [[nodiscard]] QRect PictureArea() const;
    [[nodiscard]] QRect InnerArea() const;
    [[nodiscard]] CHeadPicCropDlg* CropFrame() const { return m_cropDlg; }
    [[nodiscard]] CHeadPicWnd* GridWindow() const { return m_grid; }
    [[nodiscard]] CHeadPicList* Store() const { return m_store; }
    // The large file of the last custom save.
    [[nodiscard]] const QString& SavedLargePath() const { return m_strSavedPath; }

public slots:
    void OnTabPhotos();
    void OnTabCustom();
    void OnChoosePicture();
    void OnOK();
    void OnCropChanged(const QImage& crop);

protected:
    void PaintContent(QPainter& p) const override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

public:
    void done(int result) override;

private:
    void OnInitDialog();
    void LayoutControls();
    void SetTabPictures();
    // Writes the crop as the large and small file of a new photo; the
    // large path, or empty (and nothing left behind) when a write failed.
    [[nodiscard]] QString WriteCustomPhoto();
    bool StoreHeadPic(const QString& path);
    void FreeBitmaps();
    void Warn(const QString& text);

    CQVMainServices* m_main = nullptr;
    std::unique_ptr<CHeadPicList> m_ownStore;
    CHeadPicList* m_store = nullptr;
    CHeadPicWnd* m_grid = nullptr;
    CHeadPicWnd* m_placeholder = nullptr;
    CHeadPicCropDlg* m_cropDlg = nullptr;
    CSkinBtn* m_tabPhotos = nullptr;    // 1192
    CSkinBtn* m_tabCustom = nullptr;    // 1843
    CSkinBtn* m_btnChoose = nullptr;    // 1844
    CSkinLabel* m_lblPreview = nullptr;  // 1854
    CSkinBtn* m_btnLarge = nullptr;     // 1875
    CSkinBtn* m_btnSmall = nullptr;     // 1876
    CSkinBtn* m_btnOK = nullptr;        // 1
    CSkinBtn* m_btnCancel = nullptr;    // 2
    CSkinBtn* m_btnClose = nullptr;     // 1194
    bool m_bPhotoPage = true;
    bool m_bInitDone = false;
    QImage m_picture;
    QImage m_crop;
    QImage m_previewFrame;
    QImage m_titleTab;
    QString m_strSavedPath;
};
