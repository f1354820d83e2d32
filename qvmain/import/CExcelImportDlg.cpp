/*
 * Builds a fixed-size, hand-placed dialog that takes a workbook path or saves a blank template,
 * and hands the path to the importer that m_nImportType selects. The caller sets m_nImportType
 * before the first show, because the captions are written once in the first showEvent, while the
 * importer and the template name are looked up at the click. OnButtonImport checks the path, runs
 * ImportByKind and accepts; ImportByKind leaves its result in m_nResult, which the close cross
 * reads. The choosers, the clock, the export UI and the progress watcher are members read at the
 * time of use, so a caller can replace them after construction.
 */
#include "CExcelImportDlg.h"

#include "CImportProgressDlg.h"
#include "ImportKinds.h"
#include "ImportSummary.h"
#include "PartnerImport.h"
#include "PriceAndBillImport.h"
#include "ProductImport.h"

#include <CBalloonTip.h>
#include <CBusyGuard.h>
#include <CCustomerBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSysBLL.h>
#include <ExcelExport.h>
#include <ExportUi.h>
#include <ImportTemplates.h>
#include <ProgramFolder.h>
#include <SkinFont.h>
#include <SkinMsgBox.h>

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <memory>

namespace {

constexpr COLORREF kBlue = 0xFF0000;          // RGB(0, 0, 255)
// A COLORREF keeps red in its lowest byte and blue in its third: 0xA96500 is blue 0xA9 = 169,
// green 0x65 = 101, red 0. Written in the usual RRGGBB order the two colours would come out with
// red and blue swapped.
constexpr COLORREF kTemplateBlue = 0xA96500;  // RGB(0, 101, 169)
const QString kImportCaption = QStringLiteral("导入");

// Nothing is put between the parts, so path() has to end with a separator and relative starts
// without one.
QString Skin(const QString& relative) { return ProgramFolder::path() + relative; }

// An empty picture name is passed on as an empty text; run through Skin it would become the bare
// program folder, which is no picture. The parent owns the button.
CSkinBtn* Button(const QString& text, QWidget* parent, const QString& name, const QString& normal,
                 const QString& hover, const QString& pressed, const QString& disabled)
{
    auto* b = new CSkinBtn(text, parent);
    b->setObjectName(name);
    b->SetBitmaps(normal.isEmpty() ? QString() : Skin(normal), hover.isEmpty() ? QString() : Skin(hover),
                  pressed.isEmpty() ? QString() : Skin(pressed), disabled.isEmpty() ? QString() : Skin(disabled));
    // Enter never presses a button of this dialog (keyPressEvent).
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// The stem "Skin2/btn/btn_" gives btn_normal.bmp, btn_on.bmp and btn_press.bmp. The disabled
// suffix is the caller's: the sets under Skin2/btn reuse on.bmp for that state, those under
// Skin2/dialog name a disable.bmp.
CSkinBtn* StateButton(const QString& text, QWidget* parent, const QString& name, const QString& stem,
                      const QString& disabledSuffix)
{
    return Button(text, parent, name, stem + QStringLiteral("normal.bmp"), stem + QStringLiteral("on.bmp"),
                  stem + QStringLiteral("press.bmp"), stem + disabledSuffix);
}

CSkinLabel* Label(const QString& text, QWidget* parent, const QString& name)
{
    auto* l = new CSkinLabel(text, parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

// Without a main window given, the global one is taken, and as that may be null too, m_main is
// tested before each use. The controls are children of the dialog, so Qt deletes them with it.
CExcelImportDlg::CExcelImportDlg(CQVMainServices* main, QWidget* parent)
    : CCaptionlessDlg(parent), m_main(main ? main : g_pMainDlg)
{
    setFixedSize(kWidth, kHeight);
    // The drawn frame's bottom pieces cover all but the last pixel.
    m_look.backMargins = QMargins(1, 10, 1, 1);
    // A button used as a coloured label: it takes neither mouse nor focus. Its text stays empty
    // until SetKindTexts knows the kind.
    m_btnTemplateName = Button(QString(), this, QStringLiteral("templateName"), {}, {}, {}, {});
    m_btnTemplateName->SetTextColors(kTemplateBlue, kTemplateBlue);
    m_btnTemplateName->SetAlignLeft(true);
    m_btnTemplateName->setFocusPolicy(Qt::NoFocus);
    m_btnTemplateName->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_btnCancel = StateButton(QStringLiteral("取消"), this, QStringLiteral("cancel"), QStringLiteral("Skin2/btn/btn_"),
                              QStringLiteral("on.bmp"));
    // Closes the sentence that m_lblOrder opens. LayoutControls sets the template name between the
    // two labels, so their quote marks enclose it.
    m_lblMatch = Label(QStringLiteral("\"相符合"), this, QStringLiteral("match"));
    m_lblOrder = Label(QStringLiteral("您导入的Excel文件字段名称和顺序必须与\""), this, QStringLiteral("order"));
    m_lblChoose = Label(QStringLiteral("请选择要导入的Excel文件："), this, QStringLiteral("choose"));
    m_lblChoose->SetTextColor(kBlue);
    m_btnClose = StateButton(QString(), this, QStringLiteral("close"), QStringLiteral("Skin2/dialog/btn_close_"),
                             QStringLiteral("disable.bmp"));
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    m_lblHint = Label(QStringLiteral("温馨提示："), this, QStringLiteral("hint"));
    m_edPath = new CSkinEdit(this);
    m_edPath->setObjectName(QStringLiteral("path"));
    m_btnBrowse = StateButton(QStringLiteral("浏览"), this, QStringLiteral("browse"),
                              QStringLiteral("Skin2/dialog/btn_l_"), QStringLiteral("disable.bmp"));
    m_btnTemplate = Button(QStringLiteral("模板下载"), this, QStringLiteral("template"), {}, {}, {}, {});
    m_btnTemplate->SetTextColors(kBlue, kBlue);
    m_btnTemplate->SetFontStyle(400, true);
    m_btnTemplate->SetAlignLeft(true);
    m_btnTemplate->setCursor(Qt::PointingHandCursor);
    m_btnImport = StateButton(QStringLiteral("导入(&I)"), this, QStringLiteral("import"),
                              QStringLiteral("Skin2/btn/btns_"), QStringLiteral("on.bmp"));
    m_tooltip = new CBalloonTip(this);
    m_tooltip->SetAutoPopDelay(3000);

    connect(m_btnBrowse, &QPushButton::clicked, this, &CExcelImportDlg::OnButtonBrowse);
    connect(m_btnImport, &QPushButton::clicked, this, &CExcelImportDlg::OnButtonImport);
    connect(m_btnTemplate, &QPushButton::clicked, this, &CExcelImportDlg::OnButtonTemplate);
    connect(m_btnClose, &QPushButton::clicked, this, &CExcelImportDlg::OnButtonClose);
    // Cancel goes straight to reject whatever m_nResult holds; only the cross asks it, in
    // OnButtonClose.
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Ui() is called at the click and not here, so an m_exportUi set after construction still
    // takes effect.
    m_chooseWorkbook = [this] {
        return Ui().askOpenPath(
            QStringLiteral("请选择文件"),
            QStringLiteral("Excel 文件(*.xls *.xlsx);;Excel 97-2003文件(*.xls);;Excel 2007文件(*.xlsx)"));
    };
    m_chooseTemplateTarget = [this](const QString& suggested) {
        return Ui().askSavePath(QStringLiteral("请选择模板保存位置"), suggested,
                                QStringLiteral("Excel 文件(*.xlsx)"), true);
    };
    m_timeNowLong = [] { return CSysBLL::GetTimeNowLong(); };
    // Comes last because it dereferences the controls created above. The template name is still
    // empty here and gets no width; SetKindTexts lays out again.
    LayoutControls();
}

CExcelImportDlg::~CExcelImportDlg() = default;

ExportUi& CExcelImportDlg::Ui() const { return m_exportUi ? *m_exportUi : StandardExportUi(); }

// Without a main window the answer is false, so TemplateName then gives the ordinary products
// template.
bool CExcelImportDlg::ClothingMode() const { return m_main && m_main->IsClothingMode(); }

QString CExcelImportDlg::TemplateName() const { return ImportKind::TemplateName(m_nImportType, ClothingMode()); }

QString CExcelImportDlg::PathText() const { return m_edPath->text(); }

void CExcelImportDlg::SetPathText(const QString& path) { m_edPath->setText(path); }

// The flag limits the setup to the first show. It waits until here because m_nImportType is a
// public member that the constructor cannot know yet, and it runs before the base handler so that
// the texts are in place by then.
void CExcelImportDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised) {
        m_initialised = true;
        if (m_main)
            m_edPath->setFont(m_main->PageFont());
        SetKindTexts();
    }
    CCaptionlessDlg::showEvent(event);
}

// For kCustomers the word "客户资料" gives the caption "客户资料导入" and the label "客户资料导入模板". The new
// layout is needed because the width of that label follows its text.
void CExcelImportDlg::SetKindTexts()
{
    const QString word = ImportKind::CaptionWord(m_nImportType);
    setWindowTitle(QStringLiteral("%1导入").arg(word));
    m_btnTemplateName->setText(QStringLiteral("%1导入模板").arg(word));
    m_btnTemplate->setText(QStringLiteral("点此下载%1导入模板").arg(word));
    LayoutControls();
}

void CExcelImportDlg::resizeEvent(QResizeEvent* event)
{
    CCaptionlessDlg::resizeEvent(event);
    LayoutControls();
}

void CExcelImportDlg::LayoutControls()
{
    const int r = width();
    const int b = height();
    m_btnClose->setGeometry(FromLTRB(r - 39, 0, r, 24));
    m_lblChoose->setGeometry(FromLTRB(10, 30, 190, 55));
    m_edPath->setGeometry(FromLTRB(10, 60, 330, 85));
    m_btnBrowse->setGeometry(FromLTRB(340, 60, 400, 85));
    m_lblHint->setGeometry(FromLTRB(10, 90, 80, 110));
    m_lblOrder->setGeometry(FromLTRB(10, 110, 238, 135));
    // Allows 12 pixels a character: "客户资料导入模板" has 8, so the name ends at 238 + 96 = 334 and the
    // closing label at 376. The longest word, "大客户批发价", makes 10 characters and ends the line at
    // 400, still inside the width of 410. A longer word or a larger font needs new numbers here.
    const int nameRight = 238 + 12 * int(m_btnTemplateName->text().size());
    m_btnTemplateName->setGeometry(FromLTRB(238, 110, nameRight, 135));
    m_lblMatch->setGeometry(FromLTRB(nameRight, 110, nameRight + 42, 135));
    m_btnTemplate->setGeometry(FromLTRB(10, 135, 210, 160));
    // The lower buttons hang on the right and bottom edges: at 410 by 210 cancel spans 330 to 400,
    // import 250 to 320, both from 175 to 200.
    m_btnCancel->setGeometry(FromLTRB(r - 80, b - 35, r - 10, b - 10));
    m_btnImport->setGeometry(FromLTRB(r - 160, b - 35, r - 90, b - 10));
}

// QDialog itself turns Escape into reject and Enter into a click on the default button. Returning
// without calling the base keeps both from happening; other keys pass through.
void CExcelImportDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Neither ends the dialog: an import is started on purpose only.
        event->accept();
        return;
    default:
        CCaptionlessDlg::keyPressEvent(event);
    }
}

