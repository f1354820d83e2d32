// The waybill form on a real printdata.db: the checks in order, saving new
// and stored bills, the area boxes, the saved persons' pop-up and the keys.
#include "WaybillFixture.h"

#include <CBalloonTip.h>
#include <CProjectPickerDlg.h>
#include <CSkinEdit.h>
#include <CWaybillEditDlg.h>
#include <WaybillFields.h>
#include <WaybillMsgBox.h>
#include <WaybillRowReader.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTest>

#include <memory>

namespace {

using E = CWaybillEditDlg;

// Drives the real form through its controls and then compares the database, the recorded message
// boxes and the form itself. One form is held at a time.
class WaybillEdit : public WaybillFixture {
protected:
    // The id "0" opens the form for a new bill; any other id loads that stored bill for editing.
    E& Open(const QString& id = QStringLiteral("0"))
    {
        dlg = std::make_unique<E>();
        dlg->Prepare(id, id == QLatin1String("0") ? QStringLiteral("快递单打印－新增") : QStringLiteral("快递单打印－修改"));
        dlg->show();
        // Focus and screen positions are only dependable once the window is exposed, and several
        // tests compare both.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        return *dlg;
    }
    void Fill(const WaybillRecord& r)
    {
        const std::pair<int, QString> texts[] = {
            {E::SellerName, r.SellerName},       {E::SellerPhone, r.SellerPhone},   {E::SellerMobile, r.SellerMobile},
            {E::SellerCompany, r.SellerCompany}, {E::SellerPostCode, r.SellerPostCode}, {E::SellerAddr, r.SellerAddr},
            {E::BuyerName, r.BuyerName},         {E::BuyerPhone, r.BuyerPhone},     {E::BuyerMobile, r.BuyerMobile},
            {E::BuyerCompany, r.BuyerCompany},   {E::BuyerPostCode, r.BuyerPostCode}, {E::BuyerAddr, r.BuyerAddr},
            {E::ExpressId, r.ExpressID},
        };
        for (const auto& [id, value] : texts)
            dlg->Edit(id)->setText(value);
        // The order matters: picking a state refills its cities, and picking a city refills its
        // districts. A district chosen first would be lost again.
        Choose(E::FromState, r.FromState);
        Choose(E::FromCity, r.FromCity);
        Choose(E::FromDistrict, r.FromDistrict);
        Choose(E::ToState, r.ToState);
        Choose(E::ToCity, r.ToCity);
        Choose(E::ToDistrict, r.ToDistrict);
        Choose(E::Courier, r.GdsCompany);
    }
    // As the user picks an entry: the boxes below follow. An empty name
    // leaves the box without selection.
    void Choose(int id, const QString& name)
    {
        QComboBox* box = dlg->Box(id);
        // An exact search that gives -1 when the name is not listed, and setting -1 clears the
        // selection.
        const int index = box->findText(name);
        box->setCurrentIndex(index);
        // Qt sends activated only when a user picks an entry, not when code sets the index, so it
        // is sent by hand to make the lower boxes follow.
        if (index >= 0)
            emit box->activated(index);
    }
    QStringList Shown() const
    {
        QStringList texts;
        for (const MsgBoxRequest& r : boxes.shown)
            texts << r.text;
        return texts;
    }

