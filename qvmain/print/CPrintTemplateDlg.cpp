/*
 * Runs the print designer window around a CNote control and prints, previews or exports without
 * showing that window when the open mode asks for it. SetRequest comes first, then DoModal, then
 * TakeResult. DoModal goes through OnInitDialog, which creates the binder, finds the template,
 * loads or creates the print setup and starts the mode. Toolbar, menus and close buttons all meet
 * in OnCommand. m_bModified marks edits and m_bSwitched a newly chosen layout; SaveNote clears
 * them, and OnClose uses them to decide whether to ask about saving.
 */
#include "CPrintTemplateDlg.h"

#include "CPrintNoteBinder.h"
#include "PrintBinding.h"
#include "PrintDesignerIds.h"
#include "PrintDesignerToolbar.h"
#include "PrintFrameButton.h"
#include "PrintNames.h"
#include "PrintTemplateHost.h"

#include <CNote.h>
#include <CSkinBtn.h>
#include <CSkinMenu.h>
#include <ExportUi.h>
#include <SkinMsgBox.h>

#include <QCloseEvent>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace Ids = PrintDesignerIds;

namespace {

// A COLORREF has blue in its high byte: red F7, green FC, blue FF, a very faint blue.
constexpr COLORREF kInsideColour = 0xFFFCF7;

void Tell(const QString& text, int icon) { SkinMsgBox(PrintNames::kTitle, text, icon); }

bool Ask(const QString& text)
{
    return SkinMsgBox(PrintNames::kTitle, text, MsgBox::IconQuestion, MsgBox::ButtonsYesNo) == MsgBox::ResultOk;
}

}  // namespace

CPrintTemplateDlg::CPrintTemplateDlg(PrintBinding& binding, PrintTemplateHost& host, QWidget* parent)
    : CCaptionlessDlg(parent), m_binding(binding), m_host(host), m_exportUi(&StandardExportUi())
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint);
    m_look.backMargins = QMargins(1, 10, 1, 1);
    m_look.back = kInsideColour;
    m_look.logo = false;
    m_look.captionLeft = 8;
    m_look.captionRightInset = 48;
    m_look.separatorFromBottom = 0;

    m_note = new CNote(this);
    m_note->setObjectName(QStringLiteral("ctl_%1").arg(Ids::kNote));
    // EndPrint brings the number of notes printed, which TakeResult returns later. This connection
    // is older than the binder's, so Qt calls it first.
    connect(m_note, &CNote::NoteEvent, this,
            [this](const QString& name, const QVariant& first, const QVariant&, QVariant*) {
                if (name == QLatin1String("EndPrint"))
                    m_nNotesPrinted = first.toInt();
            });

    connect(m_note, &CNote::SelectChanged, this, &CPrintTemplateDlg::OnSelectChanged);
    m_toolbar = new PrintDesignerToolbar(this);
    // Wide enough for the toolbar's whole row; a small screen may still
    // make it narrower.
    setMinimumSize(640, 420);
    // A toolbar needing 1100 makes the window 1100 wide; one needing 800 leaves it at 960.
    resize(qMax(960, m_toolbar->NeededWidth()), 700);
    connect(m_toolbar, &PrintDesignerToolbar::Clicked, this, &CPrintTemplateDlg::OnCommand);
    // The menu and the picture dialog are run through replaceable functions, so both can be
    // answered without a user.
    runMenu = [](CSkinMenu& menu, const QPoint& at) { return menu.TrackPopupMenu(at); };
    choosePicture = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("请选择图片"), QString(),
                                            QStringLiteral("图形文件(*.bmp *.ico *.png *.jpg *.jpeg)"));
    };

    m_close = PrintFrameButton(QString(), Ids::kClose, QStringLiteral("btn_close"), this);
    connect(m_close, &QPushButton::clicked, this, [this] { OnCommand(Ids::kClose); });
    // This button stays hidden and gets no place in LayoutControls; a click sent to it still runs
    // the close command.
    m_hiddenClose = PrintFrameButton(QString(), Ids::kHiddenClose, QStringLiteral("btn_close"), this);
    m_hiddenClose->hide();
    connect(m_hiddenClose, &QPushButton::clicked, this, [this] { OnCommand(Ids::kHiddenClose); });
    LayoutControls();
}