// Hides the balloon that an import without a path may have left. A cancelled choice keeps the path
// already in the edit.
void CExcelImportDlg::OnButtonBrowse()
{
    m_tooltip->HideTooltip();
    const QString path = m_chooseWorkbook ? m_chooseWorkbook() : QString();
    if (path.isEmpty())
        return;
    m_edPath->setText(path);
    update();
}

void CExcelImportDlg::OnButtonImport()
{
    const QString path = m_edPath->text();
    if (path.isEmpty()) {
        m_tooltip->ShowHelpTooltip(m_edPath->mapToGlobal(m_edPath->rect().topRight()),
                                   QStringLiteral("请选择需要导入的数据"));
        m_edPath->setFocus();
        return;
    }
    // False for a folder as well as for a missing file. The dialog stays open so that the path can
    // be corrected.
    if (!QFileInfo(path).isFile()) {
        SkinMsgBox(kImportCaption, QStringLiteral("不能打开%1，\r\n 请确认该文件是否存在？").arg(path),
                   MsgBox::IconQuestion, MsgBox::ButtonsOk);
        return;
    }
    // The result is not tested: an import that failed or was cancelled also closes the dialog with
    // Accepted. A caller that needs the outcome reads m_nResult.
    ImportByKind(path);
    accept();
}