    std::unique_ptr<E> dlg;
};

TEST_F(WaybillEdit, TheChecksRunInOrderWithTheTipAtTheField)
{
    // Each case spoils one valid bill through change. With a null tip the bill is expected to be
    // saved, and field is not looked at.
    struct Case {
        const char* name;
        std::function<void(WaybillRecord&)> change;
        const char* tip;  // nullptr: saved
        int field;
    };
    // A telephone or a mobile number is enough, but not neither. A district is required only where
    // the city has some. Text made of spaces counts as empty. With the sender's post code and the
    // receiver's address both missing, the tip names the post code, as the sender is checked
    // first.
    const Case cases[] = {
        {"telephone without mobile", [](WaybillRecord& r) { r.SellerPhone = QStringLiteral("0755-1"), r.SellerMobile.clear(); },
         nullptr, 0},
        {"neither telephone nor mobile", [](WaybillRecord& r) { r.SellerPhone.clear(), r.SellerMobile.clear(); },
         "请填写发货人手机号码！", E::SellerMobile},
        {"东莞市 has no district", [](WaybillRecord& r) { r.FromCity = QStringLiteral("东莞市"), r.FromDistrict.clear(); },
         nullptr, 0},
        {"深圳市 needs one", [](WaybillRecord& r) { r.FromDistrict.clear(); }, "请选择您所在的区！", E::FromDistrict},
        {"name of spaces", [](WaybillRecord& r) { r.SellerName = QStringLiteral("   "); }, "请填写发货人名称！",
         E::SellerName},
        {"no receiver", [](WaybillRecord& r) { r.BuyerName.clear(); }, "请填写收货人名称！", E::BuyerName},
        {"first failure wins", [](WaybillRecord& r) { r.SellerPostCode.clear(), r.BuyerAddr.clear(); },
         "请填写发货人邮政编码！", E::SellerPostCode},
        {"no courier", [](WaybillRecord& r) { r.GdsCompany.clear(); }, "请选择物流公司名称！", E::Courier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        // Cases that save leave their bill in the same database, so the count is compared with the
        // one just before the click and not with a fixed number.
        const int before = scalar(QStringLiteral("SELECT COUNT(*) FROM ExpressBill;"));
        E& d = Open();
        WaybillRecord r = Bill(QStringLiteral("EMS"), 1);
        c.change(r);
        Fill(r);
        QTest::mouseClick(d.Control(E::SaveButton), Qt::LeftButton);
        const int after = scalar(QStringLiteral("SELECT COUNT(*) FROM ExpressBill;"));
        if (!c.tip) {
            EXPECT_EQ(Shown(), QStringList{QStringLiteral("保存成功！")}) << d.Tip().Text().toStdString();
            EXPECT_EQ(after, before + 1);
            continue;
        }
        // A failed check speaks through the tip alone: no message box appears and no row is
        // written.
        EXPECT_TRUE(boxes.shown.isEmpty());
        EXPECT_EQ(after, before);
        ASSERT_TRUE(d.Tip().IsShown());
        EXPECT_EQ(d.Tip().Text(), QString::fromUtf8(c.tip));
        QWidget* field = d.Control(c.field);
        // The tip points into the field, 10 pixels from its left edge and 10 above its bottom, in
        // screen coordinates.
        EXPECT_EQ(d.Tip().TipPoint(), field->mapToGlobal(QPoint(10, field->height() - 10)));
        EXPECT_EQ(d.focusWidget(), field);
    }
}

TEST_F(WaybillEdit, ANewBillIsSavedAndTheFormKeepsWhatTheNextBillShares)
{
    E& d = Open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("快递单打印－新增"));
    const WaybillRecord r = Bill(QStringLiteral("圆通速递"), 7);
    Fill(r);
    // Set after Fill, which writes the record's own ExpressID into this edit.
    d.Edit(E::ExpressId)->setText(QStringLiteral("EX123"));
    QTest::mouseClick(d.Control(E::SaveButton), Qt::LeftButton);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("保存成功！")});
    EXPECT_EQ(boxes.shown.value(0).iconStyle, 96) << "the information icon";
    EXPECT_TRUE(d.isVisible()) << "ready for the next bill";
    EXPECT_EQ(text(QStringLiteral("SELECT BuyerName || '|' || ToDistrict || '|' || GdsCompany || '|' || ExpressID "
                                  "FROM ExpressBill;")),
              QStringLiteral("收件人7|朝阳区|圆通速递|EX123"));
    // One save also stores the two persons, the sender and the receiver, as a row each.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ExpressUser;")), 2);
    // What belongs to one person or one parcel is cleared after the save. Telephones, companies,
    // post codes, areas and courier stay for the next bill, as checked below.
    for (const int id : {E::SellerName, E::SellerMobile, E::SellerAddr, E::BuyerName, E::BuyerMobile, E::BuyerAddr,
                         E::ExpressId})
        EXPECT_TRUE(d.Edit(id)->text().isEmpty()) << id;
    const std::pair<int, QString> kept[] = {
        {E::SellerPhone, r.SellerPhone},     {E::BuyerPhone, r.BuyerPhone},       {E::SellerCompany, r.SellerCompany},
        {E::BuyerCompany, r.BuyerCompany},   {E::SellerPostCode, r.SellerPostCode}, {E::BuyerPostCode, r.BuyerPostCode},
    };
    for (const auto& [id, value] : kept)
        EXPECT_EQ(d.Edit(id)->text(), value) << id;
    EXPECT_EQ(d.Box(E::FromDistrict)->currentText(), QStringLiteral("南山区"));
    EXPECT_EQ(d.Box(E::ToCity)->currentText(), QStringLiteral("北京市"));
    EXPECT_EQ(d.Box(E::Courier)->currentText(), QStringLiteral("圆通速递"));
}