CPrintTemplateDlg::~CPrintTemplateDlg() = default;

// Must run before DoModal, because OnInitDialog hands these values to the binder and picks the
// template by them.
void CPrintTemplateDlg::SetRequest(const PrintTemplateRequest& request)
{
    m_strNoteTypeName = request.type;
    m_strNoteFileName = request.templateFile;
    m_strCaption = request.caption;
    m_nEntryCount = int(request.entries);
    m_nCopies = request.copies;
    m_nOpenMode = request.mode;
    m_bSampleData = request.sampleData;
}

// Call it after DoModal: OnClose brings the number of copies up to date. Only the copies and the
// edited mark are written into the request.
int CPrintTemplateDlg::TakeResult(PrintTemplateRequest& request) const
{
    request.copies = m_nCopies;
    request.noteEdited = m_bNoteEdited;
    return m_nNotesPrinted;
}

// The result is the same for every outcome, so callers learn what happened from TakeResult. The
// window is not run when the open mode has already finished the work.
int CPrintTemplateDlg::DoModal()
{
    if (OnInitDialog() && !m_bEnded)
        exec();
    return kIdCancel;
}

// Only the slash before the file is added; a separator between the program folder and the folder
// has to come with those texts.
QString CPrintTemplateDlg::FolderPath(const QString& folder, const QString& file) const
{
    return m_host.ProgramFolder() + folder + QLatin1Char('/') + file;
}

bool CPrintTemplateDlg::OnInitDialog()
{
    setWindowTitle(m_strCaption);
    // The binder takes the kind at creation, so the request must already be set.
    m_binder = std::make_unique<CPrintNoteBinder>(*m_note, m_binding, *this, m_strNoteTypeName);
    m_binder->m_bSampleData = m_bSampleData;
    PrintOptions& options = m_binder->Options();
    options.copies = m_nCopies;
    options.entryCount = m_nEntryCount;
    m_nEntrysPerNote = options.rowsPerPage;

    // Without a printer the template can still be edited, previewed and
    // exported, and a print becomes a PDF file (OnPrint).
    m_bHasPrinter = !m_note->GetPrinterName().isEmpty();
    // The printer and page setups need a printer: without one they are
    // disabled rather than answering that none is installed.
    m_toolbar->SetPrinterEnabled(m_bHasPrinter);

    // The window still opens after this message, because true lets DoModal go on; the open mode is
    // not run.
    if (!FindTemplate()) {
        Tell(PrintNames::kNoTemplate, MsgBox::IconWarning);
        return true;
    }

    if (m_binding.HasPrintSetup(m_strNoteTypeName)) {
        m_binder->LoadPrintSetup();
    } else {
        // The first use of a kind has no stored setup. The template is opened before the printer
        // setup, because OnPrinterSetup ends in SaveNote, which writes the control's content as
        // the working copy.
        OpenTemplate();
        m_note->SetOrientation(options.orientation);
        if (m_bHasPrinter)
            OnPrinterSetup();
    }
    // Both branches above can change the rows per page, so the copy is refreshed.
    m_nEntrysPerNote = options.rowsPerPage;

    RunOpenMode();
    // The mode has closed the dialog already; false keeps DoModal from showing it.
    if (m_bEnded)
        return false;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    return true;
}

// The working copy comes before the shipped template. When neither exists, m_strCurrentPath is
// left naming the shipped one.
bool CPrintTemplateDlg::FindTemplate()
{
    m_strCurrentPath = FolderPath(PrintNames::kWorkingFolder, m_strNoteFileName);
    if (QFileInfo::exists(m_strCurrentPath))
        return true;
    m_strCurrentPath = FolderPath(PrintNames::kShippedFolder, m_strNoteFileName);
    return QFileInfo::exists(m_strCurrentPath);
}

