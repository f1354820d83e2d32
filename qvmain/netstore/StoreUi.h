#pragma once
#include "StoreProxy.h"

#include <CCaptionlessDlg.h>

#include <QMargins>
#include <QString>

// What the store dialogs share on screen: the messages of a failed proxy
// reply, the wait cursor around a request and the skinned pop-up frame.
namespace StoreTexts {
inline const QString kTitle = QStringLiteral("钧衡簿");
inline const QString kLoginExpired = QStringLiteral("淘宝网账户登录信息失效，请重启钧衡簿后重新登录淘宝网！");
inline const QString kUnreadable = QStringLiteral("钧衡簿无法读取到有效的淘宝数据，请检查网络是否畅通!");
inline const QString kNoConnection = QStringLiteral("无法连接到拓屿网，请确认网络是否畅通！");
inline const QString kNoConnectionTitle = QStringLiteral("错误信息");
}  // namespace StoreTexts

// The box of a reply that failed the check: the login-expired text, the
// proxy's own message (as title and text) or the unreadable-data text.
// Nothing for an unusable reply or a good one: the dialogs decide those.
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
};