// m_nResult keeps what the last ImportByKind left, so after a run with a nonzero result the cross
// ends the dialog with Accepted.
void CExcelImportDlg::OnButtonClose()
{
    if (m_nResult != 0)
        accept();
    else
        reject();
}

// Returns 0 without a main window or for an unlisted kind. The inner block ends the progress
// window first and the busy guard after it, both before m_nResult changes.
int CExcelImportDlg::ImportByKind(const QString& path)
{
    if (!m_main)
        return m_nResult = 0;
    int result = 0;
    {
        // Waits as long as background work holds the connection: the rows
        // are written on it.
        auto waiting = std::make_unique<ExportBusy>(Ui());
        CBusyGuard busy(*m_main, -1);
        waiting.reset();
        // Constructed even when m_progress is set, which costs nothing visible, as it shows itself
        // only from Begin. By default ctx points to this local, so nothing may keep that pointer
        // after the block.
        CImportProgressDlg window(this);
        ImportContext ctx{*m_main, Ui(), m_progress ? m_progress : &window};
        switch (m_nImportType) {
        case ImportKind::kCustomers:
            result = PartnerImport::ImportCompanies(ctx, path, CCustomerBLL::kCustomer);
            break;
        case ImportKind::kSuppliers:
            result = PartnerImport::ImportCompanies(ctx, path, CCustomerBLL::kSupplier);
            break;
        case ImportKind::kWholesalePrices:
            result = PriceAndBillImport::ImportWholesalePrices(ctx, path);
            break;
        case ImportKind::kProducts:
            result = ClothingMode() ? ProductImport::ImportClthProducts(ctx, path)
                                    : ProductImport::ImportProducts(ctx, path);
            break;
        case ImportKind::kContacts:
            result = PartnerImport::ImportContacts(ctx, path);
            break;
        // Both bill kinds run the same call, which is not told which of the two it serves.
        case ImportKind::kSaleBillRows:
        case ImportKind::kPurchaseBillRows:
            result = PriceAndBillImport::ImportBillRows(ctx, path);
            break;
        default:
            result = 0;
            break;
        }
    }
    m_nResult = result;
    // With the path cleared, another click on import stops at the empty-path check instead of
    // reading the same workbook again. Other results leave the path for a new try.
    if (result == 1)
        m_edPath->clear();
    return result;
}