bool CPrintTemplateDlg::OpenTemplate()
{
    short result = m_note->OpenFile(m_strCurrentPath);
    const QString shipped = FolderPath(PrintNames::kShippedFolder, m_strNoteFileName);
    // A working copy that exists but cannot be read is replaced by the shipped template, which
    // then also becomes the current path. When the current path is the shipped one already, there
    // is no second try.
    if (result != Ndf::kOpened && m_strCurrentPath != shipped && QFileInfo::exists(shipped)) {
        m_host.Log(QStringLiteral("打印模板无法读取，改用初始模板：%1").arg(m_strCurrentPath));
        m_strCurrentPath = shipped;
        result = m_note->OpenFile(m_strCurrentPath);
    }
    if (result != Ndf::kOpened)
        return false;
    // The counts are set after the file is open: 2 copies with 30 entries give notes 1 and 2 30
    // entries each.
    m_note->SetNoteCount(m_nCopies);
    m_note->SetEntrysPerNote(short(m_binder->Options().rowsPerPage));
    for (int n = 1; n <= m_nCopies; ++n)
        m_note->EntryCount(n, m_nEntryCount);
    return true;
}

// Modes 1 and 3 return with the dialog still alive, so it is shown for editing. The other modes do
// their work and call OnClose, which sets m_bEnded and so keeps the window from opening.
void CPrintTemplateDlg::RunOpenMode()
{
    if (m_nOpenMode != 3 && !QFileInfo::exists(m_strCurrentPath)) {
        Tell(PrintNames::kNoTemplate, MsgBox::IconWarning);
        return;
    }
    switch (m_nOpenMode) {
    case 1:
        OpenTemplate();
        m_binder->LoadKeyWords();
        return;
    case 2:
        OpenTemplate();
        // Set before the run starts, so that notices sent during the run already find it.
        m_bDirectPrint = true;
        OnPrint(long(Ndf::Action::Print));
        return OnClose();
    case 3:
        m_binder->LoadKeyWords();
        return;
    case 4:
        OpenTemplate();
        OnPrint(long(Ndf::Action::Preview));
        return OnClose();
    case 5:
        OpenTemplate();
        OnExportPdf();
        return OnClose();
    default:
        return OnClose();
    }
}

// The one entry point for command ids from the toolbar, the menus, the close buttons and the Enter
// key. The binder exists only after OnInitDialog, so until then nothing but closing is accepted.
void CPrintTemplateDlg::OnCommand(int id)
{
    if (!m_binder && id != Ids::kClose && id != Ids::kMenuClose && id != Ids::kHiddenClose)
        return;  // nothing is open yet
    switch (id) {
    case Ids::kSave:
    case Ids::kMenuSave:
        return OnSave();
    case Ids::kPrint:
    case Ids::kMenuPrint:
        return OnPrint(long(Ndf::Action::Print));
    case Ids::kPreview:
    case Ids::kMenuPreview:
        return OnPrint(long(Ndf::Action::Preview));
    case Ids::kPrinterSetup:
    case Ids::kMenuPrinterSetup:
        return OnPrinterSetup();
    case Ids::kPageSetup:
    case Ids::kMenuPageSetup:
        return RunPageSetup();
    case Ids::kClose:
    case Ids::kMenuClose:
    case Ids::kHiddenClose:
        return OnClose();
    case Ids::kOtherSettings:
    case Ids::kMenuOtherSettings:
        return OnOtherSettings();
    case Ids::kExportPdf:
        return OnExportPdf();
    case Ids::kChooseStandard:
    case Ids::kChooseProdCode:
    case Ids::kChooseSmall:
    case Ids::kChooseIndustry:
        // True drops an earlier industry choice first; the restore and layout commands below pass
        // false and keep it.
        return OnChooseTemplate(id, true);
    case Ids::kRestoreStandard:
        // Where the menu lists other kinds' layouts, restoring takes this
        // kind's own entry, never the first one of the menu.
        for (const PrintTemplateChoice& choice : m_binding.TemplateMenu(m_strNoteTypeName, m_strNoteFileName))
            if (choice.kind == m_strNoteTypeName && !choice.kind.isEmpty())
                return OnChooseTemplate(choice.command, false);
        // Reached when the menu has no entry carrying this kind.
        return OnChooseTemplate(Ids::kChooseStandard, false);
    case Ids::kSmallTicket:
        return OnChooseTemplate(Ids::kChooseSmall, false);
    case Ids::kProdCodeLayout:
        return OnChooseTemplate(Ids::kChooseProdCode, false);
    case Ids::kMenuFile:
    case Ids::kMenuEdit:
    case Ids::kMenuDraw:
    case Ids::kMenuAlign:
    case Ids::kChooseMenu:
        return OnMenuButton(id);
    default:
        // Template commands come from the binding and have no fixed case here, so they are looked
        // up before the id is tried as an edit command.
        for (const PrintTemplateChoice& choice : m_binding.TemplateMenu(m_strNoteTypeName, m_strNoteFileName))
            if (choice.command == id)
                return OnChooseTemplate(id, true);
        return OnEditCommand(id);
    }
}

