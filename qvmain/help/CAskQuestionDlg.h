#pragma once
#include <CCaptionlessDlg.h>
#include <ServiceHosts.h>

#include <QStringList>

#include <functional>

class CBalloonTip;
class CMarluneSkinTab;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class QComboBox;
class QLabel;
class QPlainTextEdit;

// "我要提问": a question posted to the product's forum under the user's
// web-service account (the account dialog first when none is stored), and
// "答案搜索": the help site's answers to a keyword or a hot keyword.
class CAskQuestionDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    // The main window's system command of this dialog.
    static constexpr int kCommand = 1786;
    static constexpr int kWidth = 520;
    static constexpr int kHeight = 380;
    static constexpr int kTitleMax = 80;
    static constexpr int kTitleTyping = 50;
    static constexpr int kContentMax = 1024;
    static constexpr int kContentMin = 5;
    static constexpr int kTipDelayMs = 3000;
    static constexpr int kSignInNoticeMs = 10000;
    inline static const QString kSearchPrompt = QStringLiteral("输入问题的关键字，如\"修改密码.\"");

    explicit CAskQuestionDlg(CQVMainServices* main = nullptr, QWidget* parent = nullptr);
    ~CAskQuestionDlg() override;

    // The modal dialog of command 1786 and of the welcome window.
    static int RunModal(CQVMainServices* main, QWidget* parent = nullptr);

    // What opens addresses (the desktop's browser), and what posts a
    // question (the forum); tests put their own in.
    void SetUrlOpener(std::function<int(const QString&)> opener) { m_openUrl = std::move(opener); }
    void SetPoster(std::function<QString(const QString& author, const QString& password, const QString& subject,
                                         const QString& message, const QString& system)>
                       poster)
    {
        m_post = std::move(poster);
    }
    // What shows the confirmation of a posted question: its result mark
    // (1: the ask dialog ends too).
    void SetDoneDialog(std::function<int(const QString& url)> done) { m_done = std::move(done); }

    void SwitchAskTab(int tab);
    void SubmitQuestion();
    void SearchAnswers();
    void OpenHotKeyword(CSkinBtn* keyword);
    // Opens the portal signed in with the account and says so for a while.
    void SignInPortal(const QString& account, const QString& password);

    [[nodiscard]] int CurrentTab() const { return m_tab; }
    [[nodiscard]] CMarluneSkinTab* Tabs() const { return m_tabs; }
    [[nodiscard]] CSkinEdit* TitleEdit() const { return m_title; }
    [[nodiscard]] QPlainTextEdit* ContentEdit() const { return m_content; }
    [[nodiscard]] CSkinBtn* SubmitButton() const { return m_submit; }
    [[nodiscard]] CSkinEdit* SearchEdit() const { return m_search; }
    [[nodiscard]] CSkinBtn* SearchButton() const { return m_searchBtn; }
    [[nodiscard]] QList<CSkinBtn*> HotKeywords() const { return m_hot; }
    [[nodiscard]] QComboBox* SystemCombo() const { return m_system; }
    [[nodiscard]] CSkinBtn* CloseButton() const { return m_close; }
    [[nodiscard]] CBalloonTip* Tip() const { return m_tip; }
    [[nodiscard]] QString TipText() const { return m_tipText; }
    // The controls of each tab.
    [[nodiscard]] QList<QWidget*> AskControls() const;
    [[nodiscard]] QList<QWidget*> SearchControls() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void Layout();
    void UpdateSubmit();
    void ShowTip(QWidget* at, const QString& text);
    void OpenWebPage(const QString& url);
    void SearchFor(const QString& keyword);
    // The rest of a submit once the checks passed; false when nothing was
    // posted or the post failed, with 提交 enabled again by the caller.
    void PostAndConfirm();

    CQVMainServices* m_main = nullptr;
    ServiceHosts m_hosts;
    std::function<int(const QString&)> m_openUrl;
    std::function<QString(const QString&, const QString&, const QString&, const QString&, const QString&)> m_post;
    std::function<int(const QString&)> m_done;
    int m_tab = 0;
    QString m_tipText;

    CMarluneSkinTab* m_tabs = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_contentLabel = nullptr;
    CSkinEdit* m_title = nullptr;
    QPlainTextEdit* m_content = nullptr;
    CSkinBtn* m_submit = nullptr;
    QLabel* m_systemLabel = nullptr;
    QComboBox* m_system = nullptr;
    CSkinEdit* m_search = nullptr;
    CSkinBtn* m_searchBtn = nullptr;
    QLabel* m_hotLabel = nullptr;
    QList<CSkinBtn*> m_hot;
    CSkinBtn* m_close = nullptr;
    CBalloonTip* m_tip = nullptr;
};
