// Editing in the control with real mouse and key events on its page view
// at 100 %: drawing, selecting, moving, deleting, undo and redo, the
// arranging commands and pictures.
#include "NoteTestKit.h"

#include <QApplication>
#include <QBuffer>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QProcess>
#include <QDropEvent>
#include <QMimeData>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "NoteEditDialogs.h"

using namespace NoteTestKit;

namespace {

// Type and place are what the tests vary or check; the one-character text is compared again after
// an undo.
NdfObject Text(const QRect& at)
{
    NdfObject o;
    o.type = Ndf::ObjectType::FixedText;
    o.text = QStringLiteral("字");
    o.geometry = at;
    return o;
}

// Opens a template through the control as a host would, then sends mouse and key events to its
// page view. Open() has to run first, because the helpers below read the view's resolution. The
// directory is declared before the note, so it is removed after the note is gone.
class NoteEdit : public ::testing::Test {
protected:
    // Opens a template of the given objects on an A4 page.
    void Open(const QList<NdfObject>& objects)
    {
        NdfDocument doc;
        doc.objects = objects;
        // The document goes through a real file, so the tests also depend on saving and loading.
        // ASSERT_EQ leaves Open() and not the test that called it.
        ASSERT_EQ(note.OpenFile(Write(doc, dir)), Ndf::kOpened);
        note.resize(900, 700);
        note.show();
        view = note.pageView();
    }
    // An inch is 254 tenths of a millimetre: at 96 dpi 100 px gives 264.6, rounded to 265. This
    // holds at a zoom of 100 % only, and the horizontal resolution serves both axes.
    [[nodiscard]] int Tenths(int px) const { return qRound(px * 254.0 / view->logicalDpiX()); }
    // The stop halfway gives the view two moves between press and release, as a real drag would,
    // instead of a single jump to the end.
    void Drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(view, Qt::LeftButton, mods, from);
        QTest::mouseMove(view, (from + to) / 2);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, mods, to);
    }
    // A point of the view over a paper point (0.1 mm).
    [[nodiscard]] QPoint At(const QPoint& tenths) const
    {
        // The way back from Tenths(): at 96 dpi 300 becomes 113.4 and then pixel 113. Rounding to
        // whole pixels can lose about 1.3 units there, which is why positions are compared with a
        // tolerance of 3 or 4.
        return QPoint(qRound(tenths.x() * view->logicalDpiX() / 254.0), qRound(tenths.y() * view->logicalDpiY() / 254.0));
    }
    QTemporaryDir dir;
    CNote note;
    // Belongs to the note and is null until Open() has succeeded.
    QWidget* view = nullptr;
};

