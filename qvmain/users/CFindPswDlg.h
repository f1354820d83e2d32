#pragma once
#include "CUsersPopupDlg.h"
#include "UsersSettings.h"

#include <QImage>
#include <QTimer>

class CSkinEdit;

// Mode 0: the operator types the shop's safety e-mail address or QQ number;
// when it matches, every active operator who has a password gets a new
// temporary one, and the web service mails them to that address (HTTPS to
// the configured host). The new passwords are kept only when the service
// took the mail. One request per opening; after success the dialog closes
// itself 5 seconds later.
// Mode 1: a four-character prompt of the barcode cashier; exec() gives
// Accepted and the typed text in m_strResult.
class CFindPswDlg : public CUsersPopupDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 168;
    static constexpr int kCloseAfterMs = 5000;

    explicit CFindPswDlg(CQVMainServices* main = nullptr, QWidget* parent = nullptr);

    int m_nMode = 0;
    QString m_strResult;

    // Where the mail goes (the INI settings by default).
    void SetEndpoint(const UsersSettings::ApiEndpoint& endpoint) { m_endpoint = endpoint; }
    [[nodiscard]] const QTimer& CloseTimer() const { return m_closeTimer; }

public slots:
    void OnButtonFind();

protected:
    void OnInitDialog() override;
    void OnConfirm() override { OnButtonFind(); }
    [[nodiscard]] bool ConfirmsOnEnter(const QWidget* focus) const override;
    void PaintContent(QPainter& p) const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Sends the reminder; true when the service accepted the mail.
    bool SendReminder(const QString& address);
    // Below the input's left edge, where every balloon of the dialog shows.
    [[nodiscard]] QPoint BalloonPoint() const;

    UsersSettings::ApiEndpoint m_endpoint;
    QImage m_info;
    QTimer m_closeTimer;
    CSkinBtn* m_lblPrompt = nullptr;  // 1727
    CSkinEdit* m_edInput = nullptr;   // 1397
};
