/*
 * Builds three forms from document values and writes the entries back when Apply is called; until
 * then the caller's value is untouched. Small helpers make the repeated widgets and translate
 * between what is shown and what is stored: tenths of a millimetre to millimetres, stored words to
 * list labels, colours to text. An entry that cannot be read or a stored word that is not in a
 * list falls back to a fixed or earlier value instead of stopping the user. The overprint form
 * also holds the picture's bytes itself, as PNG, from loading to Apply.
 */
#include "NoteEditDialogs.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Both buttons only close the dialog with a result; the values are not written here, so the caller
// has to call Apply itself. The box belongs to the dialog through its parent.
QDialogButtonBox* Buttons(QDialog* dlg)
{
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    QObject::connect(box, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    return box;
}

// A length in 0.1 mm shown in millimetres.
QDoubleSpinBox* Length(const QString& name, int tenths, QWidget* parent, double min = -1000)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setDecimals(1);
    // The default minimum is negative because positions may lie off the paper and a line drawn to
    // the left or upwards has a negative width or height.
    box->setRange(min, 2000);
    box->setSuffix(QStringLiteral(" 毫米"));
    box->setValue(tenths / 10.0);
    return box;
}

// Reverses Length(). Rounding matters because decimals such as 12.3 have no exact binary form, and
// cutting off a product just under 123 would lose a tenth at each edit.
int Tenths(const QDoubleSpinBox* box) { return qRound(box->value() * 10); }

// Shows a label but keeps the stored word as the item's data, which Apply reads back. A word that
// is not in the list gives findData() -1, which qMax turns into index 0, the left alignment.
QComboBox* Alignment(const QString& name, const QString& value, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItem(QStringLiteral("靠左"), QStringLiteral("left"));
    box->addItem(QStringLiteral("居中"), QStringLiteral("center"));
    box->addItem(QStringLiteral("靠右"), QStringLiteral("right"));
    box->setCurrentIndex(qMax(0, box->findData(value)));
    return box;
}

// An invalid colour stands for none and is shown as an empty field, which ColourOf() turns back
// into an invalid colour.
QLineEdit* Colour(const QString& name, const QColor& c, QWidget* parent)
{
    auto* edit = new QLineEdit(c.isValid() ? c.name() : QString(), parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(QStringLiteral("#RRGGBB，空为无"));
    return edit;
}

// There are three outcomes: empty text gives an invalid colour (none), readable text gives that
// colour, and unreadable text gives the fallback, so a typing error keeps the earlier colour.
// Besides #RRGGBB, Qt also reads names such as "red".
QColor ColourOf(const QLineEdit* edit, const QColor& fallback)
{
    const QString text = edit->text().trimmed();
    if (text.isEmpty())
        return QColor();
    const QColor c = QColor::fromString(text);
    return c.isValid() ? c : fallback;
}

}  // namespace

NoteHeaderFooterDlg::NoteHeaderFooterDlg(const NdfHeaderFooter& value, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("页眉页脚"));
    auto* form = new QFormLayout(this);
    m_header = new QLineEdit(value.header, this);
    m_header->setObjectName(QStringLiteral("header"));
    m_headerAlign = Alignment(QStringLiteral("headerAlign"), value.headerAlign, this);
    m_footer = new QLineEdit(value.footer, this);
    m_footer->setObjectName(QStringLiteral("footer"));
    m_footerAlign = Alignment(QStringLiteral("footerAlign"), value.footerAlign, this);
    form->addRow(QStringLiteral("页眉："), m_header);
    form->addRow(QStringLiteral("页眉对齐："), m_headerAlign);
    form->addRow(QStringLiteral("页脚："), m_footer);
    form->addRow(QStringLiteral("页脚对齐："), m_footerAlign);
    // The tokens are only listed for the user; the lines are stored as typed, with the braces in
    // them.
    form->addRow(new QLabel(QStringLiteral("可用：{page} 页码，{pages} 总页数，{note} 单据序号，{date} 日期"), this));
    form->addRow(Buttons(this));
}

// Replaces all four values. The alignments come from the item data, not from the translated
// labels.
void NoteHeaderFooterDlg::Apply(NdfHeaderFooter& value) const
{
    value.header = m_header->text();
    value.headerAlign = m_headerAlign->currentData().toString();
    value.footer = m_footer->text();
    value.footerAlign = m_footerAlign->currentData().toString();
}