void CPrintTemplateDlg::OnEditCommand(int id)
{
    // The toolbar's tools and the draw menu mark the template changed; the
    // align menu's entries leave the flags alone.
    const auto changing = [this] {
        m_bModified = true;
        m_bChanged = true;
    };
    // The ids of a group are consecutive, and the control counts from 1: kDrawLine gives tool 1
    // and kDrawLine + 2 gives tool 3. Inserting an id inside a group would shift the tools after
    // it.
    if (id >= Ids::kDrawLine && id <= Ids::kDrawText) {
        changing();
        return m_note->SetDrawTool(id - Ids::kDrawLine + 1);
    }
    // The draw menu has its own three ids, which map to tools 1 to 3 in the same way.
    if (id >= Ids::kMenuDrawLine && id <= Ids::kMenuDrawLine + 2) {
        changing();
        return m_note->SetDrawTool(id - Ids::kMenuDrawLine + 1);
    }
    if (id == Ids::kDrawPicture || id == Ids::kMenuInsertPicture) {
        changing();
        return OnInsertPicture();
    }
    if (id >= Ids::kAlignLeft && id <= Ids::kAlignLeft + 3) {
        changing();
        return m_note->AlignObjects(id - Ids::kAlignLeft + 1);
    }
    if (id >= Ids::kSameHeight && id <= Ids::kSameHeight + 2) {
        changing();
        return m_note->SameSize(id - Ids::kSameHeight + 1);
    }
    if (id >= Ids::kMenuAlignLeft && id <= Ids::kMenuAlignLeft + 3)
        return m_note->AlignObjects(id - Ids::kMenuAlignLeft + 1);
    if (id >= Ids::kMenuSameHeight && id <= Ids::kMenuSameHeight + 2)
        return m_note->SameSize(id - Ids::kMenuSameHeight + 1);
    switch (id) {
    case Ids::kHeaderFooter:
        // The control's dialogs have no save step of their own here, so the template is written as
        // soon as they return.
        m_note->ShowDialog(0);
        SaveNote();
        return;
    case Ids::kOverprint:
        m_note->ShowDialog(2);
        SaveNote();
        return;
    case Ids::kObjectProperties:
        // Set before SaveNote runs, so that the save also records the template as edited.
        m_bModified = true;
        m_note->ShowDialog(1);
        SaveNote();
        return;
    default:
        return;
    }
}

// An empty path means that the choice was cancelled, and nothing is inserted.
void CPrintTemplateDlg::OnInsertPicture()
{
    const QString path = choosePicture ? choosePicture() : QString();
    if (!path.isEmpty())
        m_note->InsertPicture(path);
}

