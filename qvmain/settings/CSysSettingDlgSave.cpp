// What the settings dialog's controls do: the industry and its features,
// the decimals questions, the autostart entry, the avatar, and the save.
#include "CSysSettingDlg.h"
#include <SysSettings.h>

#include "SysSettingNames.h"

#include <CBalloonTip.h>
#include <CClothingBLL.h>
#include <CGrapChexBox.h>
#include <CMarluneSkinTab.h>
#include <CQVMainServices.h>
#include <CSkinComboBox.h>
#include <CSkinEdit.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <IniFile.h>
#include <InputChecks.h>
#include <ScopedTransaction.h>
#include <SkinMsgBox.h>

#include <utility>

namespace SN = SysSettingNames;

// What one save writes, read from the controls once it passed the checks.
struct CSysSettingDlg::SaveInput {
    QString shopName;
    QString address;
    QString contact;
    QString email;
    QString qq;
    QString industry;
    QString operMode;
    QString libraryDownload;
    QString countDecimals;
    QString priceDecimals;
    bool prodCode = false;
    bool useIndustry = false;
    bool exitProgram = false;
};

namespace {

// A profile field left at its grey prompt was never filled in.
QString unlessPrompt(const QString& text) { return text == SN::kPrompt ? QString() : text; }

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

void logFailure(const QString& where, const QString& what)
{
    CSuperLog::WriteLog(where + QStringLiteral(" Error:") + what, LOG_LEVEL_INFO, true);
}

}  // namespace

// Without a main service the answer is false, so nothing is locked. A true answer blocks two
// things: leaving the clothing industry in OnSelChangeIndustry and unticking the features in
// OnCheckUseIndustry.
bool CSysSettingDlg::ClothingDataUsed() const
{
    return m_main && CClothingBLL::CheckUseClothingProperty(m_main->m_db) != 0;
}

// While clothing data is in use, a move away from clothing is undone by going back to the row
// m_nIndustryIndex. Other moves only preset the features box, which StoreSettings writes later.
void CSysSettingDlg::OnSelChangeIndustry(int /*index*/)
{
    const QString chosen = m_cbIndustry->currentText();
    if (m_strIndustry == SN::kClothing && chosen != m_strIndustry && ClothingDataUsed()) {
        m_tooltip->ShowHelpTooltip(m_cbIndustry->mapToGlobal(QPoint(m_cbIndustry->width(), 0)),
                                   SN::kClothingLocked);
        m_cbIndustry->setCurrentIndex(m_nIndustryIndex);
        return;
    }
    m_chkIndustry->SetCheck(IsStandardMode() && chosen == SN::kClothing ? 1 : 0);
}

// The box does not flip by itself: GetCheck still gives the state before the click, so the value
// written is the opposite. The order is write, flip, reload; an exception from the write returns
// before the flip.
void CSysSettingDlg::OnCheckUseIndustry()
{
    if (!m_main)
        return;
    const bool ticked = m_chkIndustry->GetCheck() != 0;
    if (ticked && ClothingDataUsed()) {
        m_tooltip->ShowHelpTooltip(m_chkIndustry->mapToGlobal(QPoint(10, 0)), SN::kClothingKept);
        return;
    }
    try {
        SysSettings::Write(m_main->m_db, SysSettings::kIsUseIndustry, flag(!ticked));
    } catch (const CppSQLite3Exception& e) {
        // The box keeps showing what is stored.
        logFailure(QStringLiteral("IsUseIndustry"), e.errorMessage());
        SkinMsgBox(SN::kTitle, SN::kSaveFailed, MsgBox::IconWarning, MsgBox::ButtonsOk);
        return;
    }
    m_chkIndustry->SetCheck(ticked ? 0 : 1);
    m_main->AddOperateInfo(ticked ? SN::kUseIndustryOff : SN::kUseIndustryOn);
    m_main->LoadSysSetting();
}

// Flips the box on screen only; the value reaches the database with StoreSettings.
void CSysSettingDlg::OnCheckProdCode() { m_chkProdCode->SetCheck(m_chkProdCode->GetCheck() != 0 ? 0 : 1); }

