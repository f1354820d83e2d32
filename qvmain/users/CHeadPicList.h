#pragma once
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;
class QScrollBar;
class QWidget;

// The pictures behind the operators' avatars: the photo pairs of
// Skin2/myphoto (a small "<base>-1.bmp" and a large "<base>-2.bmp"), the
// frame pictures of the avatar dialog, and the thumbnail grid the dialog
// shows of the photos (7 columns of 40 x 40 cells, 54 x 51 pixels apart),
// with its hit test and preview. One instance lives for the whole run.
class CHeadPicList {
public:
    static constexpr int kColumns = 7;
    static constexpr int kCell = 40;
    static constexpr int kStepX = 54;
    static constexpr int kStepY = 51;
    static constexpr int kRowHeight = 54;
    static constexpr int kLeftMargin = 14;

    // The frame pictures, in the order LoadSkinImages reads them.
    enum Frame {
        BackTL, BackTM, BackTR, BackBL, BackBM, BackBR, BaceLine, BackCenter, Preview,
        HeadTL, HeadTM, HeadTR, HeadBL, HeadBM, HeadBR, HeadLine, HeadBack, Title, FrameCount
    };

    CHeadPicList();
    virtual ~CHeadPicList();
    CHeadPicList(const CHeadPicList&) = delete;
    CHeadPicList& operator=(const CHeadPicList&) = delete;

    // Makes the program folder the current directory and loads the frame
    // pictures of Skin2/headpic (drawn ones stand in for missing files).
    void LoadSkinImages();
    // The photo pairs, by file name; a small picture without its large
    // partner ends the list there. The selection is kept.
    void LoadPhotos();
    void FreePhotos();

    // A new grid picture of width x (rows x 54); scroll range 0 .. grid
    // height - visible height - 40 on the bar (when given); offset 0.
    void BuildGrid(QScrollBar* bar, int width, int visibleHeight);
    void DrawGrid(int width);
    // The grid picture at (0, -scroll offset).
    void PaintGrid(QPainter& p) const;
    // A click at (x, y) of the grid window: the photo whose cell holds it
    // becomes the selection, and the grid window and the preview area of its
    // dialog (the window's parent) are repainted. true when a photo was hit.
    bool HitTest(QWidget* window, int x, int y);
    // The preview picture, and the selected photo small and large, at the
    // right of a dialog of that width; sets the preview rectangle.
    void DrawPreview(QPainter& p, int dialogWidth);
    // The picture-area frame of the Head pictures around the rectangle.
    void DrawFrame(QPainter& p, int left, int top, int right, int bottom) const;
    void DrawSmall(int i, QPainter& p, int x, int y, int w, int h) const;
    void DrawLarge(int i, QPainter& p, int x, int y, int w, int h) const;

    // The cell of photo i in grid coordinates.
    [[nodiscard]] static QRect CellRect(int i);

    [[nodiscard]] int Count() const { return m_nCount; }
    [[nodiscard]] int Selected() const { return m_nSelected; }
    void SetSelected(int index) { m_nSelected = index; }
    [[nodiscard]] QString SmallPath(int i) const;
    [[nodiscard]] QString LargePath(int i) const;
    [[nodiscard]] int ScrollOffset() const { return m_nScroll; }
    void SetScrollOffset(int offset) { m_nScroll = offset; }
    [[nodiscard]] int GridWidth() const { return m_nGridWidth; }
    [[nodiscard]] int GridHeight() const { return m_nGridHeight; }
    [[nodiscard]] int Rows() const { return m_nRows; }
    [[nodiscard]] int LeftMargin() const { return m_nLeftMargin; }
    [[nodiscard]] QRect PreviewRect() const { return m_rcPreview; }
    [[nodiscard]] const QImage& GridImage() const { return m_grid; }
    [[nodiscard]] const QImage& FrameImage(Frame f) const { return m_frames[f]; }
    [[nodiscard]] int BackTLHeight() const { return m_nBackTLHeight; }
    [[nodiscard]] int BackBLHeight() const { return m_nBackBLHeight; }
    [[nodiscard]] int HeadTLHeight() const { return m_nHeadTLHeight; }
    [[nodiscard]] int HeadBLHeight() const { return m_nHeadBLHeight; }
    [[nodiscard]] int HeadLineWidth() const { return m_nHeadLineWidth; }

private:
    struct Photo {
        QImage small;
        QImage large;
        QString smallPath;
        QString largePath;
    };

    std::vector<Photo> m_photos;
    int m_nCount = 0;
    QImage m_grid;
    int m_nSelected = -1;
    QRect m_rcPreview;
    int m_nLeftMargin = 0;
    int m_nScroll = 0;
    int m_nRows = 0;
    int m_nGridWidth = 0;
    int m_nGridHeight = 0;
    QImage m_frames[FrameCount];
    int m_nBackTLHeight = 0;
    int m_nBackBLHeight = 0;
    int m_nHeadTLHeight = 0;
    int m_nHeadBLHeight = 0;
    int m_nHeadLineWidth = 0;
};