// Aligning needs two objects of the counted sorts together, so one text and one picture are
// enough. m_bOneSelected enables the properties entry and needs just one object.
void CPrintTemplateDlg::OnSelectChanged(short selected, short, short, short texts, short rectangles, short pictures)
{
    m_bOneSelected = selected >= 1;
    m_bSeveralSelected = texts + rectangles + pictures >= 2;
    m_toolbar->SetArrangeEnabled(m_bSeveralSelected);
}

// The menu is built anew at each opening, so its greyed entries follow the current selection and
// printer state. An unknown button id gives an empty menu.
std::unique_ptr<CSkinMenu> CPrintTemplateDlg::MakeMenu(int buttonId) const
{
    auto menu = std::make_unique<CSkinMenu>();
    const auto item = [&menu](int id, const char* text, bool enabled = true) {
        menu->AppendMenu(enabled ? CSkinMenu::MfOwnerDraw : CSkinMenu::MfOwnerDraw | CSkinMenu::MfGrayed, id,
                         QString::fromUtf8(text));
    };
    const auto separator = [&menu] { menu->AppendMenu(CSkinMenu::MfSeparator, 0, QString()); };
    switch (buttonId) {
    case Ids::kMenuFile:
        item(Ids::kMenuSave, "保存");
        separator();
        item(Ids::kMenuPageSetup, "页面设置", m_bHasPrinter);
        item(Ids::kMenuOtherSettings, "其他设置");
        item(Ids::kMenuPrinterSetup, "打印设置", m_bHasPrinter);
        item(Ids::kMenuPreview, "预览");
        item(Ids::kMenuPrint, "打印");
        item(Ids::kExportPdf, "导出PDF");
        separator();
        item(Ids::kMenuClose, "关闭");
        break;
    case Ids::kMenuEdit:
        item(Ids::kHeaderFooter, "页眉页脚");
        item(Ids::kOverprint, "套打设置");
        item(Ids::kObjectProperties, "对象属性", m_bOneSelected);
        break;
    case Ids::kMenuDraw:
        item(Ids::kMenuDrawLine, "直线");
        item(Ids::kMenuDrawLine + 1, "矩形框");
        item(Ids::kMenuDrawLine + 2, "文本");
        separator();
        item(Ids::kMenuInsertPicture, "插入图片");
        break;
    case Ids::kMenuAlign:
        menu->SetColor(0xBAEBED);
        item(Ids::kMenuAlignLeft, "水平靠左", m_bSeveralSelected);
        item(Ids::kMenuAlignLeft + 1, "水平靠右", m_bSeveralSelected);
        item(Ids::kMenuAlignLeft + 2, "垂直靠上", m_bSeveralSelected);
        item(Ids::kMenuAlignLeft + 3, "垂直靠下", m_bSeveralSelected);
        separator();
        item(Ids::kMenuSameHeight, "相同高度", m_bSeveralSelected);
        item(Ids::kMenuSameHeight + 1, "相同宽度", m_bSeveralSelected);
        item(Ids::kMenuSameHeight + 2, "相同宽高", m_bSeveralSelected);
        break;
    case Ids::kChooseMenu:
        // The entries carry the binding's own command numbers, which OnCommand finds again in the
        // same list.
        for (const PrintTemplateChoice& choice : m_binding.TemplateMenu(m_strNoteTypeName, m_strNoteFileName))
            menu->AppendMenu(CSkinMenu::MfOwnerDraw, choice.command, choice.text);
        break;
    default:
        break;
    }
    return menu;
}

void CPrintTemplateDlg::OnMenuButton(int id)
{
    const std::unique_ptr<CSkinMenu> menu = MakeMenu(id);
    // The menu opens at the button's lower left corner, or at the screen origin when the toolbar
    // has no such button.
    const QWidget* button = m_toolbar->Button(id);
    const QPoint at = button ? button->mapToGlobal(QPoint(0, button->height())) : QPoint();
    // Zero stands for a menu closed without a choice.
    const int command = runMenu ? runMenu(*menu, at) : 0;
    if (command != 0)
        OnCommand(command);
}