TEST_F(WaybillEdit, EditingAnImportedBillKeepsDateSignatureAndNote)
{
    // The areas and the courier come in short forms such as 深圳 and 顺丰, which the form has to match
    // to its full entries. The sender has a telephone and no mobile, which still passes the checks
    // on saving.
    ASSERT_EQ(store().ParseJsonData2DB(QStringLiteral(
                  R"({"Jsondata":{"Items":[{"SellerName":"甲","SellerPhone":"0755-1","FromState":"广东",)"
                  R"("FromCity":"深圳","FromDistrict":"福田","SellerAddr":"一路","SellerPostCode":"518000",)"
                  R"("SellerSign":"甲签","BuyerName":"乙","BuyerMobile":"13900000000","ToState":"北京",)"
                  R"("ToCity":"北京市","ToDistrict":"海淀区","BuyerAddr":"二路","BuyerPostCode":"100000",)"
                  R"("GdsCompany":"顺丰","Note":"易碎","DeliverDate":"2024-03-15"}]}})")),
              0);
    // The import does not hand back an id, so the highest one is taken, that of the bill just
    // added.
    const QString id = text(QStringLiteral("SELECT MAX(ID) FROM ExpressBill;"));
    E& d = Open(id);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("快递单打印－修改"));
    // Names are found by the entry that begins with them.
    EXPECT_EQ(d.Box(E::FromState)->currentText(), QStringLiteral("广东省"));
    EXPECT_EQ(d.Box(E::FromCity)->currentText(), QStringLiteral("深圳市"));
    EXPECT_EQ(d.Box(E::FromDistrict)->currentText(), QStringLiteral("福田区"));
    EXPECT_EQ(d.Box(E::Courier)->currentText(), QStringLiteral("顺丰速运"));
    EXPECT_EQ(d.Box(E::ToDistrict)->currentText(), QStringLiteral("朝阳区")) << "an unknown name leaves the first";
    EXPECT_EQ(d.Edit(E::BuyerMobile)->text(), QStringLiteral("13900000000"));
    d.Edit(E::BuyerPhone)->setText(QStringLiteral("010-2"));
    QTest::mouseClick(d.Control(E::SaveButton), Qt::LeftButton);
    // A stored bill closes the form with Accepted and shows no message, unlike a new bill, which
    // reports success and leaves the form open.
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.shown.isEmpty());
    // The date, signature and note are not on the form and must survive the update. The matched
    // entries are written back in full, so 福田 is now 福田区.
    EXPECT_EQ(text(QStringLiteral("SELECT DeliverDate || '|' || SellerSign || '|' || Note || '|' || BuyerPhone || '|' "
                                  "|| FromDistrict || '|' || GdsCompany FROM ExpressBill WHERE ID = ?;"),
                   {id}),
              QStringLiteral("2024-03-15|甲签|易碎|010-2|福田区|顺丰速运"));
    // The district that was not in the list is replaced for good: the save stores the first entry,
    // which the box was showing.
    EXPECT_EQ(text(QStringLiteral("SELECT ToDistrict FROM ExpressBill WHERE ID = ?;"), {id}), QStringLiteral("朝阳区"));
}

TEST_F(WaybillEdit, EveryFieldIsShownOrKeptAndASaveKeepsThemAll)
{
    WaybillRecord r = Bill(QStringLiteral("EMS"), 1);
    // The signature, note and date are given values so that a save which drops one of them shows
    // up in the comparison at the end.
    r.SellerSign = QStringLiteral("寄件人签名");
    r.Note = QStringLiteral("易碎");
    r.DeliverDate = QStringLiteral("2024-03-15");
    r.ExpressID = QStringLiteral("EX1");
    const QString id = AddBill(r);
    E& d = Open(id);
    for (const WaybillFields::Field& f : WaybillFields::kFields) {
        // A control number of 0 means the field is not on the form. This has to agree with the
        // field table, so a field added to one side alone fails here.
        const int control = E::FieldControl(f.member);
        EXPECT_EQ(control != 0, f.form == WaybillFields::OnForm::Shown) << f.column;
        if (control != 0) {
            EXPECT_TRUE(d.Edit(control) || d.Box(control)) << f.column;
        }
    }
    QTest::mouseClick(d.Control(E::SaveButton), Qt::LeftButton);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    CppSQLite3Query q = store().GetExpressBillByID(id);
    ASSERT_FALSE(q.eof());
    const WaybillRecord saved = WaybillRowReader(q).Record(q);
    // Compares the stored record with the original through the member pointers of the table, so a
    // new field is covered without another line here.
    for (const WaybillFields::Field& f : WaybillFields::kFields)
        EXPECT_EQ(saved.*(f.member), r.*(f.member)) << f.column;
}

