// When each control's events run: the forms' handlers depend on these moments.
#include "platform/core/exceptions.h"
#include "probe_form.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"
#include "ui_probe_form.h"

#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One scenario: an action on a freshly shown form and the exact list of handler entries it must
// log, empty when no handler may fire.
struct TimingCase {
    const char* name;
    std::function<void(ProbeForm&)> act;
    QStringList expected;
};

// Item views take mouse input on their viewport, so the click goes there at the centre of the
// row's rectangle.
void clickListRow(ListBox* list, int row)
{
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

const TimingCase kCases[] = {
    { "check box clicked by the user",
        [](ProbeForm& f) {
            // The click lands 6 pixels from the left edge, half-way down the check box.
            QTest::mouseClick(
                f.ui()->ActiveCb, Qt::LeftButton, {}, QPoint(6, f.ui()->ActiveCb->height() / 2));
        },
        { "CheckBox.OnClick" } },
    { "check box checked by code", [](ProbeForm& f) { f.ui()->ActiveCb->setChecked(true); },
        { "CheckBox.OnClick" } },
    { "check box set by code to the state it has",
        [](ProbeForm& f) { f.ui()->ActiveCb->setChecked(false); }, {} },
    { "check box checked then unchecked by code",
        [](ProbeForm& f) {
            f.ui()->ActiveCb->setChecked(true);
            f.ui()->ActiveCb->setChecked(false);
        },
        { "CheckBox.OnClick", "CheckBox.OnClick" } },
    { "radio button checked by code: only the one that became checked",
        [](ProbeForm& f) { f.ui()->SecondRb->setChecked(true); }, { "SecondRb.OnClick" } },
    { "combo box index set by code", [](ProbeForm& f) { f.ui()->KindCombo->setCurrentIndex(2); },
        {} },
    { "combo box item chosen by the user with the keyboard",
        [](ProbeForm& f) { QTest::keyClick(f.ui()->KindCombo, Qt::Key_Down); },
        { "ComboBox.OnChange", "ComboBox.OnClick" } },
    { "list box row set by code", [](ProbeForm& f) { f.ui()->ItemsList->setCurrentRow(1); }, {} },
    { "list box item clicked by the user", [](ProbeForm& f) { clickListRow(f.ui()->ItemsList, 2); },
        { "ListBox.OnClick" } },
    { "list box moved by the user with the keyboard",
        [](ProbeForm& f) {
            f.ui()->ItemsList->setCurrentRow(0);
            QTest::keyClick(f.ui()->ItemsList, Qt::Key_Down);
        },
        { "ListBox.OnClick" } },
    { "list box right-clicked: nothing chosen, the highlight stays",
        [](ProbeForm& f) {
            f.ui()->ItemsList->setCurrentRow(0);
            const QRect row = f.ui()->ItemsList->visualItemRect(f.ui()->ItemsList->item(2));
            QTest::mouseClick(f.ui()->ItemsList->viewport(), Qt::RightButton, {}, row.center());
            // Logs an entry if the right-click moved the current row or dropped the selection, so
            // the empty expected list catches either.
            if (f.ui()->ItemsList->currentRow() != 0 || !f.ui()->ItemsList->item(0)->isSelected())
                f.log << "highlight moved";
        },
        {} },
    { "list box pressed on an item and released below the items",
        [](ProbeForm& f) {
            ListBox* list = f.ui()->ItemsList;
            list->setCurrentRow(0);
            const QRect row = list->visualItemRect(list->item(1));
            // 10 pixels below the bottom of the last row, where there is no item.
            const QPoint below(row.center().x(),
                list->visualItemRect(list->item(2)).bottom() + 10);
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, row.center());
            QTest::mouseMove(list->viewport(), below);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, below);
        },
        { "ListBox.OnClick" } },
    { "list box: Ctrl with the space bar keeps the current item highlighted",
        [](ProbeForm& f) {
            ListBox* list = f.ui()->ItemsList;
            list->setCurrentRow(1);
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
            // Logs an entry unless row 1 is still the only selected item, so the empty expected
            // list also checks that Ctrl with space did not clear it.
            if (list->selectedItems() != QList<QListWidgetItem*>{ list->item(1) })
                f.log << "highlight cleared";
        },
        {} },
    { "edit text set by code", [](ProbeForm& f) { f.ui()->NameEd->setText("Doe"); },
        { "Edit.OnChange:Doe" } },
    { "edit typed into: every key", [](ProbeForm& f) { QTest::keyClicks(f.ui()->NameEd, "ab"); },
        { "Edit.OnChange:a", "Edit.OnChange:ab" } },
    { "up-down position set by code", [](ProbeForm& f) { f.ui()->CountUpDown->setPosition(7); },
        {} },
    { "up-down clicked by the user: changing sees the old value and is told the new one",
        [](ProbeForm& f) { QTest::mouseClick(f.ui()->CountUpDown->upButton(), Qt::LeftButton); },
        { "UpDown.OnChanging:5->6" } },
    { "up-down clicked down",
        [](ProbeForm& f) { QTest::mouseClick(f.ui()->CountUpDown->downButton(), Qt::LeftButton); },
        { "UpDown.OnChanging:5->4" } },
    { "up-down clicked past its maximum",
        [](ProbeForm& f) {
            f.ui()->CountUpDown->setPosition(10);
            QTest::mouseClick(f.ui()->CountUpDown->upButton(), Qt::LeftButton);
        },
        {} },
    { "spinner arrows clicked",
        [](ProbeForm& f) {
            QTest::mouseClick(f.ui()->StepSpin->upButton(), Qt::LeftButton);
            QTest::mouseClick(f.ui()->StepSpin->downButton(), Qt::LeftButton);
        },
        { "Spinner.OnClick:Up", "Spinner.OnClick:Down" } },
    { "Enter in an edit clicks the default button and closes with its result",
        [](ProbeForm& f) { QTest::keyClick(f.ui()->NameEd, Qt::Key_Return); },
        { "OKBtn.OnClick", "Form.OnCloseQuery", "Form.OnClose" } },
    { "Esc clicks the cancel button",
        [](ProbeForm& f) { QTest::keyClick(f.ui()->ActiveCb, Qt::Key_Escape); },
        { "CancelBtn.OnClick", "Form.OnCloseQuery", "Form.OnClose" } },
    { "Esc without a cancel button does nothing",
        [](ProbeForm& f) {
            // With the cancel button removed, Esc neither fires a click nor closes the form.
            f.setCancelButton(nullptr);
            QTest::keyClick(f.ui()->NameEd, Qt::Key_Escape);
        },
        {} },
    { "close refused by the close query",
        [](ProbeForm& f) {
            // allowClose makes the close query refuse, so OnCloseQuery runs but OnClose does not.
            f.allowClose = false;
            f.close();
        },
        { "Form.OnCloseQuery" } },
};

} // namespace