NoteObjectDlg::NoteObjectDlg(const NdfObject& value, const QList<NoteKeyWord>& fields, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("对象属性"));
    auto* form = new QFormLayout(this);
    m_x = Length(QStringLiteral("x"), value.geometry.x(), this);
    m_y = Length(QStringLiteral("y"), value.geometry.y(), this);
    m_w = Length(QStringLiteral("width"), value.geometry.width(), this);
    m_h = Length(QStringLiteral("height"), value.geometry.height(), this);
    form->addRow(QStringLiteral("左："), m_x);
    form->addRow(QStringLiteral("上："), m_y);
    form->addRow(QStringLiteral("宽："), m_w);
    form->addRow(QStringLiteral("高："), m_h);
    // Only these two types get a row of their own; for the others m_text and m_field stay null,
    // which is how Apply() knows what to leave alone.
    if (value.type == Ndf::ObjectType::FixedText) {
        m_text = new QLineEdit(value.text, this);
        m_text->setObjectName(QStringLiteral("text"));
        form->addRow(QStringLiteral("文本："), m_text);
    } else if (value.type == Ndf::ObjectType::FieldText) {
        m_field = new QComboBox(this);
        m_field->setObjectName(QStringLiteral("field"));
        m_field->setEditable(false);
        // Fields of the list entries are left out, so a single object can only be bound to a field
        // outside the list.
        for (const NoteKeyWord& w : fields)
            if (!w.inEntry)
                m_field->addItem(w.name);
        // A field the host does not offer is added to the list, even an empty one. Without this
        // the box would stand on its first item and pressing OK would silently bind the object to
        // another field.
        if (m_field->findText(value.field) < 0)
            m_field->addItem(value.field);
        m_field->setCurrentText(value.field);
        form->addRow(QStringLiteral("字段："), m_field);
    }
    m_font = new QFontComboBox(this);
    m_font->setObjectName(QStringLiteral("font"));
    m_font->setCurrentFont(QFont(value.font));
    m_size = new QDoubleSpinBox(this);
    m_size->setObjectName(QStringLiteral("fontSize"));
    m_size->setDecimals(1);
    m_size->setRange(4, 72);
    // The size is stored in tenths, so 105 is shown as 10.5; Apply multiplies by ten again.
    m_size->setValue(value.fontSize / 10.0);
    m_bold = new QCheckBox(QStringLiteral("粗体"), this);
    m_bold->setObjectName(QStringLiteral("bold"));
    m_bold->setChecked(value.bold);
    m_textColor = Colour(QStringLiteral("textColor"), value.textColor, this);
    m_lineColor = Colour(QStringLiteral("lineColor"), value.lineColor, this);
    m_fillColor = Colour(QStringLiteral("fillColor"), value.fillColor, this);
    m_align = Alignment(QStringLiteral("align"), value.align, this);
    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("format"));
    m_format->addItem(QStringLiteral("常规"), QString());
    m_format->addItem(QStringLiteral("金额"), QStringLiteral("money"));
    // A format that is not listed falls back to the first item, whose stored word is empty.
    m_format->setCurrentIndex(qMax(0, m_format->findData(value.format)));
    m_printVisible = new QCheckBox(QStringLiteral("打印"), this);
    m_printVisible->setObjectName(QStringLiteral("printVisible"));
    m_printVisible->setChecked(value.printVisible);
    m_pages = new QComboBox(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    // The page set travels as an int in the item data, so that findData() can compare it and
    // Apply() can cast it back.
    m_pages->addItem(QStringLiteral("每页"), int(Ndf::PageSet::All));
    m_pages->addItem(QStringLiteral("首页"), int(Ndf::PageSet::First));
    m_pages->addItem(QStringLiteral("末页"), int(Ndf::PageSet::Last));
    m_pages->setCurrentIndex(qMax(0, m_pages->findData(int(value.pages))));
    form->addRow(QStringLiteral("字体："), m_font);
    form->addRow(QStringLiteral("字号："), m_size);
    form->addRow(QString(), m_bold);
    form->addRow(QStringLiteral("文字颜色："), m_textColor);
    form->addRow(QStringLiteral("线条颜色："), m_lineColor);
    form->addRow(QStringLiteral("填充颜色："), m_fillColor);
    form->addRow(QStringLiteral("对齐："), m_align);
    form->addRow(QStringLiteral("格式："), m_format);
    form->addRow(QString(), m_printVisible);
    form->addRow(QStringLiteral("打印页："), m_pages);
    form->addRow(Buttons(this));
}

