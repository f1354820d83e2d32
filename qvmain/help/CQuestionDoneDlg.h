#pragma once
#include <CCaptionlessDlg.h>

#include <functional>

class CSkinBtn;
class CSkinLabel;

// The thanks after a posted question, with the address of its forum topic:
// "确 定" or the address end the asking (result mark 1), "继续提问" goes
// back to the question.
class CQuestionDoneDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 200;

    explicit CQuestionDoneDlg(QWidget* parent = nullptr);
    ~CQuestionDoneDlg() override;

    void SetAddress(const QString& url);
    void SetUrlOpener(std::function<int(const QString&)> opener) { m_openUrl = std::move(opener); }
    [[nodiscard]] int ResultMark() const { return m_mark; }
    [[nodiscard]] QString Address() const { return m_url; }

    [[nodiscard]] CSkinBtn* OkButton() const { return m_ok; }
    [[nodiscard]] CSkinBtn* ContinueButton() const { return m_continue; }
    [[nodiscard]] CSkinBtn* AddressLink() const { return m_link; }
    [[nodiscard]] CSkinBtn* CloseButton() const { return m_close; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OpenAddress();

    QString m_url;
    int m_mark = 0;
    std::function<int(const QString&)> m_openUrl;
    CSkinBtn* m_ok = nullptr;
    CSkinBtn* m_continue = nullptr;
    CSkinBtn* m_link = nullptr;
    CSkinBtn* m_close = nullptr;
};