bool CPrintTemplateDlg::CheckPrinter()
{
    if (m_bHasPrinter)
        return true;
    Tell(PrintNames::kNoPrinter, MsgBox::IconNotice);
    return false;
}

void CPrintTemplateDlg::OnSave()
{
    if (SaveNote() != 0)
        Tell(PrintNames::kSaved, MsgBox::IconNotice);
}

void CPrintTemplateDlg::OnPrint(long action)
{
    // Only a real print turns into a PDF file without a printer; a preview still goes to the
    // control.
    if (!m_bHasPrinter && action == long(Ndf::Action::Print))
        return OnSaveAsPdf();
    // A run that asked for an adjusted page prints once more after it has
    // returned, never from inside it.
    do {
        // Cleared before the run, because PrintAgain may be requested while it is going on.
        // Loading the setup inside the loop lets the second pass use the page that was just
        // adjusted and saved.
        m_bPrintAgain = false;
        m_binder->LoadPrintSetup();
        m_note->SetAction(action);
    } while (m_bPrintAgain && action == long(Ndf::Action::Print));
    m_bPrintAgain = false;
}

void CPrintTemplateDlg::OnPrinterSetup()
{
    if (!CheckPrinter())
        return;
    m_note->SetAction(long(Ndf::Action::PrinterSetup));
    // Orientation 1 gets 30 rows per page, any other 18. This replaces an earlier row count and
    // must come before SaveNote, which stores it.
    m_binder->Options().rowsPerPage = m_note->GetOrientation() == 1 ? 30 : 18;
    m_nEntrysPerNote = m_binder->Options().rowsPerPage;
    SaveNote();
}

void CPrintTemplateDlg::RunPageSetup()
{
    if (!CheckPrinter())
        return;
    m_note->SetAction(long(Ndf::Action::PageSetup));
    // Saved at once, since the next print loads the stored setup and would otherwise undo the
    // change.
    SaveNote();
}

void CPrintTemplateDlg::OnOtherSettings()
{
    m_binder->OnButtonPrintSet();
    // The dialog changes the binder's options; these copies have to follow them because
    // OpenTemplate and TakeResult use m_nCopies.
    m_nCopies = m_binder->Options().copies;
    m_nEntrysPerNote = m_binder->Options().rowsPerPage;
}

void CPrintTemplateDlg::SavePrintSetup()
{
    // Without a printer the control holds the default setup only: keeping
    // it would stand in for a setup the user never made.
    if (m_bHasPrinter)
        m_binder->SavePrintSetup();
    m_nEntrysPerNote = m_binder->Options().rowsPerPage;
}

// Returns 1 when the template file was written, and 0 without a binder or when writing failed. The
// print setup is stored on the way, before the file itself.
int CPrintTemplateDlg::SaveNote()
{
    if (!m_binder)
        return 0;
    // The industry choice is stored only after a layout was switched, so a plain save leaves the
    // stored one alone.
    if (m_bSwitched)
        m_binding.SetIndustryNote(m_strNoteTypeName, m_bIndustry);
    m_bChanged = false;
    m_bSwitched = false;
    SavePrintSetup();
    // Saving goes to the working folder even when the shipped template is open, so the shipped
    // file stays as the one to restore from. The folder is created when it does not exist yet.
    m_strCurrentPath = FolderPath(PrintNames::kWorkingFolder, m_strNoteFileName);
    QDir().mkpath(QFileInfo(m_strCurrentPath).absolutePath());
    if (m_bModified) {
        m_bNoteEdited = 1;
        m_binding.MarkEdited(m_strNoteTypeName, 1);
    }
    // After a failed write m_bModified keeps its value, so unsaved edits still raise the question
    // on closing.
    if (!m_note->SaveFile(m_strCurrentPath))
        return 0;
    // What is on disk now is no change: closing asks only about later edits.
    m_bModified = false;
    return 1;
}