TEST(EventTiming, EachControlFiresAtItsMoment)
{
    // Each case gets its own form, so one case's state cannot leak into the next.
    for (const TimingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ProbeForm form;
        form.show();
        form.ui()->NameEd->setFocus();
        // Lets the show and focus events run before the log is cleared, so only the action's own
        // events are compared.
        QApplication::processEvents();
        form.log.clear();
        c.act(form);
        // Handlers reached through posted events log only once the queue runs.
        QApplication::processEvents();
        EXPECT_EQ(form.log, c.expected);
    }
}

TEST(EventTiming, ButtonResultReachesExec)
{
    ProbeForm form;
    // A zero-delay timer fires once exec's loop is running, so the click happens inside the modal
    // loop.
    QTimer::singleShot(0, &form, [&] { form.ui()->OKBtn->click(); });
    EXPECT_EQ(form.exec(), mrOk);
    // The same form runs a second exec; Esc in the edit returns mrCancel.
    QTimer::singleShot(0, &form, [&] { QTest::keyClick(form.ui()->NameEd, Qt::Key_Escape); });
    EXPECT_EQ(form.exec(), mrCancel);
}

TEST(EventTiming, AnEscapingExceptionIsReportedWhereTheOutermostHandlerRan)
{
    // Prompts are recorded rather than shown, so the reported message can be checked.
    ScopedScriptedPrompts prompts;
    ProbeForm form;
    form.show();
    QStringList caught;
    // SecondRb's handler throws whenever it is reached, here from inside ActiveCb's handler.
    form.ui()->SecondRb->OnClick = [] { throw EConvertError("bad value"); };
    form.ui()->ActiveCb->OnClick = [&] {
        // Code in one handler that fires another: its exception comes back here.
        try {
            form.ui()->SecondRb->setChecked(true);
        } catch (const EConvertError& e) {
            caught << e.message();
        }
        throw EConvertError("outer failure");
    };
    QTest::mouseClick(
        form.ui()->ActiveCb, Qt::LeftButton, {}, QPoint(6, form.ui()->ActiveCb->height() / 2));
    // The inner exception reached the code that fired it, and only the outer one was shown to the
    // user.
    EXPECT_EQ(caught, QStringList{ "bad value" });
    EXPECT_EQ(prompts->shownTexts(), QStringList{ "outer failure" });
    EXPECT_TRUE(form.ui()->ActiveCb->isChecked()); // the program went on
}

TEST(EventTiming, AHandlerInsideAModalLoopIsReportedThereAndTheLoopGoesOn)
{
    ScopedScriptedPrompts prompts;
    ProbeForm form;
    form.show();
    ProbeForm dialog;
    // Fails each time the dialog's SecondRb is clicked.
    dialog.ui()->SecondRb->OnClick = [] { throw EConvertError("inner failure"); };
    bool outerFinished = false;
    int dialogResult = -1;
    form.ui()->ActiveCb->OnClick = [&] {
        // The timer belongs to the dialog and fires once the dialog's exec loop runs.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.ui()->SecondRb->click(); // fails inside the dialog's own loop
            dialog.ui()->OKBtn->click();
        });
        dialogResult = dialog.exec();
        outerFinished = true;
    };
    form.ui()->ActiveCb->click();
    // The failure was shown once, from inside the dialog's loop; the loop then went on to the OK
    // click, exec returned mrOk, and the outer handler finished.
    EXPECT_EQ(prompts->shownTexts(), QStringList{ "inner failure" });
    EXPECT_EQ(dialogResult, mrOk);
    EXPECT_TRUE(outerFinished);
}
