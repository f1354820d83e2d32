// The modem method of the SMS window, built in behind its switch.
#include "CSendSMSDlg.h"

#include <CBalloonTip.h>
#include <CGrapChexBox.h>
#include <CGsmModem.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <GbkCodec.h>
#include <SmsInput.h>
#include <SmsMessage.h>

#include <QPlainTextEdit>

// Tries the devices one after another, the port that worked last first, and stops at the first
// that opens and initialises. Its port, IMSI and service centre are kept together for SendByModem.
// It runs on the window's thread, and without a modem object it returns with nothing changed.
void CSendSMSDlg::FindModemPort()
{
    if (!m_modem)
        return;
    QStringList order;
    if (!m_modemPort.isEmpty())
        order.append(m_modemPort);
    for (const QString& device : m_modemDevices)
        if (!order.contains(device))
            order.append(device);
    m_modemFound = false;
    for (const QString& device : order) {
        if (m_modem->OpenPort(device) != 1)
            continue;
        QByteArray imsi;
        QByteArray centre;
        const bool ready = m_modem->InitModem(imsi, centre) == 1;
        // Closed whether or not the modem answered, as this is only a probe; SendByModem opens the
        // port again.
        m_modem->ClosePort();
        if (ready) {
            m_modemPort = device;
            m_imsi = imsi;
            m_serviceCentre = centre;
            m_modemFound = true;
            break;
        }
    }
    if (!m_modemFound)
        m_modemPort.clear();
    ShowMethodButtons();
}

// With a modem found, both choices appear and the modem is preselected, which also resets an
// earlier choice. Without one, both are hidden and the network is checked.
void CSendSMSDlg::ShowMethodButtons()
{
    m_rdoModem->setVisible(m_modemFound);
    m_rdoNetwork->setVisible(m_modemFound);
    m_rdoModem->SetCheck(m_modemFound ? 1 : 0);
    m_rdoNetwork->SetCheck(m_modemFound ? 0 : 1);
}

bool CSendSMSDlg::QueueModemSms(const QString& number, const QString& content)
{
    SmsMessage message;
    message.Address = SmsInput::ModemAddress(number);
    message.Text = GbkCodec::fromUnicode(content.left(1024));
    message.Pid = 0;
    message.Dcs = 8;
    message.ServiceCentre = m_serviceCentre;
    return m_modem->QueueMessage(message);
}

void CSendSMSDlg::SendByModem()
{
    const QStringList numbers = SmsInput::ValidNumbers(m_edNumbers->text());
    m_btnSend->setEnabled(false);
    m_lblCount->setText(QStringLiteral("发送中..."));
    if (m_modem->OpenPort(m_modemPort) != 1) {
        m_btnSend->setEnabled(true);
        m_lblCount->clear();
        return;
    }
    bool refused = false;
    // The queue call stands before the "or" so that it runs for every number; the other way round,
    // one refusal would skip all the numbers after it.
    for (const QString& number : numbers)
        refused = !QueueModemSms(number, m_edContent->toPlainText()) || refused;
    m_btnSend->setEnabled(true);
    // Queued is not yet sent: the engine sends in the background and may
    // drop a message after its attempts.
    if (refused) {
        TipAt(m_edContent, QPoint(10, 5), QStringLiteral("短信队列已满，请稍候再发！"));
        m_lblCount->setText(QStringLiteral("发送失败!"));
        return;
    }
    TipAt(m_edContent, QPoint(10, 5), QStringLiteral("短信已提交发送!"));
    m_lblCount->setText(QStringLiteral("短信已提交发送!"));
}