void CPrintTemplateDlg::OnExportPdf()
{
    const QDateTime now = m_host.Now();
    const QDate d = now.date();
    const QTime t = now.time();
    // The time parts are padded to two digits, so 9:05:07 gives 090507. Two exports of a kind
    // within one second get the same name.
    const QString name = m_host.ProgramFolder() + m_strNoteTypeName +
                         QString::asprintf("%d%02d%02d%02d%02d%02d", d.year(), d.month(), d.day(), t.hour(),
                                           t.minute(), t.second()) +
                         QStringLiteral(".pdf");
    WritePdf(name);
}

// The result tells only whether the file was written: declining to open it, or having no viewer,
// still gives true.
bool CPrintTemplateDlg::WritePdf(const QString& path)
{
    if (!m_note->ExportPdf(path)) {
        Tell(PrintNames::kPdfFailed, MsgBox::IconWarning);
        return false;
    }
    if (Ask(PrintNames::kPdfSavedAs + path + PrintNames::kPdfOpenNow) && !m_host.OpenDocument(path))
        Tell(PrintNames::kPdfNoViewer, MsgBox::IconNotice);
    return true;
}

QString CPrintTemplateDlg::SuggestedPdfPath() const
{
    // The bill's code when the print has exactly one (a bill); a list or a
    // report goes by its day.
    QString errText;
    const QList<PrintValueRow> codes =
        m_binding.Values(m_strNoteTypeName, PrintNames::kBillCodeField, 1, -1, m_bSampleData, errText);
    QString code = codes.size() == 1 ? codes.first().value.trimmed() : QString();
    if (code.isEmpty())
        code = m_host.Now().toString(QStringLiteral("yyyyMMdd"));
    // Characters that file names may not hold become underscores, so a code A/12 appears as A_12.
    // Control characters below 0x20 are replaced too.
    QString name = m_strNoteTypeName + QLatin1Char('_') + code;
    static const QString kUnsafe = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name)
        if (kUnsafe.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    return QDir::home().filePath(name + QStringLiteral(".pdf"));
}

void CPrintTemplateDlg::OnSaveAsPdf()
{
    QString path = m_exportUi->askSavePath(PrintNames::SavePdfTitle(m_strNoteTypeName), SuggestedPdfPath(),
                                           PrintNames::kPdfFilter, true);
    if (path.isEmpty()) {
        m_nNotesPrinted = 0;  // cancelled: nothing printed, nothing said
        return;
    }
    // A typed name bill becomes bill.pdf, while bill.PDF stays as it is.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    // As in OnPrint, the stored setup is loaded first so that the export uses the saved page.
    m_binder->LoadPrintSetup();
    // Without a printer the file is the shop's print: the notes the export
    // wrote count as printed (the waybill list marks its waybills by them),
    // none when it failed.
    WritePdf(path);
}

// Opens the layout of the first menu entry with this command. The change lives in the control
// until SaveNote writes it to the working folder; an id not in the menu changes no layout.
void CPrintTemplateDlg::OnChooseTemplate(int id, bool clearIndustry)
{
    if (clearIndustry)
        m_bIndustry = false;
    const QList<PrintTemplateChoice> menu = m_binding.TemplateMenu(m_strNoteTypeName, m_strNoteFileName);
    for (const PrintTemplateChoice& choice : menu) {
        if (choice.command != id)
            continue;
        const QString path = FolderPath(choice.folder, choice.file);
        // The check comes before any name is changed, so a missing layout leaves the open template
        // in place.
        if (!QFileInfo::exists(path)) {
            Tell(choice.missingText, MsgBox::IconWarning);
            m_bSwitched = false;
            return;
        }
        m_bSwitched = true;
        if (!choice.kind.isEmpty()) {
            // Saving then writes the working copy of the chosen kind.
            m_strNoteTypeName = choice.kind;
            m_strNoteFileName = choice.file;
        }
        // Comes after the clearing at the top, so the chosen entry has the last word on the
        // industry flag.
        if (choice.industry)
            m_bIndustry = true;
        m_note->OpenFile(path);
        return;
    }
}