// Changes the object passed in instead of building a new one, so its type and whatever the form
// has no row for stay as they are. The colours it already holds serve as fallbacks, so it should
// be the object the dialog was opened with.
void NoteObjectDlg::Apply(NdfObject& value) const
{
    value.geometry = QRect(Tenths(m_x), Tenths(m_y), Tenths(m_w), Tenths(m_h));
    if (m_text)
        value.text = m_text->text();
    if (m_field)
        value.field = m_field->currentText();
    value.font = m_font->currentFont().family();
    value.fontSize = qRound(m_size->value() * 10);
    value.bold = m_bold->isChecked();
    value.textColor = ColourOf(m_textColor, value.textColor);
    // Text and line colour may not end up as none: an emptied field gives an invalid colour, which
    // becomes black here. The fill below has no such step, so emptying its field removes the fill.
    if (!value.textColor.isValid())
        value.textColor = Qt::black;
    value.lineColor = ColourOf(m_lineColor, value.lineColor);
    if (!value.lineColor.isValid())
        value.lineColor = Qt::black;
    value.fillColor = ColourOf(m_fillColor, value.fillColor);
    value.align = m_align->currentData().toString();
    value.format = m_format->currentData().toString();
    value.printVisible = m_printVisible->isChecked();
    value.pages = Ndf::PageSet(m_pages->currentData().toInt());
}

NoteOverprintDlg::NoteOverprintDlg(const std::optional<NdfOverprint>& value, const NdfPage& page, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("套打设置"));
    // Without an earlier overprint the boxes start at the page's corner with its full printed
    // size.
    const QRect at = value ? value->geometry : QRect(0, 0, page.printedWidth(), page.printedHeight());
    if (value)
        m_png = value->png;
    auto* form = new QFormLayout(this);
    auto* load = new QPushButton(QStringLiteral("载入扫描底图…"), this);
    load->setObjectName(QStringLiteral("load"));
    m_state = new QLabel(m_png.isEmpty() ? QStringLiteral("未载入底图") : QStringLiteral("已载入底图"), this);
    m_x = Length(QStringLiteral("x"), at.x(), this);
    m_y = Length(QStringLiteral("y"), at.y(), this);
    // The minimum of 1 mm keeps the picture from getting an empty or negative size.
    m_w = Length(QStringLiteral("width"), at.width(), this, 1);
    m_h = Length(QStringLiteral("height"), at.height(), this, 1);
    form->addRow(load, m_state);
    form->addRow(QStringLiteral("左："), m_x);
    form->addRow(QStringLiteral("上："), m_y);
    form->addRow(QStringLiteral("宽："), m_w);
    form->addRow(QStringLiteral("高："), m_h);
    form->addRow(new QLabel(QStringLiteral("底图只在编辑时显示，不会打印。"), this));
    auto* clear = new QPushButton(QStringLiteral("去掉底图"), this);
    form->addRow(clear);
    form->addRow(Buttons(this));
    connect(load, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("请选择图片"), QString(),
                                                          QStringLiteral("图形文件(*.bmp *.png *.jpg *.jpeg)"));
        if (!path.isEmpty())
            LoadPicture(path);
    });
    // Drops only the bytes; the place and size stay in the boxes for a picture loaded next. The
    // document's overprint goes when Apply() finds the bytes empty.
    connect(clear, &QPushButton::clicked, this, [this] {
        m_png.clear();
        m_state->setText(QStringLiteral("未载入底图"));
    });
}

bool NoteOverprintDlg::LoadPicture(const QString& path)
{
    QImageReader reader(path);
    // Asks for the size before decoding, so a large picture can be scaled while it is read. With a
    // limit of 4096, 8192 x 2048 becomes 4096 x 1024. If the format cannot tell its size, the
    // picture is read unscaled.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > Ndf::kMaxPicturePixels || size.height() > Ndf::kMaxPicturePixels))
        reader.setScaledSize(size.scaled(Ndf::kMaxPicturePixels, Ndf::kMaxPicturePixels, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull()) {
        m_state->setText(QStringLiteral("图片无法读取：%1").arg(reader.errorString()));
        return false;
    }
    // Cleared only after the picture has been decoded, so a failed load keeps the earlier one.
    m_png.clear();
    QBuffer buffer(&m_png);
    buffer.open(QIODevice::WriteOnly);
    // Whatever format the file had, the bytes kept in m_png are PNG.
    image.save(&buffer, "PNG");
    m_state->setText(QStringLiteral("已载入底图"));
    return true;
}

void NoteOverprintDlg::Apply(std::optional<NdfOverprint>& value) const
{
    if (m_png.isEmpty()) {
        value.reset();
        return;
    }
    // Starts from the existing overprint, if there is one, so that only the picture and the
    // geometry are replaced.
    NdfOverprint o = value.value_or(NdfOverprint());
    o.png = m_png;
    o.geometry = QRect(Tenths(m_x), Tenths(m_y), Tenths(m_w), Tenths(m_h));
    value = o;
}