namespace {

// A smaller number of decimals is kept only when the owner agrees; else
// the combo goes back to the program's value, which becomes the reference.
void AskFewerDecimals(CSkinComboBox* combo, int& remembered, int current, int firstValue, const QString& question)
{
    // The reference for the question is remembered. With 4 remembered, picking 3 asks; a yes makes
    // 3 the new reference, so going on to 2 asks again. Picking the same or more returns at once
    // and leaves the reference as it was.
    const int chosen = combo->currentText().toInt();
    if (chosen >= remembered)
        return;
    if (SkinMsgBox(SN::kTitle, question, MsgBox::IconQuestion, MsgBox::ButtonsYesNo) == MsgBox::ResultOk) {
        remembered = chosen;
        return;
    }
    // A row's index is its value minus firstValue: for prices firstValue is 2, so a current value
    // of 4 selects row 2. The clamp covers a program value that has no row.
    combo->setCurrentIndex(std::clamp(current - firstValue, 0, combo->count() - 1));
    remembered = current;
}

}  // namespace

void CSysSettingDlg::OnSelChangePriceDecimals(int /*index*/)
{
    if (m_main)
        AskFewerDecimals(m_cbPriceDecimals, m_nPriceDecimals, m_main->m_nPriceDecimals, 2, SN::kPriceFewer);
}

void CSysSettingDlg::OnSelChangeCountDecimals(int /*index*/)
{
    if (m_main)
        AskFewerDecimals(m_cbCountDecimals, m_nCountDecimals, m_main->m_nCountDecimals, 0, SN::kCountFewer);
}

void CSysSettingDlg::OnCheckAutoRun()
{
    if (!m_main)
        return;
    // The box shows the outcome, not the wish: it gets ticked only if SetAutoRun returns nonzero,
    // and a RemoveAutoRun that returns 0 leaves it ticked.
    if (m_chkAutoRun->GetCheck() == 0)
        m_chkAutoRun->SetCheck(m_main->SetAutoRun() != 0 ? 1 : 0);
    else
        m_chkAutoRun->SetCheck(m_main->RemoveAutoRun() != 0 ? 0 : 1);
}

void CSysSettingDlg::OnButtonChangeAvatar()
{
    if (m_main)
        m_main->AddOperateInfo(SN::kUseAvatar);
    // The first test is needed because calling an empty std::function throws.
    if (m_runAvatarDialog && m_runAvatarDialog())
        RefreshAvatar();
}

// Blank email and QQ pass the format checks, but an administrator must give at least one of them.
// With an industry chosen, an administrator with a blank email and a valid QQ passes; with both
// blank the refusal points at the email field.
CSysSettingDlg::Refusal CSysSettingDlg::CheckInput(const QString& email, const QString& qq, const QString& industry,
                                                   bool isAdmin)
{
    if (!email.isEmpty() && !IsValidEmail(email))
        return {Field::Email, SN::kBadEmail};
    if (!qq.isEmpty() && !IsNumberString(qq))
        return {Field::QQ, SN::kBadQQ};
    if (industry.isEmpty())
        return {Field::Industry, SN::kNoIndustry};
    if (isAdmin && email.isEmpty() && qq.isEmpty())
        return {Field::Email, SN::kNoRecovery};
    return {};
}

void CSysSettingDlg::Refuse(QWidget* at, const QString& text)
{
    // The three fields a refusal can point at are on the shop page, so it is brought up first;
    // otherwise the balloon would point at a hidden control.
    if (m_nCurPage != ShopPage) {
        ShowShopPage();
        m_tab->SetCurSel(0);
    }
    m_tooltip->ShowHelpTooltip(at->mapToGlobal(QPoint(5, 5)), text);
}

