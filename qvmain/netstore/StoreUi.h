#pragma once
#include "StoreProxy.h"

#include <CCaptionlessDlg.h>

#include <QMargins>
#include <QString>

class CSkinBtn;
class QKeyEvent;

// What the store dialogs share on screen: the messages of a failed proxy
// reply, the wait cursor around a request and the skinned pop-up frame.
namespace StoreTexts {
inline const QString kTitle = QString::fromUtf8(CStoreProxy::kTitle);
inline const QString kLoginExpired = QString::fromUtf8(CStoreProxy::kLoginExpired);
inline const QString kUnreadable = QString::fromUtf8(CStoreProxy::kUnreadable);
inline const QString kNoConnection = QStringLiteral("无法连接到拓屿网，请确认网络是否畅通！");
inline const QString kNoConnectionTitle = QStringLiteral("错误信息");
// The box of an expired shop login before a reading or a delivery.
inline const QString kLoginAgain = QStringLiteral("很抱歉，由于您很长时间没有操作，淘宝网要求您重新登录一次淘宝账户!");
}  // namespace StoreTexts

// The question before a running reading is cancelled; true when confirmed.
bool AskCancelReading();

// The box of a reply that failed the check (CStoreProxy::FailureText);
// nothing for an unusable reply or a good one.
void ShowReplyFailure(const CStoreProxy::Reply& reply);

// The wait cursor while a request blocks the user-interface thread.
class StoreWaitCursor {
public:
    StoreWaitCursor();
    ~StoreWaitCursor();
    StoreWaitCursor(const StoreWaitCursor&) = delete;
    StoreWaitCursor& operator=(const StoreWaitCursor&) = delete;
};

// The skinned pop-up of the store dialogs: the dialog frame with the
// store's icon, the light fill inside the given margins and the caption in
// 10-point 宋体.
class CStorePopupDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    static constexpr const char* kIcon = "\\Skin2\\FunIcon\\F3060_S.bmp";
    explicit CStorePopupDlg(const QMargins& backMargins, QWidget* parent = nullptr);
    ~CStorePopupDlg() override;

protected:
    // A skinned button with the pictures "<stem>normal.bmp", "on", "press"
    // and "disable".
    CSkinBtn* AddButton(const QString& text, const QString& stem, const QString& name);
    // The close button of the top-right corner (placed by PlaceCloseButton).
    CSkinBtn* AddCloseButton(const QString& name);
    void PlaceCloseButton();
    // Enter and Escape neither confirm nor close the dialog.
    void SwallowEnterAndEscape() { m_swallowKeys = true; }
    void keyPressEvent(QKeyEvent* event) override;

private:
    CSkinBtn* m_close = nullptr;
    bool m_swallowKeys = false;
};
