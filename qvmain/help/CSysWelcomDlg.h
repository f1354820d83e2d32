#pragma once
#include "WelcomeLoader.h"

#include <CCaptionlessDlg.h>
#include <ServiceHosts.h>

#include <QList>

#include <functional>
#include <memory>

class CancelToken;
class CQVMainServices;
class CSerialWorker;
class CSkinBtn;
class QLabel;

// The welcome and help centre "欢迎使用钧衡簿": how many shops use the
// program, the getting-started links, the newest and most read forum
// questions and the user's own, the way to the forum and to asking a
// question, and "以后不再显示". Modeless; each opening loads its contents
// on a worker and shows the window once they are in.
class CSysWelcomDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 450;
    static constexpr unsigned kCountColour = 0x0066FF;  // RGB(255,102,0)
    static constexpr unsigned kHeaderColour = 0xA96500;  // RGB(0,101,169)

    explicit CSysWelcomDlg(CQVMainServices* main = nullptr, QWidget* parent = nullptr);
    ~CSysWelcomDlg() override;

    // What opens addresses and what runs the ask dialog; tests put their
    // own in.
    void SetUrlOpener(std::function<int(const QString&)> opener) { m_openUrl = std::move(opener); }
    void SetAskDialog(std::function<void()> ask) { m_ask = std::move(ask); }

    // Starts a load unless one runs; the window shows when it is in.
    void StartLoadData();
    [[nodiscard]] bool IsBusy() const { return m_busy; }
    // A load's result taken in as one step, and the window shown.
    void ApplyLoad(const WelcomeData& data);
    // The count line of a user-count text: hidden for "0" and empty.
    void ShowUserCount(const QString& count);
    // 刷新: the count again, on this thread.
    void GetUserNum();
    void ShowTopicLinks();
    void OpenTopic(int slot);
    // Guide 0..3: "3分钟掌握钧衡簿", "钧衡簿视频教程", "详细用户使用指南",
    // "用户常见问题指南".
    void OpenGuide(int guide);
    void OpenMore();
    void OpenHelp();
    // Saves "以后不再显示", stops a running load and hides.
    void CloseWelcome();

    [[nodiscard]] const WelcomeData& Data() const { return m_data; }
    [[nodiscard]] CSkinBtn* TopicLink(int slot) const { return m_topics.value(slot); }
    [[nodiscard]] CSkinBtn* TopicIcon(int slot) const { return m_icons.value(slot); }
    [[nodiscard]] bool TopicIconIsMine(int slot) const { return m_data.ownSlots.contains(slot); }
    [[nodiscard]] CSkinBtn* GuideLink(int guide) const { return m_guides.value(guide); }
    [[nodiscard]] QLabel* CountPrefix() const { return m_countPrefix; }
    [[nodiscard]] QLabel* CountNumber() const { return m_countNumber; }
    [[nodiscard]] QLabel* CountSuffix() const { return m_countSuffix; }
    [[nodiscard]] CSkinBtn* NoMoreCheck() const { return m_noMore; }
    [[nodiscard]] CSkinBtn* CloseButton() const { return m_close; }
    // Waits until a running load has been taken in (tests).
    bool WaitLoaded(int timeoutMs);

signals:
    void Loaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void PaintContent(QPainter& p) const override;

private:
    void BuildControls();
    void Layout();
    void TakeLoad(const WelcomeData& data, const std::shared_ptr<CancelToken>& token);
    [[nodiscard]] QString GuideAddress(int guide) const;

    CQVMainServices* m_main = nullptr;
    ServiceHosts m_hosts;
    std::function<int(const QString&)> m_openUrl;
    std::function<void()> m_ask;
    std::unique_ptr<CSerialWorker> m_worker;
    std::shared_ptr<CancelToken> m_load;
    bool m_busy = false;
    WelcomeData m_data;

    QLabel* m_countPrefix = nullptr;
    QLabel* m_countNumber = nullptr;
    QLabel* m_countSuffix = nullptr;
    QList<QLabel*> m_headers;
    QList<CSkinBtn*> m_guides;
    QList<CSkinBtn*> m_guideIcons;
    QLabel* m_forumText = nullptr;
    QLabel* m_askText = nullptr;
    CSkinBtn* m_more = nullptr;
    CSkinBtn* m_askLink = nullptr;
    QList<CSkinBtn*> m_topics;
    QList<CSkinBtn*> m_icons;
    CSkinBtn* m_noMore = nullptr;
    CSkinBtn* m_closeBtn = nullptr;
    CSkinBtn* m_close = nullptr;
    CSkinBtn* m_refresh = nullptr;
};