void CSysSettingDlg::OnButtonSave()
{
    if (!m_main)
        return;
    SaveInput in;
    in.shopName = m_edShopName->text();
    in.address = m_edAddress->text();
    in.contact = m_edContact->text();
    in.email = m_edEmail->text();
    // GetSafeString works on the string in place. It runs before CheckInput so that the email
    // checked is the email stored. The QQ is left out; CheckInput passes it only when it is blank
    // or a number.
    for (QString* text : {&in.shopName, &in.address, &in.contact, &in.email})
        CSysBLL::GetSafeString(*text);
    in.qq = m_edQQ->text();
    in.industry = m_cbIndustry->currentText();
    const Refusal refusal = CheckInput(in.email, in.qq, in.industry, m_main->m_bIsAdmin);
    if (refusal.field != Field::None) {
        Refuse(refusal.field == Field::QQ         ? static_cast<QWidget*>(m_edQQ)
               : refusal.field == Field::Industry ? static_cast<QWidget*>(m_cbIndustry)
                                                  : static_cast<QWidget*>(m_edEmail),
               refusal.text);
        return;
    }
    m_strIndustry = in.industry;
    in.shopName = unlessPrompt(in.shopName);
    in.address = unlessPrompt(in.address);
    in.contact = unlessPrompt(in.contact);
    in.operMode = m_strOperMode;
    in.libraryDownload = flag(m_bLibraryDownload);
    in.countDecimals = m_cbCountDecimals->currentText();
    in.priceDecimals = m_cbPriceDecimals->currentText();
    in.prodCode = m_chkProdCode->GetCheck() != 0;
    in.useIndustry = m_chkIndustry->GetCheck() != 0;
    in.exitProgram = m_rdExit->GetCheck() != 0;
    if (!StoreSettings(in))
        return;
    // The closing choice belongs to this save: written once it is stored.
    SysSettings::WriteIni(IniPath(), SysSettings::kExitValue, flag(in.exitProgram));

    CSysBLL sys;
    // The database save is already committed here, so a failed emotion lookup is only logged and
    // the dialog still closes as saved.
    try {
        m_main->SetEmotionText(in.shopName, sys.GetUserEmotion(m_main->m_db, m_main->m_strUserName));
    } catch (const CppSQLite3Exception& e) {
        logFailure(QStringLiteral("GetUserEmotion"), e.errorMessage());
    }
    // ShowRestartNotices compares fields of m_main with the values from opening time, so the
    // reload has to come first.
    m_main->LoadSysSetting();
    ShowRestartNotices();
    accept();
}

bool CSysSettingDlg::StoreSettings(const SaveInput& in)
{
    CppSQLite3DB& db = m_main->m_db;
    CSysBLL sys;
    // Declared outside the try so that the message at the end can tell two failures apart: it
    // stays false when SaveIndustryInfo returns a negative value or throws, and is true when a
    // later write fails.
    bool profileStored = false;
    try {
        ScopedTransaction unit(db);
        profileStored = sys.SaveIndustryInfo(db, in.industry, QString(), in.operMode, in.shopName,
                                             in.libraryDownload, in.address, in.contact) >= 0;
        bool stored = profileStored;
        const std::pair<const SysSettingDef&, QString> settings[] = {
            {SysSettings::kCountDecimalDot, in.countDecimals},
            {SysSettings::kPriceDecimalDot, in.priceDecimals},
            {SysSettings::kIsProdCode, flag(in.prodCode)},
            {SysSettings::kIsUseIndustry, flag(in.useIndustry)},
        };
        // The && skips the remaining writes after the first negative result. If SaveQQ returns -1,
        // UpdateSafeEmail is not called, commit is not reached, and unit goes out of scope before
        // the message box opens.
        for (const auto& [def, value] : settings)
            stored = stored && SysSettings::Write(db, def, value) >= 0;
        stored = stored && sys.SaveQQ(db, in.qq) >= 0;
        stored = stored && sys.UpdateSafeEmail(db, in.email) >= 0;
        if (stored) {
            unit.commit();
            return true;
        }
    } catch (const CppSQLite3Exception& e) {
        logFailure(QStringLiteral("CSysSettingDlg::OnButtonSave"), e.errorMessage());
    }
    // Nothing of the save is kept; the dialog stays open with what was typed.
    SkinMsgBox(SN::kSaveCaption, profileStored ? SN::kSaveFailed : SN::kIndustrySaveFailed, MsgBox::IconWarning,
               MsgBox::ButtonsOk);
    return false;
}

// At most one notice appears, since the first block needs clothing as the current industry and the
// second needs another one. Opening with clothing and the features on, then saving a different
// industry, skips the first block and gives kClothingOff.
void CSysSettingDlg::ShowRestartNotices()
{
    if (!IsStandardMode())
        return;
    const bool featureNow = m_main->m_bIndustryFeature != 0;
    const bool featureThen = OpenTimeIndustryFeature();
    auto notice = [](const QString& text) {
        SkinMsgBox(SN::kRestartCaption, text, MsgBox::IconInfo, MsgBox::ButtonsOk);
    };
    if (m_main->m_strIndustry == SN::kClothing) {
        if (featureNow && !featureThen)
            notice(SN::kClothingOn);
        else if (!featureNow && featureThen)
            notice(SN::kClothingOff);
    }
    if (OpenTimeIndustry() == SN::kClothing && m_main->m_strIndustry != SN::kClothing && featureThen)
        notice(SN::kClothingOff);
}