TEST_F(NoteEdit, ADragWithEachToolDrawsItsObjectOfTheDraggedSize)
{
    struct Case {
        long tool;
        Ndf::ObjectType type;
    };
    const Case cases[] = {{1, Ndf::ObjectType::Line}, {2, Ndf::ObjectType::Rectangle}, {3, Ndf::ObjectType::FixedText}};
    Open({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        note.SetDrawTool(c.tool);
        // New objects go to the end of the list, so the old count is also the index of the new
        // object, used for the selection check below.
        const qsizetype before = note.document().objects.size();
        Drag({100, 80}, {300, 180});
        ASSERT_EQ(note.document().objects.size(), before + 1);
        const NdfObject& o = note.document().objects.last();
        EXPECT_EQ(o.type, c.type);
        EXPECT_NEAR(o.geometry.x(), Tenths(100), 1);
        EXPECT_NEAR(o.geometry.y(), Tenths(80), 1);
        // The size is the difference of two rounded positions, at 96 dpi 794 - 265 = 529, hence
        // the tolerance of 1.
        EXPECT_NEAR(o.geometry.width(), Tenths(300) - Tenths(100), 1);
        EXPECT_NEAR(o.geometry.height(), Tenths(180) - Tenths(80), 1);
        // A tool serves for one object and then falls back to 0, so the loop sets it again for
        // each case.
        EXPECT_EQ(note.GetDrawTool(), 0);
        EXPECT_EQ(note.selection(), QList<int>{int(before)});
    }
    EXPECT_EQ(note.document().objects.last().text, QStringLiteral("文本"));
}

TEST_F(NoteEdit, AtTwiceTheSizeADragDrawsHalfAsLong)
{
    Open({});
    const int paperWidth = view->width();
    // An angle of 120 is one notch of the wheel. With Ctrl held it zooms, and the ten notches sent
    // below must take the view from 100 to 200.
    QWheelEvent wheel(QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    for (int i = 0; i < 10; ++i)
        QApplication::sendEvent(view, &wheel);
    EXPECT_EQ(note.Zoom(), 200);
    EXPECT_NEAR(view->width(), 2 * paperWidth, 2);
    note.SetDrawTool(2);
    Drag({100, 100}, {300, 300});
    ASSERT_EQ(note.document().objects.size(), 1);
    // The drag covers 200 px, but at 200 % that is the paper length of 100 px, at 96 dpi 265 units
    // instead of 529.
    EXPECT_NEAR(note.document().objects[0].geometry.width(), Tenths(100), 1);
}

TEST_F(NoteEdit, WithAGridDrawnEdgesSnapToIt)
{
    Open({});
    note.SetGridSnap(50);
    note.SetDrawTool(2);
    // The edges are snapped, not the size: 112 goes to 100, 138 to 150, 391 to 400 and 622 to 600,
    // which leaves 300 by 450. 622 lies just below the midpoint 625, so the pixel rounding in At()
    // must stay small.
    Drag(At({112, 138}), At({391, 622}));
    ASSERT_EQ(note.document().objects.size(), 1);
    EXPECT_EQ(note.document().objects[0].geometry, QRect(100, 150, 300, 450));
}

TEST_F(NoteEdit, ClicksCtrlClicksAndARubberBandSelect)
{
    // The first two objects lie within the rubber band used below, the third far outside it.
    Open({Text({200, 200, 300, 100}), Text({200, 500, 300, 100}), Text({1200, 1500, 300, 100})});
    QSignalSpy spy(&note, &CNote::SelectChanged);
    QTest::mouseClick(view, Qt::LeftButton, {}, At({300, 250}));
    EXPECT_EQ(note.selection(), QList<int>{0});
    ASSERT_FALSE(spy.isEmpty());
    // Six numbers come with the signal. For one selected fixed text the first and the fourth are 1
    // and the others 0.
    const QList<QVariant> one = spy.last();
    EXPECT_EQ((QList<int>{one[0].toInt(), one[1].toInt(), one[2].toInt(), one[3].toInt(), one[4].toInt(),
                          one[5].toInt()}),
              (QList<int>{1, 0, 0, 1, 0, 0}));
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, At({300, 550}));
    EXPECT_EQ(note.selection(), (QList<int>{0, 1}));
    // The drag has to start on bare paper, here at 100 with the nearest object at 200, or it would
    // move that object instead of opening a band.
    Drag(At({100, 100}), At({700, 800}));
    EXPECT_EQ(note.selection(), (QList<int>{0, 1}));
    // A plain click where there is no object clears the selection.
    QTest::mouseClick(view, Qt::LeftButton, {}, At({1000, 1000}));
    EXPECT_TRUE(note.selection().isEmpty());
}

TEST_F(NoteEdit, DraggingAndArrowKeysMoveTheSelection)
{
    Open({Text({200, 200, 300, 100})});
    // Starts inside the object, away from its corners, so it moves and does not resize. The way is
    // 200 right and 100 down, from (200, 200) to about (400, 300).
    Drag(At({300, 250}), At({500, 350}));
    EXPECT_NEAR(note.document().objects[0].geometry.x(), 400, 3);
    EXPECT_NEAR(note.document().objects[0].geometry.y(), 300, 3);
    // Read after the drag, because pixel rounding may have left the object slightly off; the key
    // steps are then checked exactly.
    const QPoint at = note.document().objects[0].geometry.topLeft();
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
    // A plain arrow key moves by 10 units, one millimetre, and with Ctrl by a single unit.
    EXPECT_EQ(note.document().objects[0].geometry.topLeft(), at + QPoint(10, 1));
}

TEST_F(NoteEdit, ACornerHandleResizesAndADoubleClickOpensTheProperties)
{
    Open({Text({200, 200, 300, 100})});
    note.SetSelection({0});
    // The selection above is needed first, as the handles belong to selected objects. The corner
    // goes 200 right and 100 down, so 300 by 100 grows to 500 by 200 while the top left corner
    // stays exactly in place.
    Drag(At({500, 300}), At({700, 400}));  // the bottom right corner
    EXPECT_NEAR(note.document().objects[0].geometry.width(), 500, 4);
    EXPECT_NEAR(note.document().objects[0].geometry.height(), 200, 4);
    EXPECT_EQ(note.document().objects[0].geometry.topLeft(), QPoint(200, 200));
    int shown = 0;
    // Takes the place of a user at the dialog. The line edit named text shows that the dialog for
    // a text object came up, and the false answer declines it.
    note.SetEditDialogRunner([&shown](QDialog& dlg) {
        shown += dlg.findChild<QLineEdit*>(QStringLiteral("text")) ? 1 : 0;
        return false;
    });
    // Cleared so that the selection checked at the end can come only from the double click.
    note.SetSelection({});
    QTest::mouseDClick(view, Qt::LeftButton, {}, At({300, 250}));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(note.selection(), QList<int>{0});
}

TEST_F(NoteEdit, DeleteThenCtrlZRestoresAndEveryStepIsTold)
{
    Open({Text({200, 200, 300, 100})});
    QStringList depths;
    // Declared after depths and therefore destroyed before it, which cuts the connection while the
    // list still exists.
    QObject guard;  // the notices of the fixture's tear-down find no list
    QObject::connect(&note, &CNote::NoteEvent, &guard, [&](const QString& name, const QVariant& first, const QVariant&, QVariant*) {
        if (name == QLatin1String("UndoRedoChange"))
            depths << first.toString();
    });
    note.SetSelection({0});
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_TRUE(note.document().objects.isEmpty());
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(note.document().objects.size(), 1);
    EXPECT_EQ(note.document().objects[0].geometry, QRect(200, 200, 300, 100));
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(note.document().objects.isEmpty());
    // The first value of the notice follows the undo depth: 1 after deleting, 0 after Ctrl+Z and 1
    // again after Ctrl+Y.
    EXPECT_EQ(depths, (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")}));
}

TEST_F(NoteEdit, AlignAndSameSizeFollowTheFirstSelected)
{
    struct Case {
        const char* name;
        bool align;
        long mode;
        // The places expected for the second and third objects. For right, the edge to meet is 100
        // + 400 = 500, so a width of 200 gives x 300 and a width of 600 gives -100: an object may
        // end up off the paper. For bottom, the edge is 300, so the heights 100 and 300 give y 200
        // and 0.
        QRect second;
        QRect third;
    };
    // The first object stays at (100, 100, 400, 200).
    const Case cases[] = {
        {"left", true, 1, {100, 600, 200, 100}, {100, 900, 600, 300}},
        {"right", true, 2, {300, 600, 200, 100}, {-100, 900, 600, 300}},
        {"top", true, 3, {700, 100, 200, 100}, {1000, 100, 600, 300}},
        {"bottom", true, 4, {700, 200, 200, 100}, {1000, 0, 600, 300}},
        {"height", false, 1, {700, 600, 200, 200}, {1000, 900, 600, 200}},
        {"width", false, 2, {700, 600, 400, 100}, {1000, 900, 400, 300}},
        {"both", false, 3, {700, 600, 400, 200}, {1000, 900, 400, 200}},
    };
    Open({Text({100, 100, 400, 200}), Text({700, 600, 200, 100}), Text({1000, 900, 600, 300})});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first index selected names the object the others follow, so it must keep its own
        // geometry.
        note.SetSelection({0, 1, 2});
        if (c.align)
            note.AlignObjects(c.mode);
        else
            note.SameSize(c.mode);
        const QList<NdfObject>& o = note.document().objects;
        EXPECT_EQ(o[0].geometry, QRect(100, 100, 400, 200));
        EXPECT_EQ(o[1].geometry, c.second);
        EXPECT_EQ(o[2].geometry, c.third);
        // One undo takes back the whole command for both objects, which also gives the next case
        // the starting layout.
        note.undoStack().undo();
        EXPECT_EQ(note.document().objects[2].geometry, QRect(1000, 900, 600, 300));
    }
}

TEST_F(NoteEdit, FieldsDroppedFromThePaletteBindTextsAndAddColumns)
{
    NdfObject table;
    table.type = Ndf::ObjectType::Table;
    // Covers x 100 to 900 and y 600 to 1160, which decides what the drops below hit.
    table.geometry = QRect(100, 600, 800, 560);
    table.columns = {{QStringLiteral("@行号"), QStringLiteral("行号"), 200, QStringLiteral("center"), {}, {}}};
    Open({table});
    note.SetKeyWords(QVariantList{QVariantList{QStringLiteral("@单据编号"), 0, false},
                                  QVariantList{QStringLiteral("@金额"), 1, true}});
    EXPECT_TRUE(note.fieldPalette()->isVisibleTo(&note));
    // Sends the two events by hand, as no real drag runs here. sendEvent() returns after the view
    // has handled the event, so the accepted flags can be read at once, and mime outlives both
    // events. Both must be accepted for a drop to count.
    const auto drop = [this](const QString& field, const QPoint& tenths) {
        QMimeData mime;
        mime.setData(QLatin1String(CNote::kFieldMime), field.toUtf8());
        // A drop goes where the drag entered.
        QDragEnterEvent enter(At(tenths), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(view, &enter);
        QDropEvent event(QPointF(At(tenths)), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(view, &event);
        return enter.isAccepted() && event.isAccepted();
    };
    // The point lies above the table on bare paper, so a new field text is made there.
    EXPECT_TRUE(drop(QStringLiteral("@单据编号"), {300, 200}));
    ASSERT_EQ(note.document().objects.size(), 2);
    const NdfObject& text = note.document().objects[1];
    EXPECT_EQ(text.type, Ndf::ObjectType::FieldText);
    EXPECT_EQ(text.field, QStringLiteral("@单据编号"));
    EXPECT_NEAR(text.geometry.x(), 300, 3);

    // The point lies inside the table, so the field becomes a further column and the number of
    // objects stays at 2.
    EXPECT_TRUE(drop(QStringLiteral("@金额"), {400, 700}));
    ASSERT_EQ(note.document().objects.size(), 2);
    const NdfObject& grown = note.document().objects[0];
    ASSERT_EQ(grown.columns.size(), 2);
    EXPECT_EQ(grown.columns[1].field, QStringLiteral("@金额"));
    // The caption is the field name without its leading @.
    EXPECT_EQ(grown.columns[1].caption, QStringLiteral("金额"));
    EXPECT_EQ(grown.columns[1].format, QStringLiteral("money"));
    note.undoStack().undo();
    EXPECT_EQ(note.document().objects[0].columns.size(), 1);
    // A name that was not given to SetKeyWords() is turned down, even over bare paper.
    EXPECT_FALSE(drop(QStringLiteral("@不是字段"), {300, 300}));
}

TEST_F(NoteEdit, TheHeaderAndObjectDialogsChangeTheTemplateInOneStep)
{
    Open({Text({200, 200, 300, 100})});
    // One runner serves both dialogs: findChild() gives null for a box the dialog lacks, and that
    // part is skipped. Returning true accepts the changes.
    note.SetEditDialogRunner([](QDialog& dlg) {
        if (auto* header = dlg.findChild<QLineEdit*>(QStringLiteral("header")))
            header->setText(QStringLiteral("第{page}页"));
        if (auto* x = dlg.findChild<QDoubleSpinBox*>(QStringLiteral("x")))
            x->setValue(12.5);
        if (auto* text = dlg.findChild<QLineEdit*>(QStringLiteral("text")))
            text->setText(QStringLiteral("新文字"));
        return true;
    });
    note.ShowDialog(0);
    EXPECT_EQ(note.document().headerFooter.header, QStringLiteral("第{page}页"));
    note.ShowDialog(1);  // nothing selected: no dialog
    // Still the one step of the header dialog; the call without a selection must not leave an
    // empty step behind.
    EXPECT_EQ(note.undoStack().count(), 1);
    note.SetSelection({0});
    note.ShowDialog(1);
    // The box works in millimetres and the document in tenths, so 12.5 becomes 125; the values
    // left alone keep 200, 300 and 100.
    EXPECT_EQ(note.document().objects[0].geometry, QRect(125, 200, 300, 100));
    EXPECT_EQ(note.document().objects[0].text, QStringLiteral("新文字"));
    // The first undo takes back position and text together, the second the header.
    note.undoStack().undo();
    note.undoStack().undo();
    EXPECT_EQ(note.document().objects[0].text, QStringLiteral("字"));
    EXPECT_TRUE(note.document().headerFooter.header.isEmpty());
}

TEST_F(NoteEdit, TheOverprintShowsWhileEditingAndNeverPrints)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils missing";
    Open({Text({200, 200, 300, 100})});
    QImage form(200, 100, QImage::Format_RGB32);
    form.fill(QColor(0, 160, 0));
    const QString formPath = dir.filePath(QStringLiteral("form.png"));
    ASSERT_TRUE(form.save(formPath));
    note.SetEditDialogRunner([&formPath](QDialog& dlg) {
        // The cast gives null for a dialog of another type, which then counts as cancelled. A
        // picture that fails to load cancels as well.
        auto* overprint = dynamic_cast<NoteOverprintDlg*>(&dlg);
        return overprint && overprint->LoadPicture(formPath);
    });
    note.ShowDialog(2);
    ASSERT_TRUE(note.document().overprint.has_value());
    const QImage canvas = view->grab().toImage();
    // Near the middle of the page and far from the text, so the colour there can come only from
    // the overprint. The form is of a single colour, so scaling it leaves the pixel value exact.
    const QPoint inside = At({1000, 1500});
    EXPECT_EQ(canvas.pixelColor(inside), QColor(0, 160, 0));

    // An export without a note makes no file, so one is needed although the template has no
    // fields.
    note.SetNoteCount(1);
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(note.ExportPdf(pdf));
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    // Also fails when the program could not be started.
    ASSERT_TRUE(images.waitForFinished(20000));
    // pdfimages -list prints a heading and a rule below it, then one line per picture, so two
    // lines mean that the PDF holds none.
    const QStringList lines = QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();  // the heading only
}

TEST_F(NoteEdit, APictureIsEmbeddedAsPng)
{
    Open({});
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The name serves both as the file suffix and as the format to write.
    for (const char* format : {"bmp", "ico", "png", "jpeg"}) {
        SCOPED_TRACE(format);
        const QString path = dir.filePath(QStringLiteral("p.") + QLatin1String(format));
        ASSERT_TRUE(image.save(path, format));
        ASSERT_TRUE(note.InsertPicture(path));
        const NdfObject& o = note.document().objects.last();
        EXPECT_EQ(o.type, Ndf::ObjectType::Picture);
        EXPECT_TRUE(o.picture.startsWith("\x89PNG"));
        // The size is compared and not the pixels, because JPEG does not keep colours exactly.
        EXPECT_EQ(QImage::fromData(o.picture).size(), QSize(40, 20));
    }
    EXPECT_FALSE(note.InsertPicture(dir.filePath(QStringLiteral("missing.png"))));
}

}  // namespace