TEST_F(WaybillEdit, AFailedWriteOfAStoredBillKeepsTheForm)
{
    const QString id = AddBill(Bill(QStringLiteral("EMS"), 1));
    // The trigger makes SQLite abort any update of a bill. It is created after the bill was added,
    // and reading is not affected, so the form still opens normally.
    store().Db().execDML(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON ExpressBill BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    E& d = Open(id);
    d.Edit(E::BuyerName)->setText(QStringLiteral("新收件人"));
    QTest::mouseClick(d.Control(E::SaveButton), Qt::LeftButton);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("保存失败！")});
    // The form stays open with the typed name while the row keeps the old one, so the user can try
    // again without losing input.
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Edit(E::BuyerName)->text(), QStringLiteral("新收件人"));
    EXPECT_EQ(text(QStringLiteral("SELECT BuyerName FROM ExpressBill WHERE ID = ?;"), {id}), QStringLiteral("收件人1"));
}

TEST_F(WaybillEdit, ATypedNameListsTheSavedReceiversAndAPickFillsTheirAddress)
{
    // Two of the three names begin with 李, so typing that character must leave 王明 out. The bills
    // all share one sender, which counts further down.
    for (const char* name : {"李小明", "王明", "李大明"}) {
        WaybillRecord r = Bill(QStringLiteral("EMS"), 1);
        r.BuyerName = QString::fromUtf8(name);
        r.BuyerMobile = QStringLiteral("mobile-") + r.BuyerName;
        r.BuyerAddr = QStringLiteral("addr-") + r.BuyerName;
        r.BuyerPostCode = QStringLiteral("518000");
        r.ToState = QStringLiteral("广东省");
        r.ToCity = QStringLiteral("深圳市");
        r.ToDistrict = QStringLiteral("福田区");
        AddBill(r);
    }
    E& d = Open();
    d.Edit(E::BuyerPhone)->setText(QStringLiteral("我的电话"));
    d.Edit(E::BuyerCompany)->setText(QStringLiteral("我的公司"));
    d.Edit(E::BuyerName)->setFocus();
    // Sends the character as the event's text with no real key code, because a Chinese character
    // has no key of its own.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("李"));
    QApplication::sendEvent(d.Edit(E::BuyerName), &typed);
    ASSERT_TRUE(d.Picker());
    ASSERT_TRUE(d.Picker()->isVisible());
    ASSERT_EQ(d.Picker()->RowCount(), 2);
    // Column 1 holds the name, and the matches stand in the order in which they were saved.
    EXPECT_EQ(d.Picker()->CellText(0, 1), QStringLiteral("李小明"));
    EXPECT_EQ(d.Picker()->CellText(1, 1), QStringLiteral("李大明"));
    // The pop-up must not take the focus, or the user could not go on typing to narrow the list.
    EXPECT_EQ(d.focusWidget(), d.Edit(E::BuyerName));

    // Down and Enter in the edit pick the second name; the typing goes on
    // in the next field, past the drop arrow.
    QTest::keyClick(d.Edit(E::BuyerName), Qt::Key_Down);
    QTest::keyClick(d.Edit(E::BuyerName), Qt::Key_Return);
    EXPECT_FALSE(d.Picker()->isVisible());
    EXPECT_EQ(d.Edit(E::BuyerName)->text(), QStringLiteral("李大明"));
    EXPECT_EQ(d.focusWidget(), d.Edit(E::BuyerPhone));
    EXPECT_EQ(d.Edit(E::BuyerMobile)->text(), QStringLiteral("mobile-李大明"));
    EXPECT_EQ(d.Edit(E::BuyerAddr)->text(), QStringLiteral("addr-李大明"));
    EXPECT_EQ(d.Edit(E::BuyerPostCode)->text(), QStringLiteral("518000"));
    EXPECT_EQ(d.Box(E::ToState)->currentText(), QStringLiteral("广东省"));
    EXPECT_EQ(d.Box(E::ToCity)->currentText(), QStringLiteral("深圳市"));
    EXPECT_EQ(d.Box(E::ToDistrict)->currentText(), QStringLiteral("福田区"));
    // Picking a person fills in mobile, address, post code and area, but leaves the telephone and
    // company that the user has typed.
    EXPECT_EQ(d.Edit(E::BuyerPhone)->text(), QStringLiteral("我的电话"));
    EXPECT_EQ(d.Edit(E::BuyerCompany)->text(), QStringLiteral("我的公司"));
    EXPECT_TRUE(boxes.shown.isEmpty());

    // The drop-down button lists every saved sender.
    QTest::mouseClick(d.Control(E::SellerDrop), Qt::LeftButton);
    ASSERT_TRUE(d.Picker()->isVisible());
    // Three bills were saved with the same sender, yet the list shows that person once.
    EXPECT_EQ(d.Picker()->RowCount(), 1);
    EXPECT_EQ(d.Picker()->CellText(0, 1), QStringLiteral("寄件人1"));
    EXPECT_EQ(d.focusWidget(), d.Edit(E::SellerName));
}