void CExcelImportDlg::OnButtonTemplate()
{
    const QString name = TemplateName();
    const QString source = ProgramFolder::path() + QStringLiteral("template/") + ImportTemplateFile(name);
    // An unlisted kind has an empty name and is caught here, whatever source was built from it.
    if (name.isEmpty() || !QFileInfo(source).isFile()) {
        SkinMsgBox(kImportCaption, QStringLiteral("不能打开%1，请确认指定的文件是否存在？").arg(name),
                   MsgBox::IconQuestion, MsgBox::ButtonsOk);
        return;
    }
    const QString suggested = ExcelExport::SuggestedTimedName(name, m_timeNowLong ? m_timeNowLong() : QString());
    QString target = m_chooseTemplateTarget ? m_chooseTemplateTarget(suggested) : QString();
    if (target.isEmpty())
        return;
    // Windows allows no '*' in a file name. Removing it can leave nothing, hence the second test
    // for an empty target.
    target.remove(u'*');
    if (target.isEmpty())
        return;
    // Must come before the removal below: with the program's own template chosen as target, that
    // would delete the source before it is copied.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(source).absoluteFilePath())
        return;
    // QFile::copy does not overwrite, so an existing target has to go first. If it cannot be
    // removed, the copy fails and the method ends without opening anything.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        return;
    // QFile::copy carries the permissions over, so a read-only template would give the operator a
    // copy that cannot be saved.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    if (!Ui().openFile(target))
        SkinMsgBox(kImportCaption, QStringLiteral("不能打开%1，请确认指定文件是否存在？").arg(name),
                   MsgBox::IconQuestion, MsgBox::ButtonsOk);
}