void CPrintTemplateDlg::OnClose()
{
    // The close button, the window system and reject can all lead here; the clean-up must run just
    // once.
    if (m_bEnded)
        return;
    // The print data of every kind goes, whatever happens to the template.
    try {
        // A failure while clearing must not keep the dialog from closing, so exceptions end here.
        m_binding.ClearPrintData();
    } catch (...) {
    }
    if (m_binder) {
        if (m_bModified || m_bSwitched) {
            // The question about a restored layout is used only when nothing was edited as well;
            // with both, the one about edits is asked.
            const QString question =
                m_bSwitched && !m_bModified ? PrintNames::kAskSaveRestored : PrintNames::kAskSaveEdited;
            if (Ask(question))
                SaveNote();
        } else {
            // Even with an unchanged template the printer and page choices are kept.
            SavePrintSetup();
        }
        // Taken over before the dialog ends, for TakeResult.
        m_nCopies = m_binder->Options().copies;
    }
    m_note->CloseFile();
    FreeSkin();
    EndDialog();
}

void CPrintTemplateDlg::EndDialog()
{
    // Set before done, so that a close or reject that follows does not start OnClose again.
    m_bEnded = true;
    done(kIdCancel);
}

void CPrintTemplateDlg::LayoutControls()
{
    const int w = width();
    m_close->setGeometry(w - 39, 0, 39, 24);
    // Half of the spare height goes above the buttons, which centres them in the toolbar strip.
    m_toolbar->Layout(kCaptionHeight + (kToolbarHeight - PrintDesignerToolbar::kButtonHeight) / 2, w);
    const int top = kCaptionHeight + kToolbarHeight;
    // One pixel stays free at the left, right and bottom, so a window 960 wide gives the control
    // 958. qMax keeps a very small window from producing negative sizes.
    m_note->setGeometry(1, top, qMax(0, w - 2), qMax(0, height() - top - 1));
}

// Qt holds back the resize event of a hidden widget until it is shown, so the resize in the
// constructor does not lay out buttons that do not exist yet.
void CPrintTemplateDlg::resizeEvent(QResizeEvent* event)
{
    CCaptionlessDlg::resizeEvent(event);
    LayoutControls();
}

void CPrintTemplateDlg::keyPressEvent(QKeyEvent* event)
{
    // Esc and Enter never end the dialog: only its close command empties
    // the print data and asks about the template. Enter on a focused
    // toolbar button runs it.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const QWidget* focus = focusWidget()) {
            // The id is read back from the object name: ctl_12 gives 12, and a name of another
            // form gives 0.
            const int id = focus->objectName().startsWith(QLatin1String("ctl_")) ? focus->objectName().mid(4).toInt() : 0;
            // The id alone is not enough: the focused widget must be the very button the toolbar
            // holds for it, or the close button.
            if (PrintDesignerToolbar::TakesEnter(id) && focus->isEnabled() &&
                (m_toolbar->Button(id) == focus || (id == Ids::kClose && focus == m_close))) {
                event->accept();
                return OnCommand(id);
            }
        }
        event->accept();
        return;
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        CCaptionlessDlg::keyPressEvent(event);
    }
}

// A close from the window system is refused at first and sent through OnClose, which asks about
// the template and ends the dialog itself. Once it has ended, the base class handles the event.
void CPrintTemplateDlg::closeEvent(QCloseEvent* event)
{
    if (!m_bEnded) {
        event->ignore();
        OnClose();
        return;
    }
    CCaptionlessDlg::closeEvent(event);
}

// Leads QDialog's own way of cancelling through the same clean-up, and does nothing once the
// dialog has ended.
void CPrintTemplateDlg::reject()
{
    if (!m_bEnded)
        OnClose();
}