TEST_F(WaybillEdit, AreasCascadeAndTheUpdateRefillsThem)
{
    E& d = Open();
    EXPECT_EQ(d.Box(E::FromState)->currentText(), QStringLiteral("广东省"));
    EXPECT_EQ(d.Box(E::FromCity)->currentText(), QStringLiteral("深圳市"));
    EXPECT_EQ(d.Box(E::FromDistrict)->count(), 2);
    // Picking the city empties the district box, which held two entries for 深圳市 before.
    Choose(E::FromCity, QStringLiteral("东莞市"));
    EXPECT_EQ(d.Box(E::FromDistrict)->count(), 0) << "a city without districts lists none";
    // Only the state is picked; the city and district move to the first entries below it by
    // themselves.
    Choose(E::ToState, QStringLiteral("北京"));
    EXPECT_EQ(d.Box(E::ToCity)->currentText(), QStringLiteral("北京市"));
    EXPECT_EQ(d.Box(E::ToDistrict)->currentText(), QStringLiteral("朝阳区"));

    // The second row's last value is the first row's id, which puts the city 上海市 below the state
    // of the same name.
    WriteAreas({{"4", "上海市", "1"}, {"40", "上海市", "4"}});
    QTest::mouseClick(d.Control(E::UpdateAreaButton), Qt::LeftButton);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("成功更新地址数据，如需更改地址，请重新选择下拉框选项!")});
    EXPECT_GE(d.Box(E::FromState)->findText(QStringLiteral("上海市")), 0);
    // The refill drops the earlier choice of 北京 and returns to the first state, which is why the
    // message asks the user to choose again.
    EXPECT_EQ(d.Box(E::ToState)->currentText(), QStringLiteral("广东省")) << "the boxes start again";
}

TEST_F(WaybillEdit, EnterRunsOnlyTheFocusedButtonAndEscapeIsSwallowed)
{
    E& d = Open();
    Fill(Bill(QStringLiteral("EMS"), 1));
    // A plain QDialog would press its default button on Enter and close on Escape. Here neither
    // key may save or close while an edit has the focus, although the form is filled in and ready
    // to save.
    QTest::keyClick(d.Edit(E::BuyerAddr), Qt::Key_Return);
    QTest::keyClick(d.Edit(E::BuyerAddr), Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ExpressBill;")), 0);
    d.Control(E::SaveButton)->setFocus();
    QTest::keyClick(d.Control(E::SaveButton), Qt::Key_Return);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("保存成功！")});
    d.Control(E::CloseButton)->setFocus();
    QTest::keyClick(d.Control(E::CloseButton), Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    // The earlier save does not count as acceptance: leaving the form for new bills through its
    // close button gives Rejected.
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

}  // namespace

namespace {

TEST_F(WaybillEdit, ThisProgramsWarningsKeepTheWarningPicture)
{
    // Style 64 must arrive as the warning icon, while 96 passes through unchanged, so a failed
    // save and a successful one can be told apart by their picture.
    ShowMsgBox(QStringLiteral("保存失败！"), 64, 0);
    ShowMsgBox(QStringLiteral("保存成功！"), 96, 0);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].iconStyle, MsgBox::IconWarning);
    EXPECT_EQ(boxes.shown[1].iconStyle, 96);
}

}  // namespace
